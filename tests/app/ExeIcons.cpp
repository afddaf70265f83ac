#include "ExeIcons.h"

#include "AppProcess.h"
#include "IconImage.h"

#include <windows.h>

std::string ExeIconImage(int nIconId) {
    HMODULE hExe = ::LoadLibraryExA(AppExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!hExe)
        return "";
    HICON hIcon = static_cast<HICON>(
        ::LoadImageA(hExe, MAKEINTRESOURCEA(nIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    const std::string strImage = IconImage(hIcon);
    if (hIcon)
        ::DestroyIcon(hIcon);
    ::FreeLibrary(hExe);
    return strImage;
}
