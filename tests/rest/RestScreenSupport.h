// What the rest screen tests share: where the controls stand, pixel counts, and the
// reminder's texts.
#pragma once

#include "RestRun.h"

#include <windows.h>

#include <string>

// The reminder of an early click, as the system holds it (UTF-16).
inline const std::wstring kReminderText = L"为了您的身体健康，请至少休息1分钟。";

// On the 800 x 600 test display: the controls' rectangles in the rest screen's client area.
struct CControlPlace {
    const char* pszClass;
    RECT rc;
};
inline const CControlPlace kControlPlaces[] = {
    {"Static", {295, 290, 345, 305}}, // the label, 50 x 15
    {"Edit", {350, 290, 430, 305}},   // the elapsed display, 80 x 15
    {"Button", {535, 290, 635, 310}}, // the continue button, 100 x 20
};

// True once every control stands where it belongs, which they do only after they have asked
// for their colours, that is after they have painted.
bool WaitForControlsInPlace(const CRestDriver& driver);

struct CPixelCount {
    int nBlack = 0;
    int nWhite = 0;
    int nOther = 0;
};
// The pixels of rc (client coordinates of hWnd), every nStep-th in both directions, as the
// window has painted them.
CPixelCount CountPixels(HWND hWnd, const RECT& rc, int nStep = 1);

// What an open message box shows: its caption, its text and its visible buttons' ids.
struct CMessageBoxView {
    std::wstring strCaption;
    std::wstring strText;
    std::string strButtons; // ids of the visible buttons, e.g. "1"
    bool bIcon = false;     // an icon shown
};
CMessageBoxView ViewMessageBox(HWND hBox);

// Clicks the continue button early and checks the reminder: owned by the rest screen, its
// texts, one OK button, no icon; then dismisses it. False if no reminder appeared.
bool ClickAndExpectReminder(CRestDriver& driver);
