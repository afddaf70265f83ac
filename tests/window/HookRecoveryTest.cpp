// Input hooks that the system removes behind the program's back, as Windows does with a hook
// that once answered too late: the test takes them away with the program's own handles and
// gives real input. The main window notices input that no hook reported and installs its hooks
// anew; during a rest it installs the rest screen's hook anew at every tick, whatever the input,
// and that hook stays the first one called.
#include "ActivityHooks.h"
#include "CaseName.h"
#include "Input.h"
#include "KeyProbe.h"
#include "MainWindowRun.h"
#include "MaskDlg.h"
#include "SomnavelIds.h"
#include "WindowPlatform.h"
#include "Wait.h"
#include "WorkCountdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring Caption(const CMainDriver& driver) { return WindowTextOf(driver.Main()); }

// One tick of the tick timer, handled before this returns.
bool Tick(CMainDriver& driver) {
    const HWND hMain = driver.Main();
    return driver.OnUiThread([hMain] { ::SendMessageA(hMain, WM_TIMER, TIMER_TICK, 0); });
}

template <class T> T ReadOnUi(CMainDriver& driver, const T& value) {
    T copy{};
    EXPECT_TRUE(driver.OnUiThread([&] { copy = value; }));
    return copy;
}

enum InputKind { INPUT_KEY, INPUT_MOUSE_MOVE };

void GiveInput(InputKind eKind) {
    if (eKind == INPUT_KEY)
        PressKey(VK_SHIFT);
    else
        SendMouseNudge();
}

// The low-level hooks installed since call nFrom: hook type and procedure. (The class library
// installs a hook of another type for a moment whenever it creates a window.)
std::vector<CHookCall> InputHookCalls(size_t nFrom) {
    std::vector<CHookCall> vec;
    for (const CHookCall& call : CWindowPlatform::HookCalls(nFrom))
        if (call.idHook == WH_KEYBOARD_LL || call.idHook == WH_MOUSE_LL)
            vec.push_back(call);
    return vec;
}

std::vector<std::pair<int, HOOKPROC>> Installed(size_t nFrom) {
    std::vector<std::pair<int, HOOKPROC>> vec;
    for (const CHookCall& call : InputHookCalls(nFrom))
        vec.emplace_back(call.idHook, call.pfn);
    return vec;
}

const std::pair<int, HOOKPROC> KEYBOARD_HOOK{WH_KEYBOARD_LL, KeyboardActivityProc};
const std::pair<int, HOOKPROC> MOUSE_HOOK{WH_MOUSE_LL, MouseActivityProc};
const std::pair<int, HOOKPROC> REST_HOOK{WH_KEYBOARD_LL, RestKeyboardProc};

// Brings the main window to the last second of a work period, lets the rest begin and its
// first second pass.
bool StartRest(CMainDriver& driver) {
    if (!driver.ActiveTicks(WORK_PERIOD_SECONDS - 1))
        return false;
    ::PostMessageA(driver.Main(), WM_TIMER, TIMER_TICK, 0);
    return PollUntil([&] { return driver.RestScreen() != nullptr; }) && Tick(driver);
}

// Once the main window has ended, no hook that it installed is left, whether it came at the start,
// at a rest or from the hook check: the system has none of the handles it was given (removing a
// hook that is gone fails). A process's hooks would go with its thread, and here that thread is
// the test's own, which lives on: a hook the program forgot stays.
void ExpectNoHookLeft() {
    for (const CHookCall& call : CWindowPlatform::HookCalls())
        EXPECT_FALSE(call.hHook && ::UnhookWindowsHookEx(call.hHook))
            << "a hook of type " << call.idHook << " is still installed";
}

// Waits until the rest screen's hook has been called for a key; false if it never was.
bool RestHookSawAKey(CMainDriver& driver) {
    return PollUntil([&] { return ReadOnUi(driver, g_bRestKeyReported); }, 3000);
}

