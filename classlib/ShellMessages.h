// Messages that the shell broadcasts to every top-level window.
#pragma once

#include <windows.h>

// The taskbar has been (re)created: a new Explorer, after a crash or a restart, or a change of
// display or remote session. Registered at static initialisation; 0 if that failed, which no
// message map entry takes.
inline const UINT WM_TASKBARCREATED = ::RegisterWindowMessageW(L"TaskbarCreated");
