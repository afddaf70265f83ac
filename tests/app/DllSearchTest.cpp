// No DLL from the program's folder. Windows looks for a DLL outside its short list of known ones
// in the program's folder first, so a file of that name planted beside Somnavel.exe (in a
// downloads folder, say) would run inside it. Wine takes its own built-in library whatever lies
// in the folder, unless told to prefer a file on disk (WINEDLLOVERRIDES=name=n,b): the tests tell
// it so for the programs they start, which is what Windows does for every such library.
//
// At its start: the program imports only known DLLs and loads the rest itself, once it has
// restricted the search to the system folder. The test plants a DLL under each name that the
// program imports outside the known DLLs or loads later, and starts the program beside them.
// Wine reads the variable as its loader starts, before it resolves the program's imports; one
// set by a Windows parent does not reach them under Wine 8, so the program is started the way a
// Unix shell starts it.
//
// Later, by name: under Wine no library loads a DLL by name in the program's process, once it has
// started, in a way that a plant shows: Wine's user32 loads the theme library while it sets
// itself up, before the program's first instruction, and its delayed imports search the
// program's folder whatever the program asked for. So the second test makes such a load itself,
// inside the running program, as a system library would: LoadLibraryW of the bare name, on a
// thread of the program's own. The name is dwmapi.dll, which programs commonly load by name.
#include "AppTest.h"
#include "DllProbe.h"
#include "ExeFolder.h"
#include "KnownDlls.h"
#include "PeImports.h"
#include "Wait.h"
#include "Win32Test.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cwctype>
#include <map>
#include <set>

namespace {

const wchar_t PLANTED_NAME[] = L"dwmapi.dll";

// A file of the build on Wine's drive Z:.
std::wstring BuiltFile(const char* pszPath) {
    std::wstring strPath = L"Z:";
    for (const char* p = pszPath; *p; ++p)
        strPath += *p == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return strPath;
}

std::wstring Lower(std::wstring str) {
    for (wchar_t& c : str)
        c = static_cast<wchar_t>(std::towlower(c));
    return str;
}

struct Module {
    std::wstring strName; // lower case
    std::wstring strPath; // lower case
};

// The modules loaded in the process now.
std::vector<Module> ModulesOf(DWORD nProcessId) {
    std::vector<Module> vecModules;
    const HANDLE hSnapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, nProcessId);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return vecModules;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL bMore = ::Module32FirstW(hSnapshot, &entry); bMore;
         bMore = ::Module32NextW(hSnapshot, &entry))
        vecModules.push_back({Lower(entry.szModule), Lower(entry.szExePath)});
    ::CloseHandle(hSnapshot);
    return vecModules;
}

// Where the process has loaded the module strName from (lower case); empty if it has not.
std::wstring ModulePath(DWORD nProcessId, const std::wstring& strName) {
    for (const Module& module : ModulesOf(nProcessId))
        if (module.strName == Lower(strName))
            return module.strPath;
    return L"";
}

std::string Narrow(const std::wstring& str) {
    std::string strNarrow;
    for (wchar_t c : str)
        strNarrow += c < 0x80 ? static_cast<char>(c) : '?';
    return strNarrow;
}

std::wstring WideName(const std::string& str) { return std::wstring(str.begin(), str.end()); }

// Loaded under Wine into a program like this one, neither by the program nor as what a known DLL
// imports, each with where it comes from. Windows does not load them from the program's folder.
const std::map<std::string, const char*> WINE_OWN_LIBRARIES = {
    {"apisetschema.dll", "Wine's map of the API sets, which its loader maps into every process"},
    {"winex11.drv", "Wine's display driver for X11; Windows has no such library"},
    {"uxtheme.dll", "Wine's user32 loads the theme library as it sets itself up, before the "
                    "program's first statement, and Wine's common controls take it as a delayed "
                    "import, both from the program's folder first whatever the program asked for; "
                    "Windows' own libraries take it from the system folder"},
    {"msimg32.dll", "a delayed import of Wine's theme library, which Wine looks for in the "
                    "program's folder first too, whatever the program asked for"},
};

