// Windows' known DLLs: the libraries the loader takes from the system's own copies, never from
// a program's folder, whatever the search order. The rest, the common controls among them (they
// come in side-by-side versions), are looked for in the program's folder first unless the
// program says otherwise, for the imports resolved before its first statement too.
//
// The list: the values of HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs on
// 64-bit Windows 10 and 11, without the 32-bit and ARM emulation libraries (_wow64cpu, wow64,
// wow64win, xtajit, ...) that a 64-bit program never loads. Microsoft names the key as the list
// of the system at hand and adds that a known DLL's own dependencies come from the system's
// copies too ("Dynamic-link library search order", learn.microsoft.com).
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

inline const char* const KNOWN_DLLS[] = {
    "advapi32.dll", "clbcatq.dll",  "combase.dll",  "comdlg32.dll", "coml2.dll",    "difxapi.dll",
    "gdi32.dll",    "gdiplus.dll",  "imagehlp.dll", "imm32.dll",    "kernel32.dll", "msctf.dll",
    "msvcrt.dll",   "normaliz.dll", "nsi.dll",      "ole32.dll",    "oleaut32.dll", "psapi.dll",
    "rpcrt4.dll",   "sechost.dll",  "setupapi.dll", "shcore.dll",   "shell32.dll",  "shlwapi.dll",
    "user32.dll",   "wldap32.dll",  "ws2_32.dll",
};

// A library's file name in lower case, the form the list holds.
inline std::string DllKey(std::string strName) {
    std::transform(strName.begin(), strName.end(), strName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strName;
}

inline bool IsKnownDll(const std::string& strName) {
    const std::string strKey = DllKey(strName);
    return std::any_of(std::begin(KNOWN_DLLS), std::end(KNOWN_DLLS),
                       [&](const char* psz) { return strKey == psz; });
}
