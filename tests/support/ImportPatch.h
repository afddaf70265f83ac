// Redirects one entry of this executable's import address table to a replacement function for
// the life of the object: fault injection into real platform calls, without any seam in the
// code under test. Only calls made through this module's own imports are affected (the rest
// screen is linked statically into the test program); calls inside system DLLs are not.
#pragma once

#include <windows.h>

class CImportPatch {
public:
    // Looks up pszFunction, imported by name from pszDll (case-insensitive), in the import
    // descriptors of the running executable and swaps in pfnReplacement.
    CImportPatch(const char* pszDll, const char* pszFunction, const void* pfnReplacement);
    ~CImportPatch();
    CImportPatch(const CImportPatch&) = delete;
    CImportPatch& operator=(const CImportPatch&) = delete;

    // False when the executable does not import the function (then nothing was changed).
    bool IsActive() const { return m_pSlot != nullptr; }
    // The address the entry held before: the real function, to forward to.
    template <typename F> F Original() const { return reinterpret_cast<F>(m_pOriginal); }

private:
    void** m_pSlot = nullptr;
    void* m_pOriginal = nullptr;
};