// What every test here stands on: the key probe, made first so that its hook is called after
// every hook of the program; the platform's record of hook calls; the pointer parked and no
// modifier down. Once the test is done, no hook of the main window is left, and no key is down.
template <class TBase> class CHookFixture : public TBase {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_probe.IsReady());
        ASSERT_TRUE(m_platform.IsActive());
        ParkPointer();
        ReleaseModifiers();
    }
    void TearDown() override {
        ExpectNoHookLeft();
        ReleaseModifiers();
    }

    CKeyProbe m_probe;
    CWindowPlatform m_platform;
};

} // namespace

class HookRecoveryTest : public CHookFixture<testing::Test> {};

// Input once a second, keys and mouse moves in turn, up to the end of a work period: every event
// reaches the hooks, and they are never installed anew; the period ends in a rest as always, and
// the hooks stay through it. (The seconds before the last few count without input.)
TEST_F(HookRecoveryTest, SteadyInputKeepsTheHooksUpToTheRestAndThroughIt) {
    const int nInputSeconds = 5;
    RunMainWindow([&](CMainDriver& driver) {
        const HHOOK hKeyboard = ReadOnUi(driver, g_hKeyboardHook);
        const HHOOK hMouse = ReadOnUi(driver, g_hMouseHook);
        ASSERT_TRUE(driver.ActiveTicks(WORK_PERIOD_SECONDS - 1 - nInputSeconds));
        const size_t nHooksFrom = CWindowPlatform::HookCalls().size();
        // Each tick comes after its input has been taken: ticks queued behind a batch of input
        // would spend the credit faster than a second at a time.
        for (int n = 1; n <= nInputSeconds; ++n) {
            GiveInput(n % 2 ? INPUT_MOUSE_MOVE : INPUT_KEY);
            ASSERT_TRUE(Tick(driver)) << "second " << n;
        }
        EXPECT_NE(std::wstring::npos, Caption(driver).find(L"[00:00:01]")) << Caption(driver);
        EXPECT_TRUE(Installed(nHooksFrom).empty()) << "hooks were installed anew";
        ::PostMessageA(driver.Main(), WM_TIMER, TIMER_TICK, 0);
        ASSERT_TRUE(driver.FinishRest());
        const std::vector<std::pair<int, HOOKPROC>> vecRest{REST_HOOK};
        EXPECT_EQ(vecRest, Installed(nHooksFrom));
        EXPECT_EQ(hKeyboard, ReadOnUi(driver, g_hKeyboardHook));
        EXPECT_EQ(hMouse, ReadOnUi(driver, g_hMouseHook));
    });
}

struct InputCase {
    const char* pszName;
    InputKind eInput;
};

class SteadyInputOfOneKind : public CHookFixture<testing::TestWithParam<InputCase>> {};

