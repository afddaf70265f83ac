// A folder of its own under the temporary folder holding a copy of Somnavel.exe and whatever
// else a test puts beside it; removed again with all of it.
#pragma once

#include <string>
#include <vector>

class CExeFolder {
public:
    explicit CExeFolder(const wchar_t* pszFolder);
    ~CExeFolder();
    CExeFolder(const CExeFolder&) = delete;
    CExeFolder& operator=(const CExeFolder&) = delete;

    bool IsCopied() const { return m_bCopied; }
    const std::wstring& Folder() const { return m_strFolder; }
    // The copy of Somnavel.exe.
    std::wstring Path() const { return m_strFolder + L"\\Somnavel.exe"; }
    // Copies the file strSource into the folder under the name strName.
    bool Add(const std::wstring& strSource, const std::wstring& strName);

private:
    std::wstring m_strFolder;
    std::vector<std::wstring> m_vecFiles;
    bool m_bCopied = false;
};
