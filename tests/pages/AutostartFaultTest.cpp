// The autostart box on each click, with Task Manager's mark and when the registry refuses: the
// page runs in this process, and the registry calls it makes through this program's import table
// can be made to fail. Whatever happens, after a click the box tells what the registry holds: on
// only for a Run value that Windows will start, which Task Manager's disabled mark prevents.
#include "CaseName.h"
#include "Dialog0.h"
#include "ImportPatch.h"
#include "Input.h"
#include "RunKey.h"
#include "Win32Test.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// DeleteValue fails the Run value's deletion, DeleteMark that of Task Manager's mark.
enum class Fault { None, CreateKey, SetValue, DeleteValue, DeleteMark };

// What the replacements do and saw; set up before a click, read after it.
struct CRegistryLog {
    Fault eFault = Fault::None;
    int nCreateKeyCalls = 0;
    int nSetValueCalls = 0;
    int nDeleteValueCalls = 0; // on the Run key
    int nDeleteMarkCalls = 0;  // on Task Manager's key
    LONG lLastDeleteResult = -1;
    HKEY hApprovedKey = nullptr; // the last handle the page opened on Task Manager's key
};
CRegistryLog g_log;

using RegCreateKeyExWFn = decltype(&::RegCreateKeyExW);
using RegSetValueExWFn = decltype(&::RegSetValueExW);
using RegDeleteValueWFn = decltype(&::RegDeleteValueW);
using RegOpenKeyExWFn = decltype(&::RegOpenKeyExW);
RegCreateKeyExWFn g_pfnCreateKey = nullptr;
RegSetValueExWFn g_pfnSetValue = nullptr;
RegDeleteValueWFn g_pfnDeleteValue = nullptr;
RegOpenKeyExWFn g_pfnOpenKey = nullptr;

LONG WINAPI CreateKey(HKEY hKey, LPCWSTR pszSubKey, DWORD dwReserved, LPWSTR pszClass,
                      DWORD dwOptions, REGSAM samDesired, LPSECURITY_ATTRIBUTES pSecurity,
                      PHKEY phResult, LPDWORD pdwDisposition) {
    ++g_log.nCreateKeyCalls;
    if (g_log.eFault == Fault::CreateKey)
        return ERROR_ACCESS_DENIED;
    return g_pfnCreateKey(hKey, pszSubKey, dwReserved, pszClass, dwOptions, samDesired, pSecurity,
                          phResult, pdwDisposition);
}

LONG WINAPI SetValue(HKEY hKey, LPCWSTR pszName, DWORD dwReserved, DWORD dwType, const BYTE* pData,
                     DWORD cbData) {
    ++g_log.nSetValueCalls;
    if (g_log.eFault == Fault::SetValue)
        return ERROR_ACCESS_DENIED;
    return g_pfnSetValue(hKey, pszName, dwReserved, dwType, pData, cbData);
}

LONG WINAPI OpenKey(HKEY hKey, LPCWSTR pszSubKey, DWORD dwOptions, REGSAM samDesired,
                    PHKEY phResult) {
    const LONG lResult = g_pfnOpenKey(hKey, pszSubKey, dwOptions, samDesired, phResult);
    if (lResult == ERROR_SUCCESS && pszSubKey &&
        ::lstrcmpiW(pszSubKey, WideAscii(STARTUP_APPROVED_KEY_PATH).c_str()) == 0)
        g_log.hApprovedKey = *phResult;
    return lResult;
}

LONG WINAPI DeleteValue(HKEY hKey, LPCWSTR pszName) {
    const bool bMark = hKey == g_log.hApprovedKey;
    ++(bMark ? g_log.nDeleteMarkCalls : g_log.nDeleteValueCalls);
    const Fault eFails = bMark ? Fault::DeleteMark : Fault::DeleteValue;
    const LONG lResult =
        g_log.eFault == eFails ? ERROR_ACCESS_DENIED : g_pfnDeleteValue(hKey, pszName);
    if (!bMark)
        g_log.lLastDeleteResult = lResult;
    return lResult;
}

// The registry calls of a click, recorded and failing as g_log says, for the life of the
// object.
class CRegistryFaults {
public:
    explicit CRegistryFaults(Fault eFault)
        : m_createKey("advapi32.dll", "RegCreateKeyExW", reinterpret_cast<const void*>(&CreateKey)),
          m_setValue("advapi32.dll", "RegSetValueExW", reinterpret_cast<const void*>(&SetValue)),
          m_deleteValue("advapi32.dll", "RegDeleteValueW",
                        reinterpret_cast<const void*>(&DeleteValue)),
          m_openKey("advapi32.dll", "RegOpenKeyExW", reinterpret_cast<const void*>(&OpenKey)) {
        g_log = CRegistryLog{};
        g_log.eFault = eFault;
        g_pfnCreateKey = m_createKey.Original<RegCreateKeyExWFn>();
        g_pfnSetValue = m_setValue.Original<RegSetValueExWFn>();
        g_pfnDeleteValue = m_deleteValue.Original<RegDeleteValueWFn>();
        g_pfnOpenKey = m_openKey.Original<RegOpenKeyExWFn>();
    }
    bool IsActive() const {
        return m_createKey.IsActive() && m_setValue.IsActive() && m_deleteValue.IsActive() &&
               m_openKey.IsActive();
    }

private:
    CImportPatch m_createKey;
    CImportPatch m_setValue;
    CImportPatch m_deleteValue;
    CImportPatch m_openKey;
};

