/*
 * Opens the built executable as data, finds and lists its resources, and decodes their bytes. All
 * lookups use one module handle, loaded on first use and never freed, so the returned byte
 * pointers stay valid for the rest of the run. The listing nests three system enumerations that
 * share a vector through lParam. Every read of ResourceReader goes through Take, the one place
 * that checks the bounds.
 */
#include "ExeResources.h"

#include <gtest/gtest.h>

#include <stdexcept>

HMODULE SomnavelModule() {
    // Loaded once; a failed load is kept too, so each later call reports it again without another
    // try.
    static const HMODULE hModule = LoadLibraryExA(
        SOMNAVEL_EXE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (hModule == nullptr)
        ADD_FAILURE() << "cannot load " << SOMNAVEL_EXE_PATH << ", error " << GetLastError();
    return hModule;
}

ResourceBytes FindResourceBytes(int nType, int nId, WORD wLanguage) {
    const HMODULE hModule = SomnavelModule();
    HRSRC hRes =
        FindResourceExA(hModule, MAKEINTRESOURCEA(nType), MAKEINTRESOURCEA(nId), wLanguage);
    // Absence is no test failure here: the caller sees a null p and decides.
    if (hRes == nullptr)
        return {};
    ResourceBytes bytes;
    bytes.p = static_cast<const BYTE*>(LockResource(LoadResource(hModule, hRes)));
    bytes.n = SizeofResource(hModule, hRes);
    return bytes;
}

namespace {

BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD wLanguage, LONG_PTR lParam) {
    reinterpret_cast<std::vector<WORD>*>(lParam)->push_back(wLanguage);
    return TRUE;
}

// Adds one key per language, so a resource in two languages gives two keys.
BOOL CALLBACK CollectName(HMODULE hModule, LPCSTR pszType, LPSTR pszName, LONG_PTR lParam) {
    auto* keys = reinterpret_cast<std::vector<ResourceKey>*>(lParam);
    std::vector<WORD> languages;
    EnumResourceLanguagesA(hModule, pszType, pszName, CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    const int nType = IS_INTRESOURCE(pszType) ? static_cast<int>(LOWORD(pszType)) : -1;
    const int nId = IS_INTRESOURCE(pszName) ? static_cast<int>(LOWORD(pszName)) : -1;
    for (WORD wLanguage : languages)
        keys->push_back({nType, nId, wLanguage});
    return TRUE;
}

BOOL CALLBACK CollectType(HMODULE hModule, LPSTR pszType, LONG_PTR lParam) {
    EnumResourceNamesA(hModule, pszType, CollectName, lParam);
    return TRUE;
}

} // namespace

std::vector<WORD> ResourceLanguages(int nType, int nId) {
    std::vector<WORD> languages;
    EnumResourceLanguagesA(SomnavelModule(), MAKEINTRESOURCEA(nType), MAKEINTRESOURCEA(nId),
                           CollectLanguage, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

std::vector<ResourceKey> AllResources() {
    std::vector<ResourceKey> keys;
    EnumResourceTypesA(SomnavelModule(), CollectType, reinterpret_cast<LONG_PTR>(&keys));
    return keys;
}

// At position 6 of 8 bytes two more can be taken; at 7 it throws and leaves the position
// unchanged.
const BYTE* ResourceReader::Take(std::size_t n) {
    if (m_bytes.p == nullptr || m_nPos + n > m_bytes.n)
        throw std::out_of_range("read past the end of the resource at " + std::to_string(m_nPos));
    const BYTE* p = m_bytes.p + m_nPos;
    m_nPos += n;
    return p;
}

BYTE ResourceReader::Byte() { return *Take(1); }

WORD ResourceReader::Word() {
    const BYTE* p = Take(2);
    return static_cast<WORD>(p[0] | p[1] << 8);
}

DWORD ResourceReader::Dword() {
    // The low word is read in its own statement, because the operands of | have no fixed order of
    // evaluation.
    const DWORD wLow = Word();
    return wLow | static_cast<DWORD>(Word()) << 16;
}

std::wstring ResourceReader::String() {
    std::wstring str;
    for (WORD w = Word(); w != 0; w = Word())
        str.push_back(static_cast<wchar_t>(w));
    return str;
}

std::wstring ResourceReader::Chars(std::size_t n) {
    std::wstring str;
    while (n-- > 0)
        str.push_back(static_cast<wchar_t>(Word()));
    return str;
}

// A first word of 0 means absent and 0xFFFF announces an ordinal; any other is already the first
// character, so it must be kept before String reads the rest.
NameOrOrdinal ResourceReader::NameOrOrd() {
    NameOrOrdinal value;
    const WORD wFirst = Word();
    if (wFirst == 0)
        return value;
    value.bPresent = true;
    if (wFirst == 0xFFFF) {
        value.bOrdinal = true;
        value.wOrdinal = Word();
        return value;
    }
    value.str.push_back(static_cast<wchar_t>(wFirst));
    value.str += String();
    return value;
}

void ResourceReader::Skip(std::size_t n) { Take(n); }
