#include "AutostartCommand.h"

#include <shellapi.h>

const wchar_t AUTOSTART_SWITCH[] = L"/autostart";

// The path is quoted so that no folder name with spaces in it can be taken for another
// program.
std::wstring AutostartCommand() {
    std::wstring strPath(MAX_PATH, L'\0');
    for (;;) {
        const DWORD dwLen =
            ::GetModuleFileNameW(nullptr, &strPath[0], static_cast<DWORD>(strPath.size()));
        if (dwLen == 0)
            return std::wstring();
        if (dwLen < strPath.size()) {
            strPath.resize(dwLen);
            break;
        }
        if (strPath.size() >= 32768)
            return std::wstring(); // cut off even at the longest path there is
        strPath.resize(strPath.size() * 2);
    }
    return L"\"" + strPath + L"\" " + AUTOSTART_SWITCH;
}

bool HasAutostartSwitch(LPCWSTR pszCommandLine) {
    int nArgs = 0;
    LPWSTR* ppszArgs = ::CommandLineToArgvW(pszCommandLine, &nArgs);
    if (!ppszArgs)
        return false;
    bool bFound = false;
    // Ordinal: the user's locale must not decide whether "/AUTOSTART" is the switch (a Turkish
    // one would not fold I to i).
    for (int n = 1; n < nArgs && !bFound; ++n)
        bFound = ::CompareStringOrdinal(ppszArgs[n], -1, AUTOSTART_SWITCH, -1, TRUE) == CSTR_EQUAL;
    ::LocalFree(ppszArgs);
    return bFound;
}