const char HOST_CLASS[] = "SomnavelTestPageHost";

// A top-level window of the test with the real basic page in it, as the main window holds it.
class CPageHost {
public:
    CPageHost() {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = HOST_CLASS;
        ::RegisterClassExA(&wc);
        m_host.m_hWnd = ::CreateWindowExA(0, HOST_CLASS, "page host", WS_POPUP | WS_VISIBLE, 100,
                                          100, 480, 300, nullptr, nullptr, wc.hInstance, nullptr);
        m_page.Create(IDD_PAGE_BASIC, &m_host);
        const RECT rc = {15, 35, 465, 255};
        m_page.MoveWindow(&rc, FALSE);
        m_page.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(m_host.m_hWnd);
        Pump();
    }
    ~CPageHost() {
        m_page.DestroyWindow();
        ::DestroyWindow(m_host.m_hWnd);
        m_host.m_hWnd = nullptr;
    }
    CPageHost(const CPageHost&) = delete;
    CPageHost& operator=(const CPageHost&) = delete;

    HWND Box() const { return ::GetDlgItem(m_page.m_hWnd, IDC_AUTOSTART); }
    int State() const { return static_cast<int>(::SendMessageA(Box(), BM_GETCHECK, 0, 0)); }

    // A real mouse click in the middle of the box. Every click first opens the Run key, and the
    // page does all its work inside the dispatch of one mouse message: so once a dispatch has
    // seen the key opened, the click has been handled. False if that never happened.
    bool ClickBox() {
        RECT rc{};
        ::GetWindowRect(Box(), &rc);
        ClickAt(CenterOf(rc));
        const DWORD dwStart = ::GetTickCount();
        while (g_log.nCreateKeyCalls == 0) {
            if (::GetTickCount() - dwStart > 5000)
                return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
        Pump();
        ParkPointer();
        return true;
    }

private:
    static void Pump() {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

    CWnd m_host;
    Dialog0 m_page;
};

// Task Manager's startup list before the page starts: no key at all, the key without the
// program's mark, or a mark whose first byte is given (odd: disabled).
const int NO_LIST = -1, NO_MARK = 0;
// The Run value after the click.
enum ValueAfter { NO_VALUE, AS_BEFORE, OWN_COMMAND };

struct FaultCase {
    const char* pszName;
    bool bValueBefore;     // the Run value exists when the page starts
    bool bGoneBeforeClick; // the value is deleted behind the page's back before the click
    int nMark;             // NO_LIST, NO_MARK or the mark's first byte
    bool bMarkAfterStart;  // the mark is written behind the page's back after it started
    Fault eFault;
    bool bCheckedBefore; // the box when the page has started
    bool bCheckedAfter;  // the box after the click
    ValueAfter eValueAfter;
    bool bMarkAfter; // the mark is still there, as it was
    // The calls of the click: Run value stored, Run value deleted, mark deleted (the Run key is
    // opened once by every click).
    int nSetValueCalls, nDeleteValueCalls, nDeleteMarkCalls;
};

// This program's Run value as the page stores it: quoted full path and the switch, UTF-16.
std::string OwnCommandBytes() {
    wchar_t szPath[MAX_PATH];
    const DWORD dwLen = ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    const std::wstring strCommand = L"\"" + std::wstring(szPath, dwLen) + L"\" /autostart";
    return std::string(reinterpret_cast<const char*>(strCommand.c_str()),
                       (strCommand.size() + 1) * sizeof(wchar_t));
}

} // namespace

class AutostartFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(AutostartFaultTest, BoxShowsWhatTheRegistryHolds) {
    const FaultCase& fault = GetParam();
    CRunKeyGuard guard;
    const std::string strValueBefore = std::string("\"C:\\Somnavel.exe\" /autostart", 28) + '\0';
    if (fault.bValueBefore)
        SetAutostartValue(REG_SZ, strValueBefore);
    else
        DeleteAutostartValue();
    DeleteStartupMark();
    if (fault.nMark == NO_LIST)
        ::RegDeleteKeyA(HKEY_CURRENT_USER, STARTUP_APPROVED_KEY_PATH);
    else if (fault.nMark == NO_MARK) { // the list, without the program's mark
        SetStartupMark(REG_BINARY, StartupMarkBytes(0x02));
        DeleteStartupMark();
    }
    const std::string strMark =
        fault.nMark > 0 ? StartupMarkBytes(static_cast<BYTE>(fault.nMark)) : std::string();
    if (fault.nMark > 0 && !fault.bMarkAfterStart)
        SetStartupMark(REG_BINARY, strMark);

