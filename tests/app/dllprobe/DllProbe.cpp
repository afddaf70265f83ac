// A DLL that stands in for a library of the system, planted beside a program: when a process
// loads it, it sets the event the test made. It exports nothing, so a caller that wants a
// function of the real library gets none.
#include "DllProbe.h"

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*hInstance*/, DWORD nReason, LPVOID /*pReserved*/) {
    if (nReason == DLL_PROCESS_ATTACH) {
        if (HANDLE hLoaded = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, DLL_PROBE_EVENT)) {
            ::SetEvent(hLoaded);
            ::CloseHandle(hLoaded);
        }
    }
    return TRUE;
}
