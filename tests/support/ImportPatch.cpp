#include "ImportPatch.h"

#include <cstring>

namespace {

void WriteSlot(void** pSlot, void* pValue) {
    DWORD dwOld = 0;
    ::VirtualProtect(pSlot, sizeof *pSlot, PAGE_READWRITE, &dwOld);
    *pSlot = pValue;
    ::VirtualProtect(pSlot, sizeof *pSlot, dwOld, &dwOld);
}

void** FindImportSlot(const char* pszDll, const char* pszFunction) {
    auto* pBase = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    auto* pDos = reinterpret_cast<IMAGE_DOS_HEADER*>(pBase);
    auto* pNt = reinterpret_cast<IMAGE_NT_HEADERS*>(pBase + pDos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0)
        return nullptr;
    for (auto* pDesc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(pBase + dir.VirtualAddress);
         pDesc->Name != 0; ++pDesc) {
        if (_stricmp(reinterpret_cast<const char*>(pBase + pDesc->Name), pszDll) != 0)
            continue;
        // The name table (OriginalFirstThunk) runs parallel to the address table (FirstThunk),
        // which the loader has overwritten with addresses.
        const DWORD rvaNames =
            pDesc->OriginalFirstThunk ? pDesc->OriginalFirstThunk : pDesc->FirstThunk;
        auto* pName = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + rvaNames);
        auto* pSlot = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pDesc->FirstThunk);
        for (; pName->u1.AddressOfData != 0; ++pName, ++pSlot) {
            if (IMAGE_SNAP_BY_ORDINAL(pName->u1.Ordinal))
                continue;
            auto* pByName =
                reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(pBase + pName->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(pByName->Name), pszFunction) == 0)
                return reinterpret_cast<void**>(&pSlot->u1.Function);
        }
    }
    return nullptr;
}

} // namespace

CImportPatch::CImportPatch(const char* pszDll, const char* pszFunction, const void* pfnReplacement)
    : m_pSlot(FindImportSlot(pszDll, pszFunction)) {
    if (!m_pSlot)
        return;
    m_pOriginal = *m_pSlot;
    WriteSlot(m_pSlot, const_cast<void*>(pfnReplacement));
}

CImportPatch::~CImportPatch() {
    if (m_pSlot)
        WriteSlot(m_pSlot, m_pOriginal);
}
