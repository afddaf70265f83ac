// The basic settings page: start with the system through the current user's Run key.
#pragma once

#include "ClassLib.h"

class Dialog0 : public CDialog {
public:
    explicit Dialog0(CWnd* pParent = nullptr);
    ~Dialog0() override = default;

    BOOL OnInitDialog() override;

protected:
    int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    void OnBnClickedAutostart();

    DECLARE_MESSAGE_MAP()
};
