// Dialog data exchange against real controls: binding once, integers in an edit box and a
// CTime in a date and time picker, both ways.
#include "CaseName.h"
#include "ClassLibTestIds.h"

#include "ClassLib.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>

namespace {

class CExchangeDlg : public CDialog {
public:
    // Bound to the control by DDX_Control; it stays null until the first exchange.
    CEdit m_editNumber;
    CDateTimeCtrl m_dtpWhen;
    int m_nNumber = 0;
    // Create already runs an exchange that sends this to the picker, so it has to be a time the
    // picker can hold.
    CTime m_timeWhen = CTime(2009, 1, 1, 1, 0, 0);

protected:
    // UpdateData(FALSE) runs this to fill the controls from the members and UpdateData(TRUE) to
    // read them back. The binding calls are repeated each time, so they must leave a control that
    // is already bound as it is.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_T_NUMBER, m_editNumber);
        DDX_Control(pDX, IDC_T_PICKER, m_dtpWhen);
        DDX_Text(pDX, IDC_T_NUMBER, m_nNumber);
        DDX_DateTimeCtrl(pDX, IDC_T_PICKER, m_timeWhen);
    }
};

std::string ItemText(HWND hDlg, int nId) {
    // Longer text would be cut to 63 characters and the terminator; the longest number here,
    // "-2147483648", takes 11.
    char sz[64] = {};
    ::GetDlgItemTextA(hDlg, nId, sz, sizeof sz);
    return sz;
}

// A procedure put over the bound control after the binding, as an up-down control does with
// its buddy edit box.
WNDPROC g_pfnUnderChained = nullptr;

LRESULT CALLBACK ChainedProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Passing on to the procedure found underneath, not to a default one, keeps the binding
    // working below this layer.
    return ::CallWindowProcW(g_pfnUnderChained, hWnd, nMsg, wParam, lParam);
}

TEST(DataExchangeTest, ControlIsBoundOnceAcrossExchanges) {
    CExchangeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_EXCHANGE)); // the first exchange runs in OnInitDialog
    HWND hEdit = ::GetDlgItem(dlg.m_hWnd, IDC_T_NUMBER);
    ASSERT_EQ(dlg.m_editNumber.m_hWnd, hEdit);
    // This has to come after Create, so that it lies over the binding's procedure. If an exchange
    // then subclassed the control again, the window procedure would no longer be ChainedProc.
    g_pfnUnderChained = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChainedProc)));

    dlg.UpdateData(FALSE);
    dlg.UpdateData(TRUE);

    EXPECT_EQ(dlg.m_editNumber.m_hWnd, hEdit);
    EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), &dlg.m_editNumber);
    EXPECT_EQ(::GetWindowLongPtrW(hEdit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ChainedProc))
        << "a second binding undid what came over the first";
    ::SetWindowLongPtrW(hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnUnderChained));
    // One layer of subclassing: unbinding gives the control its class's own procedure back.
    dlg.m_editNumber.UnsubclassWindow();
    EXPECT_EQ(::GetWindowLongPtrW(hEdit, GWLP_WNDPROC), ::GetClassLongPtrW(hEdit, GCLP_WNDPROC));
}

class TextRoundTripTest : public testing::TestWithParam<int> {};

TEST_P(TextRoundTripTest, IntegerGoesOutAsDecimalAndComesBack) {
    const int nValue = GetParam();
    CExchangeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_EXCHANGE));
    dlg.m_nNumber = nValue;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(ItemText(dlg.m_hWnd, IDC_T_NUMBER), std::to_string(nValue));

    // A value that is not among the parameters: if the exchange back did nothing, the member would
    // stay 12345 and the test would fail.
    dlg.m_nNumber = 12345;
    dlg.UpdateData(TRUE);
    EXPECT_EQ(dlg.m_nNumber, nValue);
}

