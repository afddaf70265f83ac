// The autostart box on the basic page and the Run value behind it.
#include "CaseName.h"
#include "AppTest.h"
#include "ExeFolder.h"
#include "Input.h"
#include "RunKey.h"
#include "WindowQuery.h"
#include "resource.h"

#include <memory>
#include <string>

namespace {

struct RunValueCase {
    const char* pszName;
    bool bKey;   // the Run key exists
    bool bValue; // the value exists
    DWORD nType;
    std::string strData;
    bool bChecked;      // expected state of the box
    bool bWide = false; // written through the UTF-16 call (the bytes are UTF-16 then)
};

int AutostartState(const CAppProcess& app) {
    return static_cast<int>(
        ::SendMessageA(app.PageControl(PAGE_BASIC, IDC_AUTOSTART), BM_GETCHECK, 0, 0));
}

} // namespace

class AutostartAtStartTest : public AppTest, public testing::WithParamInterface<RunValueCase> {};

// The box says whether the value holds any data, whatever its type and text; starting reads the
// value and leaves it as it was.
TEST_P(AutostartAtStartTest, BoxReflectsTheRunValue) {
    CRunKeyGuard guard;
    const RunValueCase& run = GetParam();
    if (!run.bKey)
        DeleteRunKey();
    else if (!run.bValue)
        DeleteAutostartValue();
    else if (run.bWide)
        SetAutostartValueW(run.nType, run.strData);
    else
        SetAutostartValue(run.nType, run.strData);

    ASSERT_TRUE(Start());
    EXPECT_EQ(run.bChecked ? BST_CHECKED : BST_UNCHECKED, AutostartState(m_app));
    EXPECT_TRUE(RunKeyExists()) << "starting makes sure the Run key exists";
    RegistryValue value;
    ASSERT_EQ(run.bValue, run.bWide ? ReadAutostartValueW(value) : ReadAutostartValue(value));
    if (run.bValue) {
        EXPECT_EQ(run.nType, value.nType);
        EXPECT_EQ(HexBytes(run.strData), HexBytes(value.strData));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, AutostartAtStartTest,
    testing::Values(
        RunValueCase{"NoValue", true, false, REG_NONE, "", false},
        RunValueCase{"NoRunKey", false, false, REG_NONE, "", false},
        RunValueCase{"EmptyString", true, true, REG_SZ, "", false},
        // An empty text however it was written: no bytes, the one terminating byte of the
        // ANSI call, the two of the UTF-16 call.
        RunValueCase{"EmptyStringOneByte", true, true, REG_SZ, std::string(1, '\0'), false},
        RunValueCase{"EmptyStringWide", true, true, REG_SZ, std::string(2, '\0'), false, true},
        RunValueCase{"EmptyBinary", true, true, REG_BINARY, "", false},
        // Not empty, though its first byte is 0: "一" (U+4E00) in UTF-16.
        RunValueCase{"TextStartingWithAZeroByte", true, true, REG_SZ,
                     std::string("\x00\x4E\x00\x00", 4), true, true},
        RunValueCase{"OtherProgramPath", true, true, REG_SZ,
                     std::string("\"C:\\Program Files\\Other\\other.exe\" -x", 38) + '\0', true},
        RunValueCase{"Dword", true, true, REG_DWORD, std::string("\x01\x00\x00\x00", 4), true},
        RunValueCase{"StringLongerThan256Bytes", true, true, REG_SZ, std::string(300, 'x') + '\0',
                     true},
        RunValueCase{"BinaryLongerThan256Bytes", true, true, REG_BINARY, std::string(1000, '\x5A'),
                     true}),
    CaseName());

namespace {

std::string Bytes(const std::wstring& strText) {
    return std::string(reinterpret_cast<const char*>(strText.c_str()),
                       (strText.size() + 1) * sizeof(wchar_t));
}

// The text of a value read through the UTF-16 call, without its terminating NUL.
std::wstring TextOf(const std::string& strBytes) {
    std::wstring strText(strBytes.size() / sizeof(wchar_t), L'\0');
    strBytes.copy(reinterpret_cast<char*>(&strText[0]), strText.size() * sizeof(wchar_t));
    return strText.substr(0, strText.find(L'\0'));
}

// What a click stores for the built program.
std::string OwnCommandBytes() { return Bytes(L"\"" + AppExePathW() + L"\" /autostart"); }

struct ClickCase {
    const char* pszName;
    const wchar_t* pszCopyFolder; // null: the built exe itself
    bool bRelative;               // started by its bare name from its own folder
    const wchar_t* pszArguments;
};

} // namespace

class AutostartClickTest : public AppTest {
protected:
    // Starts app with a command line and current directory of the test's choice and waits for
    // its tray icon, as Start() does.
    bool StartCommand(const std::wstring& strCommandLine, const std::wstring& strDirectory,
                      AppStart eStart = START_SHOWN) {
        if (!m_app.StartCommand(strCommandLine, strDirectory, eStart)) {
            ADD_FAILURE() << (eStart == START_SHOWN ? "Somnavel.exe did not show its main window: "
                                                    : "Somnavel.exe did not start hidden: ")
                          << m_app.CommandLine();
            return false;
        }
        const HWND hMain = m_app.MainWindow();
        return PumpUntil([this, hMain] { return !RecordsOf(hMain).empty(); });
    }

    // A real click with the mouse in the middle of the box; returns its state once the click
    // and whatever the program did about it have been handled.
    int ClickBox() {
        const HWND hBox = m_app.PageControl(PAGE_BASIC, IDC_AUTOSTART);
        const int nBefore = AutostartState(m_app);
        RECT rc{};
        ::GetWindowRect(hBox, &rc);
        ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        // The system toggles the box before the program hears of the click.
        EXPECT_TRUE(PumpUntil([&] { return AutostartState(m_app) != nBefore; }))
            << "the click did not reach the box";
        EXPECT_TRUE(m_app.Flush());
        ParkPointer();
        return AutostartState(m_app);
    }
};

class AutostartPathTest : public AutostartClickTest,
                          public testing::WithParamInterface<ClickCase> {};

// However the program was started, checking the box stores its full path in quotes and the
// switch of a start at logon, as text, and nothing else; unchecking deletes it. Started from
// exactly that text, the program shows its tray icon alone, and its box reads on.
TEST_P(AutostartPathTest, ClickStoresTheQuotedFullPathAndTheNextDeletesIt) {
    CRunKeyGuard guard;
    DeleteAutostartValue();
    const ClickCase& click = GetParam();
    std::unique_ptr<CExeFolder> pCopy;
    std::wstring strExe = AppExePathW();
    if (click.pszCopyFolder) {
        pCopy = std::make_unique<CExeFolder>(click.pszCopyFolder);
        ASSERT_TRUE(pCopy->IsCopied());
        strExe = pCopy->Path();
    }
    const std::wstring strFolder = strExe.substr(0, strExe.rfind(L'\\'));
    std::wstring strCommandLine = click.bRelative ? L"Somnavel.exe" : L"\"" + strExe + L"\"";
    if (click.pszArguments)
        strCommandLine += std::wstring(L" ") + click.pszArguments;
    ASSERT_TRUE(StartCommand(strCommandLine, click.bRelative ? strFolder : L""));
    ASSERT_TRUE(m_app.BringToFront());
    ASSERT_EQ(BST_UNCHECKED, AutostartState(m_app));

    EXPECT_EQ(BST_CHECKED, ClickBox());
    RegistryValue value;
    ASSERT_TRUE(ReadAutostartValueW(value));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), value.nType);
    EXPECT_EQ(HexBytes(Bytes(L"\"" + strExe + L"\" /autostart")), HexBytes(value.strData));
    const std::string strStored = value.strData;

    EXPECT_EQ(BST_UNCHECKED, ClickBox());
    EXPECT_FALSE(ReadAutostartValueW(value));
    m_app.End();

    // The system runs the stored text as it is, from a current directory of its own.
    SetAutostartValueW(REG_SZ, strStored);
    ASSERT_TRUE(StartCommand(TextOf(strStored), L"", START_IN_TRAY));
    ASSERT_NE(0u, WaitForRealTick());
    EXPECT_FALSE(::IsWindowVisible(m_app.MainWindow()));
    EXPECT_EQ(m_nIconsBefore + 1, CountTrayIcons());
    EXPECT_EQ(BST_CHECKED, AutostartState(m_app));
    m_app.End(); // before its copy goes
}

