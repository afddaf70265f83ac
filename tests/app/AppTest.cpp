/*
 * Puts the desktop into a known state before a test, starts the program, and links its main window
 * to the tray calls that the observer recorded. Starting succeeds only when both the window and a
 * tray record for it have come, so tests can rely on the icon's history. Later waits read the same
 * growing record list from an index on, pumping messages while they wait.
 */
#include "AppTest.h"

#include "Input.h"
#include "WindowQuery.h"

#include <cstdio>

const std::wstring TITLE = L"Somnavel - 电脑必备软件";
const std::wstring TEMPLATE_CAPTION = L"Somnavel - 程序员必备软件";

std::wstring TitleWith(const std::wstring& strCountdown) {
    return TITLE + L" \n休息时间倒计时[" + strCountdown + L"]";
}

void AppTest::SetUp() {
    if (EndLeftoverProgram())
        std::fprintf(stderr, "Ended a Somnavel.exe that an earlier test left running.\n");
    ReleaseModifiers();
    ParkPointer();
    // Counted last, once a leftover program has been ended, as the baseline for a test's own icon
    // (one more while it runs).
    m_nIconsBefore = CountTrayIcons();
}

void AppTest::TearDown() {
    m_app.End();
    EXPECT_EQ("", m_observer.LayoutError())
        << "The tray observer depends on Wine 8's private WM_COPYDATA layout of "
           "Shell_NotifyIcon, and a record did not match it.";
}

bool AppTest::Start(CAppProcess& app, const std::string& strArguments, AppStart eStart) {
    if (!app.Start(strArguments, eStart)) {
        ADD_FAILURE() << (eStart == START_SHOWN ? "Somnavel.exe did not show its main window: "
                                                : "Somnavel.exe did not start hidden: ")
                      << app.CommandLine();
        return false;
    }
    const HWND hMain = app.MainWindow();
    if (PumpUntil([this, hMain] { return !RecordsOf(hMain).empty(); }))
        return true;
    ADD_FAILURE() << "The tray observer saw no Shell_NotifyIcon call of the program. "
                  << (m_observer.LayoutError().empty()
                          ? std::string("Is this Wine 8, whose shell32 sends each call as "
                                        "WM_COPYDATA to the first Shell_TrayWnd?")
                          : "Wine's record does not match Wine 8's layout: " +
                                m_observer.LayoutError());
    return false;
}

// nFrom is an index into the records of all windows, not into the filtered result.
std::vector<TrayRecord> AppTest::RecordsOf(HWND hWnd, size_t nFrom) const {
    std::vector<TrayRecord> vecOwn;
    for (const TrayRecord& record : m_observer.RecordsFrom(nFrom))
        if (record.hWnd == hWnd)
            vecOwn.push_back(record);
    return vecOwn;
}

ULONGLONG AppTest::WaitForRecord(const CAppProcess& app,
                                 const std::function<bool(const TrayRecord&)>& fnIs) {
    // Records already present do not count. nNext moves on with each record examined, so a later
    // poll does not offer it to fnIs again.
    size_t nNext = m_observer.Count();
    ULONGLONG nTime = 0;
    PumpUntil(
        [&] {
            for (const TrayRecord& record : m_observer.RecordsFrom(nNext)) {
                ++nNext;
                if (record.hWnd == app.MainWindow() && fnIs(record)) {
                    nTime = record.nTimeMs;
                    return true;
                }
            }
            return false;
        },
        3000);
    // The tray call comes in the middle of the tick's handling; let it finish.
    if (nTime != 0 && !app.Flush())
        return 0;
    return nTime;
}

// A tick at 10000 ms gives true up to 10699, leaving about 300 ms before the next.
bool AppTest::StillQuiet(ULONGLONG nTickMs) { return ::GetTickCount64() - nTickMs < 700; }