// INT_MIN and INT_MAX are the ends of the range, where a sign or overflow mistake in either
// direction would show.
INSTANTIATE_TEST_SUITE_P(Values, TextRoundTripTest, testing::Values(0, 42, -17, INT_MAX, INT_MIN));

struct TextCase {
    const char* pszName;
    const char* pszText;
    int nExpected; // the value before the exchange is 31
};

class TextParseTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextParseTest, TextIsReadAsADecimalNumber) {
    const TextCase& c = GetParam();
    CExchangeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_EXCHANGE));
    // Text that cannot be read must leave this 31 alone. For "010" the possible outcomes stay
    // apart: 10 if read as decimal, 8 if as octal, 31 if not read.
    dlg.m_nNumber = 31;
    ::SetDlgItemTextA(dlg.m_hWnd, IDC_T_NUMBER, c.pszText);
    dlg.UpdateData(TRUE);
    EXPECT_EQ(dlg.m_nNumber, c.nExpected);
}

const TextCase g_textCases[] = {
    {"LeadingZeroIsNotOctal", "010", 10},
    {"NotANumberLeavesTheValue", "abc", 31},
    {"EmptyLeavesTheValue", "", 31},
};

INSTANTIATE_TEST_SUITE_P(Texts, TextParseTest, testing::ValuesIn(g_textCases), CaseName());

struct PickerCase {
    SYSTEMTIME stLoad; // member to picker
    SYSTEMTIME stSave; // picker to member
};

// The day of the week and the milliseconds stay zero; the round trip compares just the six fields
// set here.
SYSTEMTIME Parts(WORD wYear, WORD wMonth, WORD wDay, WORD wHour, WORD wMinute, WORD wSecond) {
    SYSTEMTIME st{};
    st.wYear = wYear;
    st.wMonth = wMonth;
    st.wDay = wDay;
    st.wHour = wHour;
    st.wMinute = wMinute;
    st.wSecond = wSecond;
    return st;
}

class PickerRoundTripTest : public testing::TestWithParam<PickerCase> {};

TEST_P(PickerRoundTripTest, TimeGoesIntoThePickerAndComesBack) {
    const PickerCase& c = GetParam();
    CExchangeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_T_EXCHANGE));
    HWND hPicker = ::GetDlgItem(dlg.m_hWnd, IDC_T_PICKER);

    dlg.m_timeWhen = CTime(c.stLoad);
    dlg.UpdateData(FALSE);
    SYSTEMTIME st{};
    // GDT_VALID says that the picker holds a time; without it the fields of st would mean nothing.
    ASSERT_EQ(::SendMessageA(hPicker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)),
              GDT_VALID);
    EXPECT_EQ(std::make_tuple(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond),
              std::make_tuple(c.stLoad.wYear, c.stLoad.wMonth, c.stLoad.wDay, c.stLoad.wHour,
                              c.stLoad.wMinute, c.stLoad.wSecond));

    // The message takes a pointer to non-const data, and the test case is const, so a copy is
    // sent.
    SYSTEMTIME stSave = c.stSave;
    ASSERT_TRUE(
        ::SendMessageA(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&stSave)));
    dlg.UpdateData(TRUE);
    // Both sides go through CTime, so the conversion from local time is the same for each and
    // cancels out.
    EXPECT_EQ(dlg.m_timeWhen.GetTime(), CTime(c.stSave).GetTime());
}

// Within each case the two times differ in all six fields, so a field that is not carried over
// shows. The year 2040 lies past January 2038, where a signed 32-bit count of seconds since 1970
// ends.
INSTANTIATE_TEST_SUITE_P(
    Times, PickerRoundTripTest,
    testing::Values(PickerCase{Parts(2009, 1, 1, 1, 0, 0), Parts(2031, 7, 4, 13, 45, 30)},
                    PickerCase{Parts(1999, 12, 31, 23, 59, 59), Parts(2040, 2, 29, 0, 0, 1)}));

} // namespace
