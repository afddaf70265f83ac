// The autostart box on the basic page and the Run value behind it.
#include "CaseName.h"
#include "AppTest.h"
#include "RunKey.h"
#include "WindowQuery.h"

namespace {

struct RunValueCase {
    const char* pszName;
    bool bKey;   // the Run key exists
    bool bValue; // the value exists
    DWORD nType;
    std::string strData;
    bool bChecked; // expected state of the box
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
    else
        SetAutostartValue(run.nType, run.strData);

    ASSERT_TRUE(Start());
    EXPECT_EQ(run.bChecked ? BST_CHECKED : BST_UNCHECKED, AutostartState(m_app));
    EXPECT_TRUE(RunKeyExists()) << "starting makes sure the Run key exists";
    RegistryValue value;
    ASSERT_EQ(run.bValue, ReadAutostartValue(value));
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
        RunValueCase{"EmptyBinary", true, true, REG_BINARY, "", false},
        RunValueCase{"OtherProgramPath", true, true, REG_SZ,
                     std::string("\"C:\\Program Files\\Other\\other.exe\" -x", 38) + '\0', true},
        RunValueCase{"Dword", true, true, REG_DWORD, std::string("\x01\x00\x00\x00", 4), true},
        RunValueCase{"StringLongerThan256Bytes", true, true, REG_SZ, std::string(300, 'x') + '\0',
                     true},
        RunValueCase{"BinaryLongerThan256Bytes", true, true, REG_BINARY, std::string(1000, '\x5A'),
                     true}),
    CaseName());

class AutostartTest : public AppTest {};

// A click on the box stores the command line of this very run, arguments included, exactly as
// the program was started; the next click deletes it.
TEST_F(AutostartTest, ClickStoresTheRunningCommandLineAndTheNextDeletesIt) {
    CRunKeyGuard guard;
    DeleteAutostartValue();
    ASSERT_TRUE(Start(m_app, "--from-run 42"));
    const HWND hBox = m_app.PageControl(PAGE_BASIC, IDC_AUTOSTART);
    ASSERT_EQ(BST_UNCHECKED, AutostartState(m_app));

    ::SendMessageA(hBox, BM_CLICK, 0, 0);
    EXPECT_EQ(BST_CHECKED, AutostartState(m_app));
    RegistryValue value;
    ASSERT_TRUE(ReadAutostartValue(value));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), value.nType);
    EXPECT_EQ(m_app.CommandLine() + '\0', value.strData);

    ::SendMessageA(hBox, BM_CLICK, 0, 0);
    EXPECT_EQ(BST_UNCHECKED, AutostartState(m_app));
    EXPECT_FALSE(ReadAutostartValue(value));

    // Clearing when there is nothing to delete changes nothing and shows nothing.
    ::SendMessageA(hBox, BM_CLICK, 0, 0);
    DeleteAutostartValue();
    ::SendMessageA(hBox, BM_CLICK, 0, 0);
    EXPECT_EQ(BST_UNCHECKED, AutostartState(m_app));
    EXPECT_FALSE(ReadAutostartValue(value));
    EXPECT_EQ(1u, FindTopLevelWindows(m_app.ProcessId(), "#32770").size()) << "a message appeared";
}

// Checking the box again rewrites the value with this run's command line, whatever was there.
TEST_F(AutostartTest, ClickRewritesAnExistingValue) {
    CRunKeyGuard guard;
    SetAutostartValue(REG_DWORD, std::string("\x07\x00\x00\x00", 4));
    ASSERT_TRUE(Start(m_app, "again"));
    ASSERT_EQ(BST_CHECKED, AutostartState(m_app));
    const HWND hBox = m_app.PageControl(PAGE_BASIC, IDC_AUTOSTART);
    ::SendMessageA(hBox, BM_CLICK, 0, 0);
    ::SendMessageA(hBox, BM_CLICK, 0, 0);
    RegistryValue value;
    ASSERT_TRUE(ReadAutostartValue(value));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), value.nType);
    EXPECT_EQ(m_app.CommandLine() + '\0', value.strData);
}
