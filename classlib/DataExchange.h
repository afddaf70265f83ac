// Dialog data exchange: binding wrappers to controls and moving values in and out of them.
#pragma once

#include "Time.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
};

// Attaches the wrapper to the dialog's control, once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// A date and time picker's value.
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
// A decimal integer in an edit box; text that does not parse leaves the value as it was.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