// The libraries that Somnavel.exe, running as nProcessId, imports or has loaded and that are no
// known DLLs (file names, lower case). What a known DLL imports, and what that imports, counts
// as known, as on Windows, which takes a known DLL's dependencies from the system's copies too:
// under Wine they are Wine's own (its user32 imports version.dll and zlib1.dll, which Windows'
// does not) and would be looked for in the program's folder whatever the program did.
std::set<std::string> LoadedOutsideKnownDlls(DWORD nProcessId) {
    std::set<std::string> setNames;
    for (const std::string& strDll : PeImportsOf(AppExePathW()).vecDlls)
        if (!IsKnownDll(strDll))
            setNames.insert(DllKey(strDll));
    const std::vector<Module> vecModules = ModulesOf(nProcessId);
    std::map<std::string, std::wstring> mapPaths;
    std::vector<std::string> vecPending;
    std::set<std::string> setKnown;
    for (const Module& module : vecModules) {
        const std::string strName = Narrow(module.strName);
        mapPaths[strName] = module.strPath;
        if (IsKnownDll(strName) && setKnown.insert(strName).second)
            vecPending.push_back(strName);
    }
    while (!vecPending.empty()) {
        const auto it = mapPaths.find(vecPending.back());
        vecPending.pop_back();
        if (it == mapPaths.end())
            continue;
        for (const std::string& strDll : PeImportsOf(it->second).vecDlls)
            if (setKnown.insert(DllKey(strDll)).second)
                vecPending.push_back(DllKey(strDll));
    }
    for (const auto& entry : mapPaths) {
        const std::string& strName = entry.first;
        if (strName != "somnavel.exe" && !setKnown.count(strName) &&
            !WINE_OWN_LIBRARIES.count(strName))
            setNames.insert(strName);
    }
    return setNames;
}

// WINEDLLOVERRIDES for a process that is to prefer a file on disk for each library of setNames,
// the session's own settings kept.
std::wstring PreferOnDisk(const std::set<std::string>& setNames) {
    std::wstring strNames;
    for (const std::string& strName : setNames) {
        const std::string strBase = strName.substr(0, strName.rfind('.'));
        strNames += (strNames.empty() ? L"" : L",") + WideName(strBase);
    }
    wchar_t szSession[1024] = L"";
    ::GetEnvironmentVariableW(L"WINEDLLOVERRIDES", szSession, _countof(szSession));
    return L"WINEDLLOVERRIDES=" + strNames + L"=n,b" +
           (szSession[0] ? L";" + std::wstring(szSession) : L"");
}

// Tells Wine, for the programs the test starts while the object lives, to prefer the planted
// file to its own library (WINEDLLOVERRIDES, which each new process reads at its start).
class CPreferPlanted {
public:
    CPreferPlanted() {
        wchar_t szOld[1024] = L"";
        m_bHadValue = ::GetEnvironmentVariableW(L"WINEDLLOVERRIDES", szOld, _countof(szOld)) != 0;
        m_strOld = szOld;
        const std::wstring strNew =
            (m_strOld.empty() ? L"" : m_strOld + L";") + std::wstring(L"dwmapi=n,b");
        ::SetEnvironmentVariableW(L"WINEDLLOVERRIDES", strNew.c_str());
    }
    ~CPreferPlanted() {
        ::SetEnvironmentVariableW(L"WINEDLLOVERRIDES", m_bHadValue ? m_strOld.c_str() : nullptr);
    }
    CPreferPlanted(const CPreferPlanted&) = delete;
    CPreferPlanted& operator=(const CPreferPlanted&) = delete;

private:
    std::wstring m_strOld;
    bool m_bHadValue = false;
};

