// What every end-to-end test shares: a tray observer, the program's expected texts, and a
// Somnavel.exe that the test starts and that is ended when the test ends.
#pragma once

#include "AppProcess.h"
#include "TrayObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The texts the user sees, in UTF-16 as the system holds them. The application title:
extern const std::wstring TITLE;
// The caption of the main window's template, which the program replaces before it shows.
extern const std::wstring TEMPLATE_CAPTION;

// Caption and tooltip for a countdown text: the title, " \n休息时间倒计时[", the text, "]".
std::wstring TitleWith(const std::wstring& strCountdown);

class AppTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts app and waits for its tray icon to be added.
    bool Start(CAppProcess& app, const std::string& strArguments = "",
               AppStart eStart = START_SHOWN);
    bool Start() { return Start(m_app); }

    // The Shell_NotifyIcon calls made for hWnd's icon, from the observer's record nFrom on.
    std::vector<TrayRecord> RecordsOf(HWND hWnd, size_t nFrom = 0) const;
    // The same for the main window of m_app.
    std::vector<TrayRecord> Records() const { return RecordsOf(m_app.MainWindow()); }
    std::vector<TrayRecord> RecordsSince(size_t nFrom) const {
        return RecordsOf(m_app.MainWindow(), nFrom);
    }

    // Waits for the next tray record of app that passes fnIs and for the program to finish
    // handling what sent it. Returns when the record came (0: none came).
    ULONGLONG WaitForRecord(const CAppProcess& app,
                            const std::function<bool(const TrayRecord&)>& fnIs);
    // Waits for the program's own next tick and returns when it came. Only while the icon does
    // not blink and the test posts nothing: then each tray record is a tick, and the next real
    // tick is a second away.
    ULONGLONG WaitForRealTick() {
        return WaitForRecord(m_app, [](const TrayRecord&) { return true; });
    }
    // True while less than most of that second has passed since nTickMs.
    static bool StillQuiet(ULONGLONG nTickMs);

    int m_nIconsBefore = 0;
    CTrayObserver m_observer;
    CAppProcess m_app;
};
