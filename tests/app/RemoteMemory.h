// Memory inside the program under test, for messages whose pointers Wine does not carry across
// processes (TCM_GETITEM and the like): the pointer is passed as it is, so it must point into
// the program.
#pragma once

#include <windows.h>

#include <string>

class CRemoteMemory {
public:
    CRemoteMemory(DWORD nProcessId, size_t nSize);
    ~CRemoteMemory();
    CRemoteMemory(const CRemoteMemory&) = delete;
    CRemoteMemory& operator=(const CRemoteMemory&) = delete;

    // The block's address inside the program, plus nOffset.
    void* At(size_t nOffset = 0) const { return static_cast<char*>(m_pBlock) + nOffset; }
    bool Write(size_t nOffset, const void* pData, size_t nSize) const;
    bool Read(size_t nOffset, void* pData, size_t nSize) const;

private:
    HANDLE m_hProcess = nullptr;
    void* m_pBlock = nullptr;
};

// The text of a tab control's item, read inside the program (UTF-16).
std::wstring ReadTabItemText(DWORD nProcessId, HWND hTab, int nItem);
