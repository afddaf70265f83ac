/*
 * Keeps a block of memory inside another process and copies bytes in and out of it, so that a
 * message can carry a pointer that is valid there. If the process can't be opened or the block not
 * allocated, the constructor reports nothing: Write and Read then return false.
 */
#include "RemoteMemory.h"

#include <commctrl.h>

CRemoteMemory::CRemoteMemory(DWORD nProcessId, size_t nSize)
    : m_hProcess(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               nProcessId)) {
    if (m_hProcess)
        m_pBlock =
            ::VirtualAllocEx(m_hProcess, nullptr, nSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

CRemoteMemory::~CRemoteMemory() {
    if (m_pBlock)
        ::VirtualFreeEx(m_hProcess, m_pBlock, 0, MEM_RELEASE);
    if (m_hProcess)
        ::CloseHandle(m_hProcess);
}

bool CRemoteMemory::Write(size_t nOffset, const void* pData, size_t nSize) const {
    return m_pBlock && ::WriteProcessMemory(m_hProcess, At(nOffset), pData, nSize, nullptr);
}

bool CRemoteMemory::Read(size_t nOffset, void* pData, size_t nSize) const {
    return m_pBlock && ::ReadProcessMemory(m_hProcess, At(nOffset), pData, nSize, nullptr);
}

// The block holds the TCITEMW at offset 0 and its text buffer at 256, and pszText carries the
// buffer's address in the other process.
std::wstring ReadTabItemText(DWORD nProcessId, HWND hTab, int nItem) {
    const size_t TEXT_OFFSET = 256;
    WCHAR szText[128] = L"";
    CRemoteMemory memory(nProcessId, TEXT_OFFSET + sizeof szText);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = static_cast<WCHAR*>(memory.At(TEXT_OFFSET));
    item.cchTextMax = 128;
    // The read leaves out the last WCHAR, so szText[127] stays zero and ends the string even when
    // all 128 are filled.
    if (!memory.Write(0, &item, sizeof item) || !memory.Write(TEXT_OFFSET, szText, sizeof szText) ||
        !::SendMessageW(hTab, TCM_GETITEMW, static_cast<WPARAM>(nItem),
                        reinterpret_cast<LPARAM>(memory.At())) ||
        !memory.Read(TEXT_OFFSET, szText, sizeof szText - sizeof(WCHAR)))
        return L"<unreadable>";
    return szText;
}
