// The basic settings page: the box that says and sets whether the program starts with the
// system (AutostartEntry.h).
#pragma once

#include "ClassLib.h"

class Dialog0 : public CDialog {
public:
    explicit Dialog0(CWnd* pParent = nullptr);
    ~Dialog0() override = default;

    BOOL OnInitDialog() override;

protected:
    // A page lives as long as the main window: no OK or Cancel of its own ends it. (In the main
    // window Enter and Esc inside a page are the main window's: the pages are control parents.)
    void OnOK() override {}
    void OnCancel() override {}

    void OnBnClickedAutostart();

    DECLARE_MESSAGE_MAP()
};
