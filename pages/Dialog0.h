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
    // A page lives as long as the main window: Enter and Esc inside it end nothing.
    void OnOK() override {}
    void OnCancel() override {}

    void OnBnClickedAutostart();

    DECLARE_MESSAGE_MAP()
};