// Input of one kind alone, once a second: the hook of that kind reports every event, and the
// hooks are never installed anew (as they would be for input that no hook reported).
TEST_P(SteadyInputOfOneKind, KeepsTheHooks) {
    RunMainWindow([&](CMainDriver& driver) {
        const size_t nHooksFrom = CWindowPlatform::HookCalls().size();
        for (int n = 1; n <= 5; ++n) {
            GiveInput(GetParam().eInput);
            ASSERT_TRUE(Tick(driver)) << "second " << n;
        }
        EXPECT_NE(std::wstring::npos, Caption(driver).find(L"[00:59:55]")) << Caption(driver);
        EXPECT_TRUE(Installed(nHooksFrom).empty()) << "hooks were installed anew";
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, SteadyInputOfOneKind,
                         testing::Values(InputCase{"Keys", INPUT_KEY},
                                         InputCase{"MouseMoves", INPUT_MOUSE_MOVE}),
                         CaseName());

struct LossCase {
    const char* pszName;
    bool bKeyboardLost;
    bool bMouseLost;
    InputKind eInput;
};

class LostActivityHooks : public CHookFixture<testing::TestWithParam<LossCase>> {};

// The first input after the loss goes unreported: the tick after it counts nothing, the next
// one installs both hooks anew and counts, and from then on the new hooks report every event.
TEST_P(LostActivityHooks, ComeBackAndCountingResumesAtTheSecondTick) {
    const LossCase& loss = GetParam();
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(driver.ActiveTicks(5));
        ASSERT_TRUE(driver.OnUiThread([&] {
            if (loss.bKeyboardLost)
                ::UnhookWindowsHookEx(g_hKeyboardHook);
            if (loss.bMouseLost)
                ::UnhookWindowsHookEx(g_hMouseHook);
            g_nActivityCredit = 0;
        }));
        const size_t nHooksFrom = CWindowPlatform::HookCalls().size();
        const std::wstring strBefore = Caption(driver);

        GiveInput(loss.eInput);
        ASSERT_TRUE(Tick(driver));
        EXPECT_EQ(strBefore, Caption(driver)) << "counted without credit";
        EXPECT_TRUE(Installed(nHooksFrom).empty()) << "installed anew at the first alarm";
        ASSERT_TRUE(Tick(driver));
        EXPECT_NE(strBefore, Caption(driver)) << "the second after the input did not count";
        const std::vector<CHookCall> vecCalls = InputHookCalls(nHooksFrom);
        const std::vector<std::pair<int, HOOKPROC>> vecBoth{KEYBOARD_HOOK, MOUSE_HOOK};
        ASSERT_EQ(vecBoth, Installed(nHooksFrom));
        EXPECT_EQ(vecCalls[0].hHook, ReadOnUi(driver, g_hKeyboardHook));
        EXPECT_EQ(vecCalls[1].hHook, ReadOnUi(driver, g_hMouseHook));

        for (const InputKind eKind : {INPUT_KEY, INPUT_MOUSE_MOVE, INPUT_KEY}) {
            ASSERT_TRUE(driver.OnUiThread([] { g_nActivityCredit = 0; }));
            const std::wstring strTick = Caption(driver);
            GiveInput(eKind);
            ASSERT_TRUE(Tick(driver));
            EXPECT_NE(strTick, Caption(driver)) << "input through the new hooks gave no credit";
        }
        EXPECT_EQ(2u, InputHookCalls(nHooksFrom).size());
    });
}

const LossCase kLosses[] = {
    {"KeyboardHookLostKeysGiven", true, false, INPUT_KEY},
    {"MouseHookLostMouseMoved", false, true, INPUT_MOUSE_MOVE},
    {"BothLostKeysGiven", true, true, INPUT_KEY},
    {"BothLostMouseMoved", true, true, INPUT_MOUSE_MOVE},
};

INSTANTIATE_TEST_SUITE_P(Losses, LostActivityHooks, testing::ValuesIn(kLosses), CaseName());

// A rest in which a key was pressed, and both activity hooks lost after it: the key's report
// counts for the second it came in and no longer, so the mouse moves after the loss, which no
// hook reports, have the hooks installed anew at their second tick, as without a rest before.
TEST_F(HookRecoveryTest, ActivityHooksLostAfterARestWithAKeyComeBack) {
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(StartRest(driver));
        ASSERT_TRUE(driver.OnUiThread([] { g_bRestKeyReported = false; }));
        GiveInput(INPUT_KEY);
        ASSERT_TRUE(RestHookSawAKey(driver));
        ASSERT_TRUE(Tick(driver));
        ASSERT_TRUE(driver.FinishRest());
        ASSERT_TRUE(Tick(driver));

        ASSERT_TRUE(driver.OnUiThread([] {
            ::UnhookWindowsHookEx(g_hKeyboardHook);
            ::UnhookWindowsHookEx(g_hMouseHook);
            g_nActivityCredit = 0;
        }));
        const size_t nHooksFrom = CWindowPlatform::HookCalls().size();
        for (int n = 0; n < 2; ++n) {
            GiveInput(INPUT_MOUSE_MOVE);
            ASSERT_TRUE(Tick(driver));
        }
        const std::vector<std::pair<int, HOOKPROC>> vecBoth{KEYBOARD_HOOK, MOUSE_HOOK};
        EXPECT_EQ(vecBoth, Installed(nHooksFrom)) << "the lost hooks were not installed anew";
    });
}

