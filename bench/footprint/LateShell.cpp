#include "LateShell.h"

#include "AppProcess.h"
#include "Countdown.h"
#include "Input.h"
#include "Stopwatch.h"
#include "TrayObserver.h"
#include "Win32Test.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int BEFORE_SECONDS = 5;
constexpr int AFTER_SECONDS = 20;
// A key for the bench's own window (Q).
constexpr WORD PROBE_KEY = 'Q';

enum Phase { PHASE_BEFORE, PHASE_LATE, PHASE_AFTER };
const char* const kPhaseNames[] = {"before", "late", "after"};

// The clock of the stand-in tray's records.
double Now() { return static_cast<double>(::GetTickCount64()); }

double Received(const TrayRecord& call) { return static_cast<double>(call.nTimeMs); }
double Answered(const TrayRecord& call) { return static_cast<double>(call.nAnsweredMs); }

// One second of the measurement: a key pressed and let go, and the program's caption.
struct Sample {
    Phase ePhase;
    double msAt;        // on the stand-in tray's clock
    int nCaption;       // seconds left, read after the key
    double msCall[2];   // SendInput of the press and of the release, time around the call
    double msArrive[2]; // from the call until the probe window had the key; -1: never came
};

// A small window of the bench in the foreground: keys given with SendInput reach it only after
// every low-level keyboard hook of the desktop has returned or timed out.
class CProbeWindow {
public:
    CProbeWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "SomnavelBenchProbe";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "probe", WS_POPUP | WS_VISIBLE,
                                   0, 0, 40, 40, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~CProbeWindow() { ::DestroyWindow(m_hWnd); }
    CProbeWindow(const CProbeWindow&) = delete;
    CProbeWindow& operator=(const CProbeWindow&) = delete;

    // Gives one key event; returns the time around SendInput and, in msArrive, the time until
    // the event reached this window (-1 if it did not within 5 s).
    double Key(bool bUp, double& msArrive) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = PROBE_KEY;
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(PROBE_KEY, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        // Wine hands the foreground on after the program's window was hidden, at a moment of
        // its own: take it back before each key.
        if (::GetForegroundWindow() != m_hWnd) {
            ::SetForegroundWindow(m_hWnd);
            ::SetFocus(m_hWnd);
        }
        LARGE_INTEGER t0, t1, t2;
        ::QueryPerformanceCounter(&t0);
        ::SendInput(1, &input, sizeof input);
        ::QueryPerformanceCounter(&t1);
        msArrive = -1;
        const UINT nWanted = bUp ? WM_KEYUP : WM_KEYDOWN;
        for (;;) {
            ::QueryPerformanceCounter(&t2);
            const double msWaited = Milliseconds(t0, t2);
            if (msWaited > 5000)
                break;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(5000 - msWaited),
                                        QS_ALLINPUT);
            MSG msg;
            bool bArrived = false;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == nWanted && msg.wParam == PROBE_KEY)
                    bArrived = true;
                ::DispatchMessageA(&msg);
            }
            if (bArrived) {
                ::QueryPerformanceCounter(&t2);
                msArrive = Milliseconds(t0, t2);
                break;
            }
        }
        return Milliseconds(t0, t1);
    }

    // Serves this thread's windows for a while.
    static void Pump(double ms) {
        LARGE_INTEGER t0, t;
        ::QueryPerformanceCounter(&t0);
        for (;;) {
            ::QueryPerformanceCounter(&t);
            const double msLeft = ms - Milliseconds(t0, t);
            if (msLeft <= 0)
                return;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(msLeft) + 1,
                                        QS_ALLINPUT);
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
        }
    }

private:
    HWND m_hWnd = nullptr;
};

// One sample a second until the clock reaches msUntil.
void SampleUntil(Phase ePhase, double msUntil, HWND hMain, CProbeWindow& probe,
                 std::vector<Sample>& samples) {
    while (Now() < msUntil) {
        Sample sample{};
        sample.ePhase = ePhase;
        sample.msAt = Now();
        sample.msCall[0] = probe.Key(false, sample.msArrive[0]);
        sample.msCall[1] = probe.Key(true, sample.msArrive[1]);
        sample.nCaption = CaptionSeconds(hMain);
        samples.push_back(sample);
        const double msNext = sample.msAt + 1000;
        probe.Pump(std::min(msNext, msUntil) - Now());
    }
}

struct Figures {
    int nEvents = 0;
    int nLost = 0;
    std::vector<double> vecCall, vecArrive;
};

