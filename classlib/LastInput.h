#pragma once

#include <windows.h>

// When the system last saw input from the user, in GetTickCount's milliseconds: it moves with
// every key and mouse event of the session, whether or not a hook saw it.
inline DWORD AfxGetLastInputTime() {
    LASTINPUTINFO info{sizeof info, 0};
    ::GetLastInputInfo(&info);
    return info.dwTime;
}
