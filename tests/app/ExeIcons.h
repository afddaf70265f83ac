// The images that the shell should receive for the program's icons, made by the test from the
// icon resources of Somnavel.exe itself, the way the program loads them (LoadIcon: the default
// icon size) and the way Wine's Shell_NotifyIcon passes them on (size, planes, depth, then the
// bits of mask and colour). Comparable with CTrayObserver::Image.
#pragma once

#include <string>

// "" when the exe or the icon cannot be loaded.
std::string ExeIconImage(int nIconId);