Figures Collect(const std::vector<Sample>& samples, Phase ePhase) {
    Figures f;
    for (const Sample& s : samples) {
        if (s.ePhase != ePhase)
            continue;
        for (int i = 0; i < 2; ++i) {
            ++f.nEvents;
            f.vecCall.push_back(s.msCall[i]);
            if (s.msArrive[i] < 0)
                ++f.nLost;
            else
                f.vecArrive.push_back(s.msArrive[i]);
        }
    }
    std::sort(f.vecCall.begin(), f.vecCall.end());
    std::sort(f.vecArrive.begin(), f.vecArrive.end());
    return f;
}

std::string Spread(const std::vector<double>& v) {
    if (v.empty())
        return "-";
    char sz[64];
    std::snprintf(sz, sizeof sz, "median %6.1f  max %6.1f", v[v.size() / 2], v.back());
    return sz;
}

const char* NimName(DWORD nMessage) {
    switch (nMessage) {
    case NIM_ADD:
        return "add";
    case NIM_MODIFY:
        return "modify";
    case NIM_DELETE:
        return "delete";
    default:
        return "other";
    }
}

// What the measurement shows when a hook's thread does not take messages: a low-level keyboard
// hook on a thread of the bench that waits without taking any for 4 s (Wine skips the hooks of
// a thread that has taken no message for 5 s), one key pressed meanwhile. Returns the time
// around its SendInput.
double KeyPastStalledHook(CProbeWindow& probe) {
    HANDLE hHooked = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread stalled([hHooked] {
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); // the thread's message queue
        const HHOOK hHook = ::SetWindowsHookExA(
            WH_KEYBOARD_LL,
            [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
                return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
            },
            ::GetModuleHandleA(nullptr), 0);
        ::SetEvent(hHooked);
        ::Sleep(4000);
        ::UnhookWindowsHookEx(hHook);
    });
    ::WaitForSingleObject(hHooked, INFINITE);
    double msArrive = 0;
    const double msPress = probe.Key(false, msArrive);
    stalled.join();
    probe.Key(true, msArrive);
    ::CloseHandle(hHooked);
    return msPress;
}

} // namespace