// Runs the helper from the folder with the arguments given and returns its exit code (-1: it
// could not be run or did not end).
int RunHelper(const CExeFolder& folder, const std::wstring& strArguments) {
    std::wstring strCommandLine = L"\"" + folder.Folder() + L"\\load_by_name.exe\" " + strArguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, &strCommandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder.Folder().c_str(), &si, &pi))
        return -1;
    DWORD nCode = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(pi.hProcess, &nCode);
    else
        ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return static_cast<int>(nCode);
}

// Loads strName by its bare name in the process, on a thread made there for the call, and
// returns whether a module was loaded.
bool LoadInProcess(DWORD nProcessId, const std::wstring& strName) {
    const HANDLE hProcess =
        ::OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                          PROCESS_VM_WRITE | PROCESS_VM_READ | SYNCHRONIZE,
                      FALSE, nProcessId);
    if (!hProcess)
        return false;
    const size_t cbName = (strName.size() + 1) * sizeof(wchar_t);
    void* pName = ::VirtualAllocEx(hProcess, nullptr, cbName, MEM_COMMIT, PAGE_READWRITE);
    DWORD nModule = 0;
    // kernel32 lies at the same address in every process of the session.
    const FARPROC pfnLoad = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW");
    if (pName && ::WriteProcessMemory(hProcess, pName, strName.c_str(), cbName, nullptr)) {
        const HANDLE hThread = ::CreateRemoteThread(
            hProcess, nullptr, 0,
            reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(pfnLoad)), pName, 0,
            nullptr);
        if (hThread) {
            if (::WaitForSingleObject(hThread, 10000) == WAIT_OBJECT_0)
                ::GetExitCodeThread(hThread, &nModule); // the module's address, cut to 32 bits
            ::CloseHandle(hThread);
        }
    }
    if (pName)
        ::VirtualFreeEx(hProcess, pName, 0, MEM_RELEASE);
    ::CloseHandle(hProcess);
    return nModule != 0;
}

// The event the planted file sets when a process loads it.
class CLoadSignal {
public:
    CLoadSignal() : m_hEvent(::CreateEventW(nullptr, TRUE, FALSE, DLL_PROBE_EVENT)) {}
    ~CLoadSignal() {
        if (m_hEvent)
            ::CloseHandle(m_hEvent);
    }
    CLoadSignal(const CLoadSignal&) = delete;
    CLoadSignal& operator=(const CLoadSignal&) = delete;

    bool IsReady() const { return m_hEvent != nullptr; }
    bool IsSet() const { return ::WaitForSingleObject(m_hEvent, 0) == WAIT_OBJECT_0; }
    void Reset() const { ::ResetEvent(m_hEvent); }

private:
    HANDLE m_hEvent;
};

} // namespace

class DllSearchTest : public AppTest {};

