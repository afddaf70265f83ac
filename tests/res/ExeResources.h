// Reading the resources of the built Somnavel.exe as data, and the little binary readers
// that the templates need (UTF-16 strings, ordinals, DWORD alignment).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

constexpr WORD LANG_ZH_CN = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED); // 2052
constexpr WORD LANG_EN_US = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);         // 1033
constexpr int RES_TYPE_MANIFEST = 24;

struct ResourceBytes {
    const BYTE* p = nullptr;
    DWORD n = 0;
};

// Somnavel.exe loaded once as an image resource file (never run).
HMODULE SomnavelModule();

// The resource of exactly this type, number and language; empty when there is none.
ResourceBytes FindResourceBytes(int nType, int nId, WORD wLanguage);

// The languages in which a resource of this type and number exists.
std::vector<WORD> ResourceLanguages(int nType, int nId);

// Every (type, name, language) of the module; names that are strings count as -1.
struct ResourceKey {
    int nType;
    int nId;
    WORD wLanguage;
};
std::vector<ResourceKey> AllResources();

// A name or an ordinal, as templates hold them (sz_Or_Ord).
struct NameOrOrdinal {
    bool bPresent = false;
    bool bOrdinal = false;
    WORD wOrdinal = 0;
    std::wstring str;
};

// Reads a little-endian resource from its start; throws std::out_of_range past its end.
class ResourceReader {
public:
    explicit ResourceReader(ResourceBytes bytes) : m_bytes(bytes) {}

    BYTE Byte();
    WORD Word();
    DWORD Dword();
    short Short() { return static_cast<short>(Word()); }
    std::wstring String();             // NUL-terminated UTF-16
    std::wstring Chars(std::size_t n); // n UTF-16 units
    NameOrOrdinal NameOrOrd();
    void AlignDword() { m_nPos = (m_nPos + 3) & ~std::size_t(3); }
    void Skip(std::size_t n);
    std::size_t Pos() const { return m_nPos; }
    void Seek(std::size_t nPos) { m_nPos = nPos; }
    bool AtEnd() const { return m_nPos >= m_bytes.n; }

private:
    const BYTE* Take(std::size_t n);

    ResourceBytes m_bytes;
    std::size_t m_nPos = 0;
};
