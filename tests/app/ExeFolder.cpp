#include "ExeFolder.h"

#include "AppProcess.h"

#include <windows.h>

CExeFolder::CExeFolder(const wchar_t* pszFolder) {
    wchar_t szTemp[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, szTemp);
    m_strFolder = std::wstring(szTemp) + pszFolder;
    ::CreateDirectoryW(m_strFolder.c_str(), nullptr);
    m_bCopied = Add(AppExePathW(), L"Somnavel.exe");
}

CExeFolder::~CExeFolder() {
    for (const std::wstring& strName : m_vecFiles)
        ::DeleteFileW((m_strFolder + L"\\" + strName).c_str());
    ::RemoveDirectoryW(m_strFolder.c_str());
}

bool CExeFolder::Add(const std::wstring& strSource, const std::wstring& strName) {
    if (!::CopyFileW(strSource.c_str(), (m_strFolder + L"\\" + strName).c_str(), FALSE))
        return false;
    m_vecFiles.push_back(strName);
    return true;
}