INSTANTIATE_TEST_SUITE_P(
    Starts, AutostartPathTest,
    testing::Values(ClickCase{"ByBareNameFromItsFolder", nullptr, true, nullptr},
                    ClickCase{"WithArguments", nullptr, false, L"--from-run 42"},
                    ClickCase{"FromAFolderWithSpaces", L"Somnavel test folder", false, nullptr},
                    ClickCase{"FromAFolderOutsideTheCodePage", L"Somnavel\uD55C\uAE00", false,
                              nullptr},
                    // Outside the system's code page under 1252, 932 and 950 (not under 936) and
                    // outside GBK (under every code page): the value is stored and read as UTF-16.
                    ClickCase{"FromAFolderInChinese", L"Somnavel休息", false, nullptr},
                    ClickCase{"FromAFolderOutsideGbk", L"Somnav\u00EBl", false, nullptr}),
    CaseName());

// Checking the box again rewrites the value with this program's path, whatever was there.
TEST_F(AutostartClickTest, ClickRewritesAnExistingValue) {
    CRunKeyGuard guard;
    SetAutostartValue(REG_DWORD, std::string("\x07\x00\x00\x00", 4));
    ASSERT_TRUE(Start(m_app, "again"));
    ASSERT_TRUE(m_app.BringToFront());
    ASSERT_EQ(BST_CHECKED, AutostartState(m_app));
    EXPECT_EQ(BST_UNCHECKED, ClickBox());
    EXPECT_EQ(BST_CHECKED, ClickBox());
    RegistryValue value;
    ASSERT_TRUE(ReadAutostartValueW(value));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), value.nType);
    EXPECT_EQ(HexBytes(OwnCommandBytes()), HexBytes(value.strData));
}

