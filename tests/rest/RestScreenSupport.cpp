/*
 * Reads the rest screen and its reminder through window handles, texts and pixels, and turns them
 * into plain values to compare. Layout is polled, because the controls move into place some time
 * after the window appears. The reminder check goes click, wait, view, dismiss: the view has to be
 * taken while the box is open, as its texts vanish with it.
 */
#include "RestScreenSupport.h"

#include <gtest/gtest.h>

bool WaitForControlsInPlace(const CRestDriver& driver) {
    return PollUntil([&] {
        // All places must match within one pass; a missing or misplaced control starts the table
        // again at the next poll.
        for (const CControlPlace& place : kControlPlaces) {
            HWND hCtrl = driver.Control(place.pszClass);
            const RECT rc = RectIn(hCtrl, driver.Screen());
            if (!hCtrl || !::EqualRect(&rc, &place.rc))
                return false;
        }
        return true;
    });
}

CPixelCount CountPixels(HWND hWnd, const RECT& rc, int nStep) {
    CPixelCount count;
    HDC hdc = ::GetDC(hWnd);
    // Right and bottom edges are excluded: a 10 x 10 rectangle with step 4 is read at 0, 4 and 8,
    // giving 9 pixels. A point GetPixel cannot read yields CLR_INVALID and counts as nOther.
    for (int y = rc.top; y < rc.bottom; y += nStep) {
        for (int x = rc.left; x < rc.right; x += nStep) {
            const COLORREF cr = ::GetPixel(hdc, x, y);
            if (cr == RGB(0, 0, 0))
                ++count.nBlack;
            else if (cr == RGB(255, 255, 255))
                ++count.nWhite;
            else
                ++count.nOther;
        }
    }
    ::ReleaseDC(hWnd, hdc);
    return count;
}

CMessageBoxView ViewMessageBox(HWND hBox) {
    CMessageBoxView view;
    view.strCaption = WindowTextOf(hBox);
    for (HWND hChild = ::GetWindow(hBox, GW_CHILD); hChild;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(hChild))
            continue;
        const std::string strClass = ClassNameOf(hChild);
        const LONG_PTR style = ::GetWindowLongPtrA(hChild, GWL_STYLE);
        if (_stricmp(strClass.c_str(), "Button") == 0) {
            // The comma goes between ids only: buttons 1 and 2 read "1,2", a single one "1".
            if (!view.strButtons.empty())
                view.strButtons += ",";
            view.strButtons += std::to_string(::GetDlgCtrlID(hChild));
        } else if (_stricmp(strClass.c_str(), "Static") == 0) {
            // Icon and text are both Static controls, told apart by the type bits of the style.
            if ((style & SS_TYPEMASK) == SS_ICON)
                view.bIcon = view.bIcon || ::SendMessageA(hChild, STM_GETICON, 0, 0) != 0;
            else if (!WindowTextOf(hChild).empty())
                view.strText += WindowTextOf(hChild);
        }
    }
    return view;
}

bool ClickAndExpectReminder(CRestDriver& driver) {
    driver.ClickContinue();
    HWND hBox = driver.WaitForMessageBox();
    if (!hBox) {
        ADD_FAILURE() << "no reminder appeared";
        return false;
    }
    EXPECT_EQ(::GetWindow(hBox, GW_OWNER), driver.Screen());
    const CMessageBoxView view = ViewMessageBox(hBox);
    EXPECT_EQ(view.strCaption, kReminderCaption);
    EXPECT_EQ(view.strText, kReminderText);
    EXPECT_EQ(view.strButtons, "1") << "one OK button";
    EXPECT_FALSE(view.bIcon);
    EXPECT_TRUE(driver.DismissMessageBox(hBox));
    // The box can be gone before the click's handler has returned; after this round trip it has,
    // so an unwanted end would show in the next check.
    EXPECT_TRUE(driver.Sync());
    EXPECT_FALSE(driver.HasEnded()) << "the rest screen must stay up";
    EXPECT_TRUE(::IsWindowVisible(driver.Screen()));
    return true;
}