// The rest screen's hook is taken away during a rest: keys, pressed through the X server as a
// keyboard would, reach the desktop until the next tick installs the hook anew. Shift, held
// down then, counts as held, also for the hooks that later ticks install (one after a key, one
// after no input at all): its release goes on, and nothing stays down after it. Later keys are
// swallowed again and give no credit.
TEST_F(HookRecoveryTest, RestScreensHookComesBackAtTheNextTick) {
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(StartRest(driver));
        ASSERT_TRUE(driver.OnUiThread([] { ::UnhookWindowsHookEx(g_hRestKeyboardHook); }));
        int nProbe = m_probe.HookEvents();
        ASSERT_TRUE(XKeys("keydown Shift_L"));
        ASSERT_TRUE(PollUntil([&] { return m_probe.HookEvents() > nProbe; }))
            << "the key did not get past the program: the hook was not taken away";
        ASSERT_TRUE(PollUntil([] { return IsKeyDown(VK_LSHIFT); }));

        const size_t nHooksFrom = CWindowPlatform::HookCalls().size();
        ASSERT_TRUE(Tick(driver));
        const std::vector<CHookCall> vecCalls = InputHookCalls(nHooksFrom);
        const std::vector<std::pair<int, HOOKPROC>> vecRest{REST_HOOK};
        ASSERT_EQ(vecRest, Installed(nHooksFrom));
        EXPECT_EQ(vecCalls[0].hHook, ReadOnUi(driver, g_hRestKeyboardHook));

        ASSERT_TRUE(driver.OnUiThread([] {
            g_nActivityCredit = 0;
            g_bRestKeyReported = false;
        }));
        nProbe = m_probe.HookEvents();
        ASSERT_TRUE(XKeys("key k"));
        ASSERT_TRUE(RestHookSawAKey(driver));
        EXPECT_EQ(nProbe, m_probe.HookEvents()) << "a key got past the rest screen";
        EXPECT_EQ(0, ReadOnUi(driver, g_nActivityCredit)) << "a key gave credit during the rest";
        ASSERT_TRUE(Tick(driver));
        ASSERT_TRUE(Tick(driver));

        ASSERT_TRUE(XKeys("keyup Shift_L"));
        EXPECT_TRUE(PollUntil([&] { return m_probe.HookEvents() == nProbe + 1; }))
            << "the release of the held Shift was swallowed";
        EXPECT_TRUE(PollUntil([] { return !IsKeyDown(VK_LSHIFT); })) << "Shift stays down";
        EXPECT_EQ(3u, InputHookCalls(nHooksFrom).size());
        ASSERT_TRUE(driver.FinishRest());
    });
}

// Shift and Ctrl are held when the rest begins, and each one's release passes once: Shift let
// go, pressed again and let go during the rest passes only its first release (the second press
// and release are swallowed as any key is), and Ctrl's release after them passes too.
TEST_F(HookRecoveryTest, AKeyHeldIntoTheRestHasItsReleasePassedOnce) {
    // However the test ends, the X server lets go of both keys.
    struct CLetGo {
        ~CLetGo() {
            if (IsKeyDown(VK_LSHIFT) || IsKeyDown(VK_LCONTROL)) {
                XKeys("keyup Shift_L keyup Control_L");
                PollUntil([] { return !IsKeyDown(VK_LSHIFT) && !IsKeyDown(VK_LCONTROL); });
            }
        }
    } letGo;
    ASSERT_TRUE(XKeys("keydown Shift_L keydown Control_L"));
    ASSERT_TRUE(PollUntil([] { return IsKeyDown(VK_LSHIFT) && IsKeyDown(VK_LCONTROL); }));
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(StartRest(driver));
        const int nProbe = m_probe.HookEvents();
        ASSERT_TRUE(XKeys("keyup Shift_L keydown Shift_L keyup Shift_L keyup Control_L"));
        // Ctrl's release comes last: once it has passed, every key before it has been decided.
        EXPECT_TRUE(PollUntil([] { return !IsKeyDown(VK_LCONTROL); }))
            << "the release of the held Ctrl was swallowed";
        EXPECT_EQ(nProbe + 2, m_probe.HookEvents())
            << "not the first release of each held key alone passed";
        EXPECT_FALSE(IsKeyDown(VK_LSHIFT));
        ASSERT_TRUE(driver.FinishRest());
    });
}