// Unchecking when the value is already gone is what was asked for: the box stays unchecked and
// nothing is shown.
TEST_F(AutostartClickTest, ClickOffWhenTheValueIsAlreadyGoneStaysOff) {
    CRunKeyGuard guard;
    DeleteAutostartValue();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_app.BringToFront());
    EXPECT_EQ(BST_CHECKED, ClickBox());
    DeleteAutostartValue();
    EXPECT_EQ(BST_UNCHECKED, ClickBox());
    RegistryValue value;
    EXPECT_FALSE(ReadAutostartValue(value));
    EXPECT_EQ(1u, FindTopLevelWindows(m_app.ProcessId(), "#32770").size()) << "a message appeared";
}

namespace {

struct MarkCase {
    const char* pszName;
    DWORD nType; // REG_NONE: no mark
    std::string strMark;
    bool bChecked;
};

} // namespace

class AutostartMarkTest : public AppTest, public testing::WithParamInterface<MarkCase> {};

// Task Manager keeps the Run value of an entry the user disabled, and marks it: the box says
// off for such a value, since Windows will not start it. Only Windows' own form of the mark (a
// binary value with an odd first byte, whatever its length) disables; starting changes neither
// value.
TEST_P(AutostartMarkTest, BoxIsOffWhenTaskManagerDisabledTheEntry) {
    const MarkCase& mark = GetParam();
    CRunKeyGuard guard;
    SetAutostartValueW(REG_SZ, OwnCommandBytes());
    if (mark.nType == REG_NONE)
        DeleteStartupMark();
    else
        SetStartupMark(mark.nType, mark.strMark);

    ASSERT_TRUE(Start());
    EXPECT_EQ(mark.bChecked ? BST_CHECKED : BST_UNCHECKED, AutostartState(m_app));
    RegistryValue value;
    ASSERT_TRUE(ReadAutostartValueW(value));
    EXPECT_EQ(HexBytes(OwnCommandBytes()), HexBytes(value.strData));
    ASSERT_EQ(mark.nType != REG_NONE, ReadStartupMark(value));
    if (mark.nType != REG_NONE) {
        EXPECT_EQ(mark.nType, value.nType);
        EXPECT_EQ(HexBytes(mark.strMark), HexBytes(value.strData));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, AutostartMarkTest,
    testing::Values(MarkCase{"NoMark", REG_NONE, "", true},
                    MarkCase{"Enabled02", REG_BINARY, StartupMarkBytes(0x02), true},
                    MarkCase{"Enabled06", REG_BINARY, StartupMarkBytes(0x06), true},
                    MarkCase{"Disabled03", REG_BINARY, StartupMarkBytes(0x03), false},
                    MarkCase{"Disabled07", REG_BINARY, StartupMarkBytes(0x07), false},
                    MarkCase{"DisabledOneByte", REG_BINARY, "\x03", false},
                    MarkCase{"DisabledLongerThan256Bytes", REG_BINARY,
                             "\x03" + std::string(299, '\0'), false},
                    MarkCase{"EmptyBinary", REG_BINARY, "", true},
                    MarkCase{"OddDword", REG_DWORD, std::string("\x03\x00\x00\x00", 4), true},
                    // "3" is byte 0x33, odd: a text is not Windows' mark.
                    MarkCase{"OddText", REG_SZ, std::string("3\0", 2), true}),
    CaseName());