TEST_F(DllSearchTest, NoDllPlantedUnderANameTheProgramLoadsRunsInItAtItsStart) {
    const CLoadSignal loaded;
    ASSERT_TRUE(loaded.IsReady());
    CExeFolder folder(L"Somnavel planted at start");
    ASSERT_TRUE(folder.IsCopied());

    // The names: what the program imports outside the known DLLs, and what it has loaded once
    // it shows its pages.
    ASSERT_TRUE(m_app.StartCommand(L"\"" + folder.Path() + L"\"", folder.Folder()));
    ASSERT_TRUE(m_app.Flush());
    std::set<std::string> setNames = LoadedOutsideKnownDlls(m_app.ProcessId());
    m_app.End();
    EXPECT_TRUE(setNames.count("comctl32.dll"))
        << "the test did not see the program's common controls: it would prove nothing";
    setNames.insert("comctl32.dll");
    std::string strNames;
    for (const std::string& strName : setNames) {
        ASSERT_TRUE(folder.Add(BuiltFile(DLL_PROBE_PATH), WideName(strName))) << strName;
        strNames += " " + strName;
    }
    SCOPED_TRACE("planted:" + strNames);
    const std::wstring strPrefer = PreferOnDisk(setNames);

    // The plant works at a start: a program that imports the common controls, started so from
    // that folder, gets the planted file (which ends it).
    ASSERT_TRUE(folder.Add(BuiltFile(IMPORTS_COMCTL32_PATH), L"imports_comctl32.exe"));
    ASSERT_TRUE(StartUnixProgram(L"Z:\\usr\\bin\\env " + strPrefer + L" wine \"" + folder.Folder() +
                                 L"\\imports_comctl32.exe\""));
    EXPECT_TRUE(PollUntil([&] { return loaded.IsSet(); }, 20000))
        << "the planted file was not taken at a program's start: the test proves nothing";
    loaded.Reset();

    // The program started so comes up with its three pages, and none of the planted files ran.
    const bool bStarted = m_app.StartFromUnix(strPrefer, folder.Path());
    EXPECT_FALSE(loaded.IsSet()) << "a DLL planted beside the program ran in it at its start";
    ASSERT_TRUE(bStarted) << "Somnavel.exe did not show its main window beside the planted DLLs";
    EXPECT_TRUE(m_app.Attach(m_app.MainWindow())) << "not all three pages are there";
    EXPECT_EQ(3, static_cast<int>(::SendMessageW(m_app.Tab(), TCM_GETITEMCOUNT, 0, 0)));
    ASSERT_TRUE(m_app.Flush());
    for (const std::string& strName : setNames)
        EXPECT_NE(Narrow(Lower(folder.Folder() + L"\\" + WideName(strName))),
                  Narrow(ModulePath(m_app.ProcessId(), WideName(strName))));
    EXPECT_FALSE(loaded.IsSet());
    m_app.End(); // before its folder goes
}

TEST_F(DllSearchTest, ADllBesideTheProgramIsNotLoaded) {
    const CLoadSignal loaded;
    ASSERT_TRUE(loaded.IsReady());
    CExeFolder folder(L"Somnavel planted DLL");
    ASSERT_TRUE(folder.IsCopied());
    ASSERT_TRUE(folder.Add(BuiltFile(DLL_PROBE_PATH), PLANTED_NAME));
    ASSERT_TRUE(folder.Add(BuiltFile(LOAD_BY_NAME_PATH), L"load_by_name.exe"));
    const CPreferPlanted prefer;

    // The plant works: loaded by name from that folder, the library is the planted file (which
    // ends the helper with its own code), unless the search is kept to the system folder.
    EXPECT_EQ(static_cast<int>(DLL_PROBE_EXIT_CODE), RunHelper(folder, PLANTED_NAME));
    EXPECT_TRUE(loaded.IsSet()) << "the planted file was not taken: the test proves nothing";
    loaded.Reset();
    EXPECT_EQ(0, RunHelper(folder, std::wstring(PLANTED_NAME) + L" system"));
    EXPECT_FALSE(loaded.IsSet());
    loaded.Reset();

    // Started from that folder, the program gets the system's library when it is loaded by name.
    ASSERT_TRUE(m_app.StartCommand(L"\"" + folder.Path() + L"\"", folder.Folder()));
    ASSERT_TRUE(m_app.Flush());
    ASSERT_EQ("", Narrow(ModulePath(m_app.ProcessId(), PLANTED_NAME)))
        << "loaded already: a load by name would not search";
    EXPECT_TRUE(LoadInProcess(m_app.ProcessId(), PLANTED_NAME));
    wchar_t szSystem[MAX_PATH] = L"";
    ::GetSystemDirectoryW(szSystem, MAX_PATH);
    EXPECT_EQ(Narrow(Lower(std::wstring(szSystem) + L"\\" + PLANTED_NAME)),
              Narrow(ModulePath(m_app.ProcessId(), PLANTED_NAME)));
    EXPECT_FALSE(loaded.IsSet()) << "the program loaded the DLL planted beside it";
    ASSERT_TRUE(m_app.Flush());
    m_app.End(); // before its folder goes
}