// Both activity hooks are taken away during a rest and the mouse moves: the first tick installs
// only the rest screen's hook anew, as every tick of a rest does; the second, which finds the
// move still unreported, installs the activity hooks anew and the rest screen's hook after them,
// so that it is still called first: keys stay swallowed and give no credit, the mouse gives
// credit again.
TEST_F(HookRecoveryTest, ActivityHooksLostDuringARestComeBackBehindTheRestScreensHook) {
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(StartRest(driver));
        ASSERT_TRUE(driver.OnUiThread([] {
            ::UnhookWindowsHookEx(g_hKeyboardHook);
            ::UnhookWindowsHookEx(g_hMouseHook);
            // The rest screen, mapped under the pointer, gets a pointer move from the display,
            // which its thread may turn into input only during the tick (reading the keyboard's
            // state for the rest screen's hook takes the display's events): its report would
            // hide the loss for a second. The hooks are lost right after the tick.
            g_bKeyboardReported = g_bMouseReported = false;
        }));
        const size_t nHooksFrom = CWindowPlatform::HookCalls().size();
        SendMouseNudge();
        ASSERT_TRUE(Tick(driver));
        ASSERT_TRUE(Tick(driver));
        const std::vector<std::pair<int, HOOKPROC>> vecAll{REST_HOOK, KEYBOARD_HOOK, MOUSE_HOOK,
                                                           REST_HOOK};
        ASSERT_EQ(vecAll, Installed(nHooksFrom));

        ASSERT_TRUE(driver.OnUiThread([] {
            g_nActivityCredit = 0;
            g_bRestKeyReported = false;
        }));
        const int nProbe = m_probe.HookEvents();
        ASSERT_TRUE(XKeys("key k"));
        ASSERT_TRUE(RestHookSawAKey(driver));
        EXPECT_EQ(nProbe, m_probe.HookEvents()) << "a key got past the rest screen";
        EXPECT_EQ(0, ReadOnUi(driver, g_nActivityCredit)) << "a key gave credit during the rest";
        SendMouseNudge();
        EXPECT_EQ(ACTIVITY_CREDIT, ReadOnUi(driver, g_nActivityCredit));
        ASSERT_TRUE(driver.FinishRest());
    });
}

// Every hook is taken away during a rest while no one touches keyboard or mouse, so nothing tells
// of the loss: the next tick installs the rest screen's hook anew all the same, and a key pressed
// after it, through the X server, is swallowed and gives no credit.
TEST_F(HookRecoveryTest, EveryHookLostDuringARestWithoutInputTheNextTickSwallowsKeysAgain) {
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(StartRest(driver));
        int nRemoved = 0;
        ASSERT_TRUE(driver.OnUiThread([&] {
            for (const HHOOK hHook : {g_hKeyboardHook, g_hMouseHook, g_hRestKeyboardHook})
                nRemoved += ::UnhookWindowsHookEx(hHook) ? 1 : 0;
            g_nActivityCredit = 0;
            g_bRestKeyReported = false;
        }));
        ASSERT_EQ(3, nRemoved) << "the program did not hold all three hooks";

        const size_t nHooksFrom = CWindowPlatform::HookCalls().size();
        ASSERT_TRUE(Tick(driver));
        const std::vector<std::pair<int, HOOKPROC>> vecRest{REST_HOOK};
        EXPECT_EQ(vecRest, Installed(nHooksFrom));

        const int nProbe = m_probe.HookEvents();
        ASSERT_TRUE(XKeys("key k"));
        ASSERT_TRUE(RestHookSawAKey(driver)) << "no rest screen's hook after the tick";
        EXPECT_EQ(nProbe, m_probe.HookEvents()) << "a key got past the rest screen";
        EXPECT_EQ(0, ReadOnUi(driver, g_nActivityCredit)) << "a key gave credit during the rest";
        ASSERT_TRUE(driver.FinishRest());
    });
}

