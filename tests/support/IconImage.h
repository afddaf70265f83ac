// An icon's image as bytes: size, planes, depth, then the bits of mask and colour, the way
// Wine's Shell_NotifyIcon passes an icon on. Two icons with the same bytes look the same.
#pragma once

#include <windows.h>

#include <string>

// "" when hIcon is not an icon of this process.
std::string IconImage(HICON hIcon);