    CPageHost host;
    ASSERT_EQ(fault.bCheckedBefore ? BST_CHECKED : BST_UNCHECKED, host.State());
    if (fault.bGoneBeforeClick)
        DeleteAutostartValue();
    if (fault.nMark > 0 && fault.bMarkAfterStart)
        SetStartupMark(REG_BINARY, strMark);
    {
        CRegistryFaults faults(fault.eFault);
        ASSERT_TRUE(faults.IsActive()) << "the test program does not import the registry calls";
        ASSERT_TRUE(host.ClickBox()) << "the click did not reach the page";
    }
    EXPECT_EQ(fault.bCheckedAfter ? BST_CHECKED : BST_UNCHECKED, host.State());
    RegistryValue value;
    ASSERT_EQ(fault.eValueAfter != NO_VALUE, ReadAutostartValueW(value));
    if (fault.eValueAfter == OWN_COMMAND) {
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), value.nType);
        EXPECT_EQ(OwnCommandBytes(), value.strData);
    } else if (fault.eValueAfter == AS_BEFORE) {
        ASSERT_TRUE(ReadAutostartValue(value));
        EXPECT_EQ(strValueBefore, value.strData);
    }
    ASSERT_EQ(fault.bMarkAfter, ReadStartupMark(value));
    if (fault.bMarkAfter) {
        EXPECT_EQ(strMark, value.strData);
    }

    // The failed call was the one made, and nothing was tried after it; the mark goes only
    // once the Run value is stored, and a click off leaves it alone.
    EXPECT_EQ(1, g_log.nCreateKeyCalls);
    EXPECT_EQ(fault.nSetValueCalls, g_log.nSetValueCalls);
    EXPECT_EQ(fault.nDeleteValueCalls, g_log.nDeleteValueCalls);
    EXPECT_EQ(fault.nDeleteMarkCalls, g_log.nDeleteMarkCalls);
    if (fault.bGoneBeforeClick) {
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, g_log.lLastDeleteResult);
    }
}

// Columns: value before, gone before the click, mark, mark written after the start, fault;
// then box before, box after, value after, mark after; calls: store, delete value, delete mark.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Clicks, AutostartFaultTest,
    testing::Values(
        FaultCase{"OnStored", false, false, NO_MARK, false, Fault::None,
                  false, true, OWN_COMMAND, false, 1, 0, 1},
        FaultCase{"OnStoredWithoutAStartupList", false, false, NO_LIST, false, Fault::None,
                  false, true, OWN_COMMAND, false, 1, 0, 0},
        FaultCase{"OffDeleted", true, false, NO_MARK, false, Fault::None,
                  true, false, NO_VALUE, false, 0, 1, 0},
        FaultCase{"OnButRunKeyWillNotOpen", false, false, NO_MARK, false, Fault::CreateKey,
                  false, false, NO_VALUE, false, 0, 0, 0},
        FaultCase{"OffButRunKeyWillNotOpen", true, false, NO_MARK, false, Fault::CreateKey,
                  true, true, AS_BEFORE, false, 0, 0, 0},
        FaultCase{"OnButValueNotStored", false, false, NO_MARK, false, Fault::SetValue,
                  false, false, NO_VALUE, false, 1, 0, 0},
        FaultCase{"OffButValueNotDeleted", true, false, NO_MARK, false, Fault::DeleteValue,
                  true, true, AS_BEFORE, false, 0, 1, 0},
        FaultCase{"OffWithTheValueAlreadyGone", true, true, NO_MARK, false, Fault::None,
                  true, false, NO_VALUE, false, 0, 1, 0},
        // Task Manager's mark: a click on takes it away, so that Windows starts the value
        // again; where it stays and disables, the value stays stored (Task Manager lists it as
        // disabled) and the box says off. A click off leaves it, even one made since the start.
        FaultCase{"OnRemovesTheDisabledMark", true, false, 0x03, false, Fault::None,
                  false, true, OWN_COMMAND, false, 1, 0, 1},
        FaultCase{"OnWithoutValueRemovesADisabledMark", false, false, 0x07, false, Fault::None,
                  false, true, OWN_COMMAND, false, 1, 0, 1},
        FaultCase{"OnRemovesAnEnabledMark", false, false, 0x02, false, Fault::None,
                  false, true, OWN_COMMAND, false, 1, 0, 1},
        FaultCase{"OnButDisabledMarkStays", true, false, 0x07, false, Fault::DeleteMark,
                  false, false, OWN_COMMAND, true, 1, 0, 1},
        FaultCase{"OnButEnabledMarkStays", false, false, 0x06, false, Fault::DeleteMark,
                  false, true, OWN_COMMAND, true, 1, 0, 1},
        FaultCase{"OnButValueNotStoredLeavesTheMark", false, false, 0x03, false, Fault::SetValue,
                  false, false, NO_VALUE, true, 1, 0, 0},
        FaultCase{"OffLeavesAnEnabledMark", true, false, 0x06, false, Fault::None,
                  true, false, NO_VALUE, true, 0, 1, 0},
        FaultCase{"OffLeavesAMarkMadeSinceTheStart", true, false, 0x03, true, Fault::None,
                  true, false, NO_VALUE, true, 0, 1, 0}),
    CaseName());
// clang-format on
