// The rest screen's keyboard hook: while the rest screen is up no key reaches a window or an
// earlier low-level hook, and on every way out the hook goes with the rest screen. Once the
// minimum has passed, Enter or Space is a way out for a user without a mouse.
#include "CaseName.h"
#include "Input.h"
#include "KeyProbe.h"
#include "MaskDlg.h"
#include "PlatformFaults.h"
#include "RestRun.h"
#include "RestScreenSupport.h"
#include "Win32Test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The probe key: a letter, which means nothing to the rest screen.
const WORD VK_PROBE = 'K';
// How long a key that was swallowed is given to turn up after all.
const DWORD SETTLE_MS = 300;

// One press of the probe key into the focused probe window: true when the window got one key
// down and the probe's hook saw the press and the release.
bool ProbeKeyArrives(const CKeyProbe& probe) {
    const int nWindow = probe.WindowKeyDowns(), nHook = probe.HookEvents();
    PressKey(VK_PROBE);
    return PollUntil(
        [&] { return probe.WindowKeyDowns() == nWindow + 1 && probe.HookEvents() == nHook + 2; },
        3000);
}

struct CRoute {
    const char* pszName;
    INT_PTR nResult; // what DoModal returns
    void (*pfnLeave)(CRestDriver&);
};

const CRoute kRoutes[] = {
    {"Continue", IDOK,
     [](CRestDriver& d) {
         d.Tick(60);
         ::PostMessageA(::GetDlgItem(d.Screen(), IDOK), BM_CLICK, 0, 0);
     }},
    {"Cancel", IDCANCEL,
     [](CRestDriver& d) { ::PostMessageA(d.Screen(), WM_COMMAND, IDCANCEL, 0); }},
    {"CloseRequest", IDCANCEL, [](CRestDriver& d) { ::PostMessageA(d.Screen(), WM_CLOSE, 0, 0); }},
    {"Destroyed", IDABORT,
     [](CRestDriver& d) {
         HWND hScreen = d.Screen();
         d.OnUiThread([hScreen] { ::DestroyWindow(hScreen); });
     }},
};

// The rest's seconds are the ones a test posts; the probe has the keyboard.
class RestScreenKeys : public testing::Test {
protected:
    void SetUp() override {
        ParkPointer();
        ASSERT_TRUE(m_timer.IsActive());
        ASSERT_TRUE(m_probe.IsReady());
        // The positive control: before any rest screen a key reaches the probe.
        ASSERT_TRUE(m_probe.TakeFocus());
        ASSERT_TRUE(ProbeKeyArrives(m_probe)) << "keys do not reach the probe even without a "
                                                 "rest screen; nothing below would mean anything";
    }

    CTimerFault m_timer{CTimerFault::Kind::Stretched};
    CKeyProbe m_probe;
};

class RestScreenKeyboard : public RestScreenKeys, public testing::WithParamInterface<CRoute> {};

TEST_P(RestScreenKeyboard, NoKeyGetsThroughWhileUpAndKeysDoAgainAfter) {
    const CRoute& route = GetParam();
    HHOOK hHookDuringRest = nullptr;
    const INT_PTR nResult = RunRest([&](CRestDriver& d) {
        d.OnUiThread([&] { hHookDuringRest = g_hRestKeyboardHook; });
        EXPECT_NE(hHookDuringRest, nullptr);
        const int nWindow = m_probe.WindowKeyDowns(), nHook = m_probe.HookEvents();

        // Keys that would act on the rest screen itself: Enter (its default button, hence the
        // reminder), Esc (cancel) and Alt+F4 (close request).
        EXPECT_EQ(::GetForegroundWindow(), d.Screen());
        PressKey(VK_RETURN);
        PressKey(VK_ESCAPE);
        PressAltKey(VK_F4);
        ::Sleep(SETTLE_MS);
        EXPECT_TRUE(d.Sync());
        EXPECT_EQ(d.FindMessageBox(), nullptr) << "Enter got through";
        EXPECT_FALSE(d.HasEnded()) << "Esc or Alt+F4 got through";

        // A key for the probe window, focused again over the rest screen.
        EXPECT_TRUE(m_probe.TakeFocus());
        PressKey(VK_PROBE);
        ::Sleep(SETTLE_MS);
        EXPECT_EQ(m_probe.WindowKeyDowns(), nWindow) << "a key reached a window";
        EXPECT_EQ(m_probe.HookEvents(), nHook) << "a key reached an earlier hook";

        route.pfnLeave(d);
        ASSERT_TRUE(d.WaitForEnd()) << "the rest screen did not end";

        // Afterwards keys arrive again; the swallowed ones never turn up.
        EXPECT_TRUE(m_probe.TakeFocus());
        EXPECT_TRUE(ProbeKeyArrives(m_probe)) << "keys are still swallowed after the rest";
        EXPECT_EQ(m_probe.WindowKeyDowns(), nWindow + 1);
        EXPECT_EQ(m_probe.HookEvents(), nHook + 2);
    });
    EXPECT_EQ(nResult, route.nResult);
    EXPECT_EQ(g_hRestKeyboardHook, nullptr) << "the handle is cleared when the hook goes";
    EXPECT_FALSE(::UnhookWindowsHookEx(hHookDuringRest)) << "the hook was still installed";
}

