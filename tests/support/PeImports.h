// What a 64-bit PE file imports, read from its bytes: the libraries its loader resolves before
// the file's own code runs, and the functions it takes from them by name.
#pragma once

#include <string>
#include <vector>

struct PeImport {
    std::string strDll;
    std::string strName;
};

struct PeImportTable {
    // Every library of the import table, as the file names it, imported by name or ordinal.
    std::vector<std::string> vecDlls;
    // The functions imported by name.
    std::vector<PeImport> vecFunctions;
};

// The import table of the file at strPath (empty when it cannot be read or is no 64-bit PE).
PeImportTable PeImportsOf(const std::wstring& strPath);
