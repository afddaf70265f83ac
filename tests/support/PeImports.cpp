#include "PeImports.h"

#include <windows.h>

namespace {

std::vector<char> ReadWholeFile(const std::wstring& strPath) {
    std::vector<char> vecFile;
    const HANDLE hFile = ::CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return vecFile;
    LARGE_INTEGER nSize{};
    DWORD nRead = 0;
    if (::GetFileSizeEx(hFile, &nSize) && nSize.QuadPart < (1 << 30)) {
        vecFile.resize(static_cast<size_t>(nSize.QuadPart));
        if (!::ReadFile(hFile, vecFile.data(), static_cast<DWORD>(vecFile.size()), &nRead,
                        nullptr) ||
            nRead != vecFile.size())
            vecFile.clear();
    }
    ::CloseHandle(hFile);
    return vecFile;
}

} // namespace

PeImportTable PeImportsOf(const std::wstring& strPath) {
    const std::vector<char> vecFile = ReadWholeFile(strPath);
    PeImportTable table;
    auto At = [&](size_t nOffset, size_t nSize) -> const char* {
        return nOffset + nSize <= vecFile.size() ? vecFile.data() + nOffset : nullptr;
    };
    const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(At(0, sizeof(IMAGE_DOS_HEADER)));
    if (!pDos || pDos->e_magic != IMAGE_DOS_SIGNATURE)
        return table;
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(
        At(static_cast<size_t>(pDos->e_lfanew), sizeof(IMAGE_NT_HEADERS64)));
    if (!pNt || pNt->Signature != IMAGE_NT_SIGNATURE ||
        pNt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        return table;
    const auto* pSections = IMAGE_FIRST_SECTION(pNt);
    const WORD nSections = pNt->FileHeader.NumberOfSections;
    // A relative virtual address as an offset in the file.
    auto FileOffset = [&](DWORD dwRva) -> size_t {
        for (WORD n = 0; n < nSections; ++n) {
            const IMAGE_SECTION_HEADER& s = pSections[n];
            if (dwRva >= s.VirtualAddress && dwRva < s.VirtualAddress + s.SizeOfRawData)
                return dwRva - s.VirtualAddress + s.PointerToRawData;
        }
        return vecFile.size();
    };
    const IMAGE_DATA_DIRECTORY& dir =
        pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0)
        return table;
    for (size_t nOffset = FileOffset(dir.VirtualAddress);;
         nOffset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* pDesc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
            At(nOffset, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        if (!pDesc || pDesc->Name == 0)
            break;
        const char* pszDll = At(FileOffset(pDesc->Name), 1);
        if (!pszDll)
            continue;
        table.vecDlls.emplace_back(pszDll);
        const DWORD dwThunks =
            pDesc->OriginalFirstThunk ? pDesc->OriginalFirstThunk : pDesc->FirstThunk;
        for (size_t nThunk = FileOffset(dwThunks);; nThunk += sizeof(ULONGLONG)) {
            const auto* pThunk = reinterpret_cast<const ULONGLONG*>(At(nThunk, sizeof(ULONGLONG)));
            if (!pThunk || *pThunk == 0)
                break;
            if (*pThunk & IMAGE_ORDINAL_FLAG64)
                continue;
            const char* pszName = At(FileOffset(static_cast<DWORD>(*pThunk)) + sizeof(WORD), 1);
            if (pszName)
                table.vecFunctions.push_back({pszDll, pszName});
        }
    }
    return table;
}