INSTANTIATE_TEST_SUITE_P(Routes, RestScreenKeyboard, testing::ValuesIn(kRoutes), CaseName());

// A key pressed at a count of rest seconds, and whether it ends the rest there.
struct CKeyCase {
    const char* pszName;
    WORD nKey;
    int nRestSeconds;
    bool bEnds;
};

const CKeyCase kKeyCases[] = {
    {"EnterAt59", VK_RETURN, 59, false}, {"SpaceAt59", VK_SPACE, 59, false},
    {"EnterAt60", VK_RETURN, 60, true},  {"EnterAt61", VK_RETURN, 61, true},
    {"SpaceAt61", VK_SPACE, 61, true},   {"EscapeAt61", VK_ESCAPE, 61, false},
    {"LetterAt61", VK_PROBE, 61, false},
};

class RestScreenKeyboardWayOut : public RestScreenKeys,
                                 public testing::WithParamInterface<CKeyCase> {};

// The key goes to the probe window, which has the keyboard over the rest screen, as it would go
// to any window the user worked in: neither its press nor its release gets there, whatever it
// does. Before the minimum no key brings the reminder, whose box would need the mouse to close.
TEST_P(RestScreenKeyboardWayOut, EnterOrSpaceClicksTheButtonOnceTheMinimumHasPassed) {
    const CKeyCase& key = GetParam();
    const INT_PTR nResult = RunRest([&](CRestDriver& d) {
        d.Tick(key.nRestSeconds);
        const int nWindow = m_probe.WindowKeyDowns(), nHook = m_probe.HookEvents();
        EXPECT_TRUE(m_probe.TakeFocus());
        // SendInput returns once the hooks have decided; what they posted is handled by the
        // round trip.
        PressKey(key.nKey);
        EXPECT_TRUE(d.Sync());
        EXPECT_EQ(key.bEnds, d.WaitForEnd(key.bEnds ? 5000 : 0));
        EXPECT_EQ(nullptr, d.FindMessageBox()) << "the key brought the reminder";
        EXPECT_EQ(m_probe.WindowKeyDowns(), nWindow) << "the key reached a window";
        EXPECT_EQ(m_probe.HookEvents(), nHook) << "the key reached an earlier hook";
        if (!key.bEnds) {
            // Still a rest like any other: a click on the button after the minimum ends it.
            d.Tick(std::max(0, MIN_REST_SECONDS - key.nRestSeconds));
            ::PostMessageA(::GetDlgItem(d.Screen(), IDOK), BM_CLICK, 0, 0);
            ASSERT_TRUE(d.WaitForEnd());
        }
        EXPECT_FALSE(IsKeyDown(key.nKey)) << "the system holds the key down";
        EXPECT_TRUE(m_probe.TakeFocus());
        EXPECT_TRUE(ProbeKeyArrives(m_probe)) << "keys are still swallowed after the rest";
    });
    EXPECT_EQ(IDOK, nResult);
    EXPECT_EQ(g_hRestKeyboardHook, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Keys, RestScreenKeyboardWayOut, testing::ValuesIn(kKeyCases), CaseName());

// The reminder opened by an early click, and what closes it: Enter or Space (on the box, which
// has the keyboard) or a click on its OK, before the minimum or once it has passed while the box
// was open. Once the minimum has passed the rest ends, the box with it; before, only the box
// goes. Neither the key nor its release reaches a window or an earlier hook.
enum ReminderClose { CLOSE_BY_KEY, CLOSE_BY_OK };

struct CReminderCase {
    const char* pszName;
    ReminderClose eClose;
    WORD nKey;
    int nSecondsWhileOpen; // rest seconds after the early click at 30
    bool bEnds;
};

const CReminderCase kReminderCases[] = {
    {"EnterAt30", CLOSE_BY_KEY, VK_RETURN, 0, false},
    {"SpaceAt59", CLOSE_BY_KEY, VK_SPACE, 29, false},
    {"EnterAt62", CLOSE_BY_KEY, VK_RETURN, 32, true},
    {"SpaceAt60", CLOSE_BY_KEY, VK_SPACE, 30, true},
    {"OkAt62", CLOSE_BY_OK, 0, 32, true},
    {"OkAt59", CLOSE_BY_OK, 0, 29, false},
};

class RestScreenReminder : public RestScreenKeys,
                           public testing::WithParamInterface<CReminderCase> {};

TEST_P(RestScreenReminder, ItsEndOnceTheMinimumHasPassedEndsTheRest) {
    const CReminderCase& c = GetParam();
    const INT_PTR nResult = RunRest([&](CRestDriver& d) {
        d.Tick(30);
        d.ClickContinue();
        const HWND hBox = d.WaitForMessageBox();
        ASSERT_NE(nullptr, hBox) << "an early click brought no reminder";
        d.Tick(c.nSecondsWhileOpen);
        ASSERT_TRUE(d.Sync());
        const int nWindow = m_probe.WindowKeyDowns(), nHook = m_probe.HookEvents();
        if (c.eClose == CLOSE_BY_KEY)
            PressKey(c.nKey);
        else
            ::PostMessageA(::GetDlgItem(hBox, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(d.Sync());
        EXPECT_TRUE(PollUntil([&] { return !::IsWindow(hBox); })) << "the reminder stays open";
        EXPECT_EQ(c.bEnds, d.WaitForEnd(c.bEnds ? 5000 : 0));
        EXPECT_EQ(m_probe.WindowKeyDowns(), nWindow) << "the key reached a window";
        EXPECT_EQ(m_probe.HookEvents(), nHook) << "the key reached an earlier hook";
        if (!c.bEnds) {
            EXPECT_TRUE(d.Sync());
            EXPECT_FALSE(d.HasEnded());
            // Closed before the minimum, the reminder leaves the keys doing nothing again.
            PressKey(VK_RETURN);
            EXPECT_TRUE(d.Sync());
            EXPECT_EQ(nullptr, d.FindMessageBox()) << "Enter brought the reminder again";
            d.Tick(MIN_REST_SECONDS - 30 - c.nSecondsWhileOpen);
            ::PostMessageA(::GetDlgItem(d.Screen(), IDOK), BM_CLICK, 0, 0);
            ASSERT_TRUE(d.WaitForEnd());
        }
        EXPECT_FALSE(IsKeyDown(VK_RETURN) || IsKeyDown(VK_SPACE)) << "the system holds a key";
        EXPECT_TRUE(m_probe.TakeFocus());
        EXPECT_TRUE(ProbeKeyArrives(m_probe)) << "keys are still swallowed after the rest";
    });
    EXPECT_EQ(IDOK, nResult);
    EXPECT_EQ(g_hRestKeyboardHook, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Closes, RestScreenReminder, testing::ValuesIn(kReminderCases), CaseName());

// Without its hook the rest screen gets the keys, as a check on the keys this test sends:
// Enter presses its default button (the reminder, before the minimum), Esc cancels it.
TEST(RestScreenWithoutKeyboardHook, EnterAndEscReachTheRestScreen) {
    ParkPointer();
    CTimerFault timer(CTimerFault::Kind::Stretched);
    CKeyboardHookFault hookFault;
    ASSERT_TRUE(timer.IsActive());
    ASSERT_TRUE(hookFault.IsActive()) << "the program does not import SetWindowsHookExW";
    const INT_PTR nResult = RunRest([&](CRestDriver& d) {
        EXPECT_EQ(hookFault.RefusedCalls(), 1);
        ASSERT_EQ(::GetForegroundWindow(), d.Screen());
        PressKey(VK_RETURN);
        HWND hBox = d.WaitForMessageBox();
        ASSERT_NE(hBox, nullptr) << "Enter did not press the default button";
        EXPECT_EQ(ViewMessageBox(hBox).strText, kReminderText);
        EXPECT_TRUE(d.DismissMessageBox(hBox));
        ASSERT_TRUE(d.Sync());
        ASSERT_FALSE(d.HasEnded());
        PressKey(VK_ESCAPE);
        EXPECT_TRUE(d.WaitForEnd()) << "Esc did not cancel";
    });
    EXPECT_EQ(nResult, IDCANCEL);
}

} // namespace
