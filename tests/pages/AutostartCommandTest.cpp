// The command line that the Run value holds, and how a start recognises it: arguments split as
// the system splits them, the switch matched whole and in any case.
#include "AutostartCommand.h"
#include "CaseName.h"

#include <gtest/gtest.h>

#include <shellapi.h>

namespace {

struct SwitchCase {
    const char* pszName;
    const wchar_t* pszCommandLine;
    bool bSwitch;
};

} // namespace

class AutostartSwitchTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(AutostartSwitchTest, OnlyAWholeArgumentIsTheSwitch) {
    EXPECT_EQ(GetParam().bSwitch, HasAutostartSwitch(GetParam().pszCommandLine));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, AutostartSwitchTest,
    testing::Values(
        SwitchCase{"StoredForm", L"\"C:\\Program Files\\Somnavel\\Somnavel.exe\" /autostart", true},
        SwitchCase{"Capitals", L"Somnavel.exe /AUTOSTART", true},
        SwitchCase{"Quoted", L"Somnavel.exe \"/autostart\"", true},
        SwitchCase{"AfterOtherArguments", L"Somnavel.exe -x 42 /AutoStart", true},
        SwitchCase{"ByHand", L"\"C:\\Program Files\\Somnavel\\Somnavel.exe\"", false},
        SwitchCase{"LongerWord", L"Somnavel.exe /autostarts", false},
        SwitchCase{"WithoutSlash", L"Somnavel.exe autostart", false},
        SwitchCase{"InsideAQuotedArgument", L"Somnavel.exe \"/autostart now\"", false},
        // The program's own name is no argument.
        SwitchCase{"ProgramNameOnly", L"/autostart", false},
        SwitchCase{"FolderNamedLikeTheSwitch", L"\"C:\\/autostart\\Somnavel.exe\" x", false}),
    CaseName());

// What a click stores starts this very program, with the switch: the stored text split as the
// system splits it gives this program's full path and the switch alone.
TEST(AutostartCommandTest, StoredTextNamesThisProgramAndTheSwitch) {
    const std::wstring strCommand = AutostartCommand();
    ASSERT_FALSE(strCommand.empty());
    EXPECT_TRUE(HasAutostartSwitch(strCommand.c_str()));
    wchar_t szPath[MAX_PATH] = L"";
    ASSERT_NE(0u, ::GetModuleFileNameW(nullptr, szPath, MAX_PATH));
    EXPECT_EQ(L"\"" + std::wstring(szPath) + L"\" /autostart", strCommand);
    int nArgs = 0;
    LPWSTR* ppszArgs = ::CommandLineToArgvW(strCommand.c_str(), &nArgs);
    ASSERT_NE(nullptr, ppszArgs);
    EXPECT_EQ(2, nArgs);
    EXPECT_STREQ(szPath, ppszArgs[0]);
    ::LocalFree(ppszArgs);
}
