// What Somnavel.exe imports, read from its import table: no ANSI ("A") function of the system
// that takes or gives text, so that no text of the program passes through the system's code
// page (the interface must read the same on every Windows language); and at its start no library
// but Windows' known DLLs, which no file planted beside the program can stand in for.
#include "KnownDlls.h"
#include "PeImports.h"
#include "Win32Test.h"

#include <gtest/gtest.h>

#include <windows.h>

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

// True if the DLL has a W twin of this function (CreateEventA: CreateEventW): then the function
// is one of the system's ANSI forms.
bool HasWideTwin(const PeImport& import) {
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
    const std::vector<PeImport> vecImports = PeImportsOf(WideAscii(SOMNAVEL_EXE_PATH)).vecFunctions;
    ASSERT_LT(50u, vecImports.size()) << "the import table was not read";
    std::set<std::string> setDlls;
    for (const PeImport& import : vecImports) {
        setDlls.insert(import.strDll);
        if (HasWideTwin(import)) {
            EXPECT_TRUE(ALLOWED_A_IMPORTS.count(import.strName))
                << import.strDll << "!" << import.strName
                << " passes text through the system's code page";
        }
    }
    // The reader sees the program's own calls: a W function the program surely makes.
    bool bSeesOwnCalls = false;
    for (const PeImport& import : vecImports)
        bSeesOwnCalls = bSeesOwnCalls || import.strName == "Shell_NotifyIconW";
    EXPECT_TRUE(bSeesOwnCalls);
    EXPECT_TRUE(setDlls.count("USER32.dll")) << "no USER32 imports read";
}

// A library outside the known DLLs is looked for in the program's folder first, and a load-time
// import is resolved before the program's first statement can restrict the search: such a library
// is loaded later, from the system folder.
TEST(ExeImportsTest, LoadsAtItsStartOnlyKnownDlls) {
    const std::vector<std::string> vecDlls = PeImportsOf(WideAscii(SOMNAVEL_EXE_PATH)).vecDlls;
    ASSERT_LT(3u, vecDlls.size()) << "the import table was not read";
    for (const std::string& strDll : vecDlls)
        EXPECT_TRUE(IsKnownDll(strDll)) << strDll << " is no known DLL: a file of that name "
                                        << "beside Somnavel.exe would be loaded at its start";
}
