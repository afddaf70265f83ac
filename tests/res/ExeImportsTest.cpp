// What Somnavel.exe imports, read from its import table: no ANSI ("A") function of the system
// that takes or gives text, so that no text of the program passes through the system's code
// page (the interface must read the same on every Windows language).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The A imports that stay, each with why it carries no text of ours. They come with the static
// C and C++ runtime, not from the program's code.
const std::map<std::string, const char*> ALLOWED_A_IMPORTS = {
    {"CreateEventA", "the runtime's thread support makes unnamed events"},
    {"CreateSemaphoreA", "the runtime's thread support makes unnamed semaphores"},
    {"GetStartupInfoA", "the C runtime's start reads the show flags, not the texts"},
    {"OutputDebugStringA", "the runtime's debug messages, which no user sees"},
};

struct Import {
    std::string strDll;
    std::string strName;
};

std::vector<char> ReadFile(const char* pszPath) {
    std::ifstream file(pszPath, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>());
}

// The imports by name of a 64-bit PE file, from its bytes.
std::vector<Import> ImportsOf(const std::vector<char>& vecFile) {
    std::vector<Import> vecImports;
    auto At = [&](size_t nOffset, size_t nSize) -> const char* {
        return nOffset + nSize <= vecFile.size() ? vecFile.data() + nOffset : nullptr;
    };
    const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(At(0, sizeof(IMAGE_DOS_HEADER)));
    if (!pDos || pDos->e_magic != IMAGE_DOS_SIGNATURE)
        return vecImports;
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(
        At(static_cast<size_t>(pDos->e_lfanew), sizeof(IMAGE_NT_HEADERS64)));
    if (!pNt || pNt->Signature != IMAGE_NT_SIGNATURE ||
        pNt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        return vecImports;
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
    for (size_t nOffset = FileOffset(dir.VirtualAddress);;
         nOffset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* pDesc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
            At(nOffset, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        if (!pDesc || pDesc->Name == 0)
            break;
        const char* pszDll = At(FileOffset(pDesc->Name), 1);
        const DWORD dwThunks =
            pDesc->OriginalFirstThunk ? pDesc->OriginalFirstThunk : pDesc->FirstThunk;
        for (size_t nThunk = FileOffset(dwThunks);; nThunk += sizeof(ULONGLONG)) {
            const auto* pThunk = reinterpret_cast<const ULONGLONG*>(At(nThunk, sizeof(ULONGLONG)));
            if (!pThunk || *pThunk == 0)
                break;
            if (*pThunk & IMAGE_ORDINAL_FLAG64)
                continue;
            const char* pszName = At(FileOffset(static_cast<DWORD>(*pThunk)) + sizeof(WORD), 1);
            if (pszDll && pszName)
                vecImports.push_back({pszDll, pszName});
        }
    }
    return vecImports;
}

// True if the DLL has a W twin of this function (CreateEventA: CreateEventW): then the function
// is one of the system's ANSI forms.
bool HasWideTwin(const Import& import) {
    const std::string& strName = import.strName;
    if (strName.size() < 2 || strName.back() != 'A')
        return false;
    HMODULE hDll = ::LoadLibraryA(import.strDll.c_str());
    if (!hDll)
        return false;
    const std::string strWide = strName.substr(0, strName.size() - 1) + "W";
    const bool bTwin = ::GetProcAddress(hDll, strWide.c_str()) != nullptr;
    ::FreeLibrary(hDll);
    return bTwin;
}

} // namespace

TEST(ExeImportsTest, NoAnsiFunctionThatTakesOrGivesText) {
    const std::vector<Import> vecImports = ImportsOf(ReadFile(SOMNAVEL_EXE_PATH));
    ASSERT_LT(50u, vecImports.size()) << "the import table was not read";
    std::set<std::string> setDlls;
    for (const Import& import : vecImports) {
        setDlls.insert(import.strDll);
        if (HasWideTwin(import)) {
            EXPECT_TRUE(ALLOWED_A_IMPORTS.count(import.strName))
                << import.strDll << "!" << import.strName
                << " passes text through the system's code page";
        }
    }
    // The reader sees the program's own calls: a W function the program surely makes.
    bool bSeesOwnCalls = false;
    for (const Import& import : vecImports)
        bSeesOwnCalls = bSeesOwnCalls || import.strName == "Shell_NotifyIconW";
    EXPECT_TRUE(bSeesOwnCalls);
    EXPECT_TRUE(setDlls.count("USER32.dll")) << "no USER32 imports read";
}
