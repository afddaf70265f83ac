// A DLL that stands in for a library of the system, planted beside a program: when a process
// loads it, it sets the event the test made and ends the process with its own code, before any
// caller can want a function of the real library (it exports none: a load-time import of one
// would find nothing, and Wine would end the program with a crash report on the first call).
#include "DllProbe.h"

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*hInstance*/, DWORD nReason, LPVOID /*pReserved*/) {
    if (nReason == DLL_PROCESS_ATTACH) {
        if (HANDLE hLoaded = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, DLL_PROBE_EVENT)) {
            ::SetEvent(hLoaded);
            ::CloseHandle(hLoaded);
        }
        ::TerminateProcess(::GetCurrentProcess(), DLL_PROBE_EXIT_CODE);
    }
    return TRUE;
}
