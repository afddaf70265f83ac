// A second start runs a second, independent program.
#include "AppTest.h"
#include "Input.h"
#include "WindowQuery.h"

class SecondInstanceTest : public AppTest {};

TEST_F(SecondInstanceTest, SecondInstanceRunsIndependently) {
    CAppProcess second;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Start(second));
    ASSERT_NE(m_app.ProcessId(), second.ProcessId());
    ASSERT_NE(m_app.MainWindow(), second.MainWindow());
    EXPECT_EQ(m_nIconsBefore + 2, CountTrayIcons());
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), RecordsOf(second.MainWindow()).front().nMessage);

    // Each has its own hooks and countdown: one event gives each its three seconds.
    SendMouseNudge();
    m_app.PostTicks(4);
    second.PostTicks(4);
    ASSERT_TRUE(m_app.Flush());
    ASSERT_TRUE(second.Flush());
    EXPECT_EQ(L"00:59:57", m_app.CountdownText());
    EXPECT_EQ(L"00:59:57", second.CountdownText());

    // Ending the first leaves the second running, with its icon and its hooks.
    ::PostMessageA(m_app.MainControl(IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(m_app.WaitForExit());
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), Records().back().nMessage);
    EXPECT_TRUE(PumpUntil([this] { return CountTrayIcons() == m_nIconsBefore + 1; }));
    ASSERT_TRUE(second.IsRunning());
    SendMouseNudge();
    second.PostTicks(4);
    ASSERT_TRUE(second.Flush());
    EXPECT_EQ(L"00:59:54", second.CountdownText());

    ::PostMessageA(second.MainControl(IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), RecordsOf(second.MainWindow()).back().nMessage);
    EXPECT_TRUE(PumpUntil([this] { return CountTrayIcons() == m_nIconsBefore; }));
}