int RunLateShell(const char* pszExe, int nLateSeconds, int nDelayMs) {
    CTrayObserver shell;
    if (!shell.IsUp()) {
        std::fprintf(stderr, "footprint: the stand-in tray window could not be made\n");
        return 1;
    }
    ParkPointer();
    CProbeWindow probe;
    const double msStalled = KeyPastStalledHook(probe);
    CAppProcess app;
    if (!app.StartCommand(L"\"" + WideAscii(pszExe) + L"\"", L"") || !app.HideByOk()) {
        std::fprintf(stderr, "footprint: %s did not show its window, or it did not hide\n", pszExe);
        return 1;
    }
    const HWND hMain = app.MainWindow();
    // Past the start: the program is counting with input once a second.
    std::vector<Sample> samples;
    SampleUntil(PHASE_BEFORE, Now() + 2000, hMain, probe, samples);
    samples.clear();
    const int nIconsBefore = CountTrayIcons();

    const double msBefore = Now();
    SampleUntil(PHASE_BEFORE, msBefore + BEFORE_SECONDS * 1000.0, hMain, probe, samples);
    const double msLate = Now();
    shell.AnswerLate(static_cast<DWORD>(nDelayMs), static_cast<DWORD>(nLateSeconds) * 1000);
    const double msLateEnd = msLate + nLateSeconds * 1000.0;
    SampleUntil(PHASE_LATE, msLateEnd, hMain, probe, samples);
    SampleUntil(PHASE_AFTER, msLateEnd + AFTER_SECONDS * 1000.0, hMain, probe, samples);
    const int nIconsAfter = CountTrayIcons();
    const std::vector<TrayRecord> calls = shell.RecordsFrom();
    app.End();

    std::printf("the stand-in tray window answers every call after %d ms for %d s, then at "
                "once;\nthe bench presses and lets go of a key once a second throughout\n",
                nDelayMs, nLateSeconds);
    std::printf("timeline (s from the start of the late phase; caption = seconds left; "
                "key press/release: time around SendInput / until it reached a window, ms):\n");
    // The rows around the late phase; the summary covers them all.
    auto shown = [&](double msAt) { return msAt >= msLate - 2000 && msAt < msLateEnd + 5000; };
    for (const Sample& s : samples)
        if (shown(s.msAt))
            std::printf("  %-6s %+6.1f  caption %4d  press %7.1f / %7.1f  release %7.1f / %7.1f\n",
                        kPhaseNames[s.ePhase], (s.msAt - msLate) / 1000, s.nCaption, s.msCall[0],
                        s.msArrive[0], s.msCall[1], s.msArrive[1]);

    std::printf("tray calls received (time of arrival, answer, tooltip's seconds):\n");
    for (const TrayRecord& c : calls)
        if (shown(Received(c)))
            std::printf("  %-6s at %+6.1f s  answered %+6.1f s  result %ld  %d\n",
                        NimName(c.nMessage), (Received(c) - msLate) / 1000,
                        (Answered(c) - msLate) / 1000, static_cast<long>(c.bAnswer),
                        ClockSeconds(c.strTip));

    // Each tick of the program makes one tray call (its tooltip): calls are ticks handled.
    auto countCalls = [&](double msFrom, double msTo) {
        int n = 0;
        for (const TrayRecord& c : calls)
            n += Received(c) >= msFrom && Received(c) < msTo;
        return n;
    };
    auto captionAt = [&](Phase ePhase, bool bLast) {
        int n = -1;
        for (const Sample& s : samples)
            if (s.ePhase == ePhase && (bLast || n < 0))
                n = s.nCaption;
        return n;
    };
    double msLastLateAnswer = msLate;
    for (const TrayRecord& c : calls)
        if (Received(c) >= msLate && Received(c) < msLateEnd)
            msLastLateAnswer = std::max(msLastLateAnswer, Answered(c));
    // Counting again: from the first sample after the late phase from which on the caption
    // went down at every sample.
    double msCountingAgain = -1;
    int nPrev = captionAt(PHASE_LATE, true);
    for (const Sample& s : samples) {
        if (s.ePhase != PHASE_AFTER)
            continue;
        if (s.nCaption >= 0 && nPrev >= 0 && s.nCaption < nPrev) {
            if (msCountingAgain < 0)
                msCountingAgain = s.msAt;
        } else {
            msCountingAgain = -1;
        }
        nPrev = s.nCaption;
    }

    std::printf("summary:\n");
    std::printf("  ticks handled (tray calls): %d in the %d s before, %d in the %d s late "
                "phase, %d in the %d s after\n",
                countCalls(msBefore, msLate), BEFORE_SECONDS, countCalls(msLate, msLateEnd),
                nLateSeconds, countCalls(msLateEnd, msLateEnd + AFTER_SECONDS * 1000.0),
                AFTER_SECONDS);
    // A tick above the last 20 seconds counts only with credit, which only the hooks give (three
    // ticks' worth per input): ticks that counted beyond three show the hooks were called.
    int nLateTicks = 0, nLateCounted = 0, nPrevTip = -1;
    for (const TrayRecord& c : calls) {
        const int nTip = ClockSeconds(c.strTip);
        if (Received(c) >= msLate && Received(c) < msLateEnd && c.nMessage == NIM_MODIFY) {
            ++nLateTicks;
            nLateCounted += nPrevTip >= 0 && nTip >= 0 && nTip < nPrevTip;
        }
        if (nTip >= 0)
            nPrevTip = nTip;
    }
    std::printf("  ticks that counted in the late phase: %d of %d (input only the hooks saw "
                "gives the credit, three ticks' worth)\n",
                nLateCounted, nLateTicks);
    std::printf("  caption's seconds left: %d at the start of the late phase, %d at its end, "
                "%d at the end\n",
                captionAt(PHASE_BEFORE, true), captionAt(PHASE_LATE, true),
                captionAt(PHASE_AFTER, true));
    for (Phase ePhase : {PHASE_BEFORE, PHASE_LATE, PHASE_AFTER}) {
        const Figures f = Collect(samples, ePhase);
        std::printf("  key events %-6s %3d: SendInput %s ms; to a window %s ms; %d never came\n",
                    kPhaseNames[ePhase], f.nEvents, Spread(f.vecCall).c_str(),
                    Spread(f.vecArrive).c_str(), f.nLost);
    }
    std::printf("  (for comparison: a key past a hook whose thread takes no messages: "
                "SendInput %.1f ms)\n",
                msStalled);
    std::printf("  last late answer %.1f s after the late phase ended\n",
                (msLastLateAnswer - msLateEnd) / 1000);
    if (msCountingAgain >= 0)
        std::printf("  counting every second again from %.1f s after the late phase ended\n",
                    (msCountingAgain - msLateEnd) / 1000);
    else
        std::printf("  not counting every second at the end\n");
    std::printf("  icons in the notification area: %d before the late phase, %d at the end\n",
                nIconsBefore, nIconsAfter);
    return 0;
}
