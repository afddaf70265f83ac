// No DLL from the program's folder. Windows looks for a DLL loaded by bare name in the program's
// folder first, so a file of that name planted beside Somnavel.exe (in a downloads folder, say)
// would run inside it: the program restricts the search to the system folder as it starts.
//
// Under Wine no library loads a DLL by name in the program's process once it has started in a
// way that this covers: Wine's user32 loads the theme library while it sets itself up, before
// the program's first instruction, and its delayed imports search the program's folder whatever
// the program asked for. So the test makes such a load itself, inside the running program, as a
// system library would: LoadLibraryW of the bare name, on a thread of the program's own. The
// name is dwmapi.dll, which programs commonly load by name. Wine takes its own built-in library
// whatever lies in the folder, unless told to prefer a file on disk: the test tells it so for the
// programs it starts, which is what Windows does for every DLL outside its short list of known
// ones.
#include "AppTest.h"
#include "DllProbe.h"
#include "ExeFolder.h"

#include <tlhelp32.h>

#include <cwctype>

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

// Where the process has loaded the module strName from (lower case); empty if it has not.
std::wstring ModulePath(DWORD nProcessId, const std::wstring& strName) {
    const HANDLE hSnapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, nProcessId);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return L"<no snapshot>";
    std::wstring strPath;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL bMore = ::Module32FirstW(hSnapshot, &entry); bMore && strPath.empty();
         bMore = ::Module32NextW(hSnapshot, &entry))
        if (Lower(entry.szModule) == Lower(strName))
            strPath = Lower(entry.szExePath);
    ::CloseHandle(hSnapshot);
    return strPath;
}

std::string Narrow(const std::wstring& str) {
    std::string strNarrow;
    for (wchar_t c : str)
        strNarrow += c < 0x80 ? static_cast<char>(c) : '?';
    return strNarrow;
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

TEST_F(DllSearchTest, ADllBesideTheProgramIsNotLoaded) {
    const CLoadSignal loaded;
    ASSERT_TRUE(loaded.IsReady());
    CExeFolder folder(L"Somnavel planted DLL");
    ASSERT_TRUE(folder.IsCopied());
    ASSERT_TRUE(folder.Add(BuiltFile(DLL_PROBE_PATH), PLANTED_NAME));
    ASSERT_TRUE(folder.Add(BuiltFile(LOAD_BY_NAME_PATH), L"load_by_name.exe"));
    const CPreferPlanted prefer;

    // The plant works: loaded by name from that folder, the library is the planted file,
    // unless the search is kept to the system folder.
    EXPECT_EQ(0, RunHelper(folder, PLANTED_NAME));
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