// The system refuses the rest screen's new hook at a tick: the hook in place stays, and keeps
// swallowing every key (one pressed through the X server reaches no later hook and gives no
// credit); the next tick installs a new one as always.
TEST_F(HookRecoveryTest, RestScreensHookRefusedAtATickTheOneInPlaceKeepsSwallowing) {
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(StartRest(driver));
        const HHOOK hRest = ReadOnUi(driver, g_hRestKeyboardHook);
        ASSERT_NE(nullptr, hRest);
        CWindowPlatform::RefuseHook(WH_KEYBOARD_LL, RestKeyboardProc, 1);
        const size_t nHooksFrom = CWindowPlatform::HookCalls().size();
        ASSERT_TRUE(Tick(driver));
        const std::vector<CHookCall> vecCalls = InputHookCalls(nHooksFrom);
        ASSERT_EQ(1u, vecCalls.size());
        ASSERT_EQ(nullptr, vecCalls[0].hHook) << "the new hook was not refused";
        EXPECT_EQ(hRest, ReadOnUi(driver, g_hRestKeyboardHook));

        ASSERT_TRUE(driver.OnUiThread([] {
            g_nActivityCredit = 0;
            g_bRestKeyReported = false;
        }));
        const int nProbe = m_probe.HookEvents();
        ASSERT_TRUE(XKeys("key k"));
        ASSERT_TRUE(RestHookSawAKey(driver)) << "no rest screen's hook after the refusal";
        EXPECT_EQ(nProbe, m_probe.HookEvents()) << "a key got past the rest screen";
        EXPECT_EQ(0, ReadOnUi(driver, g_nActivityCredit)) << "a key gave credit during the rest";

        ASSERT_TRUE(Tick(driver));
        const std::vector<CHookCall> vecAfter = InputHookCalls(nHooksFrom);
        ASSERT_EQ(2u, vecAfter.size());
        EXPECT_NE(nullptr, vecAfter[1].hHook);
        EXPECT_EQ(vecAfter[1].hHook, ReadOnUi(driver, g_hRestKeyboardHook));
        ASSERT_TRUE(driver.FinishRest());
    });
}

// Keys and mouse moves all through a rest, each reported: every tick installs the rest screen's
// hook anew, new before old, and the old one is gone afterwards; the activity hooks stay as they
// were installed.
TEST_F(HookRecoveryTest, SteadyInputDuringARestReplacesOnlyTheRestScreensHook) {
    RunMainWindow([&](CMainDriver& driver) {
        ASSERT_TRUE(StartRest(driver));
        const HHOOK hKeyboard = ReadOnUi(driver, g_hKeyboardHook);
        const HHOOK hMouse = ReadOnUi(driver, g_hMouseHook);
        const HHOOK hRestBefore = ReadOnUi(driver, g_hRestKeyboardHook);
        const size_t nHooksFrom = CWindowPlatform::HookCalls().size();
        const int nTicks = 6;
        for (int n = 0; n < nTicks; ++n) {
            GiveInput(n % 2 ? INPUT_MOUSE_MOVE : INPUT_KEY);
            ASSERT_TRUE(Tick(driver)) << "second " << n;
        }
        const std::vector<std::pair<int, HOOKPROC>> vecRests(nTicks, REST_HOOK);
        ASSERT_EQ(vecRests, Installed(nHooksFrom));
        EXPECT_EQ(hKeyboard, ReadOnUi(driver, g_hKeyboardHook));
        EXPECT_EQ(hMouse, ReadOnUi(driver, g_hMouseHook));

        std::vector<HHOOK> vecReplaced{hRestBefore};
        const std::vector<CHookCall> vecCalls = InputHookCalls(nHooksFrom);
        for (size_t i = 0; i + 1 < vecCalls.size(); ++i)
            vecReplaced.push_back(vecCalls[i].hHook);
        EXPECT_EQ(vecCalls.back().hHook, ReadOnUi(driver, g_hRestKeyboardHook));
        int nStillThere = 0;
        ASSERT_TRUE(driver.OnUiThread([&] {
            for (const HHOOK hHook : vecReplaced)
                nStillThere += ::UnhookWindowsHookEx(hHook) ? 1 : 0;
        }));
        EXPECT_EQ(0, nStillThere) << "replaced rest screen's hooks were left installed";
        ASSERT_TRUE(driver.FinishRest());
    });
}
