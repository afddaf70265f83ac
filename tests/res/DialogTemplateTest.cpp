// The five DIALOGEX templates, parsed field by field from the built executable
// (DLGTEMPLATEEX and DLGITEMTEMPLATEEX, read by hand) and held against one table per dialog.
#include "ExeResources.h"
#include "resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

namespace {

// One control as it stands in the extended template. The fields keep the order of the bytes: help
// id first, then extended style before style, and an id of 32 bits.
struct DialogItem {
    DWORD dwHelpId, dwExStyle, dwStyle;
    short x, y, cx, cy;
    DWORD dwId;
    NameOrOrdinal cls, text;
    // The byte count of the control's creation data; ParseDialogEx steps over the bytes themselves
    // and keeps only this number.
    WORD wExtraCount;
};

// The header of the template, its optional font block and its controls. The font fields stay zero
// and empty when the style asks for no font.
struct DialogTemplate {
    WORD wDlgVer, wSignature;
    DWORD dwHelpId, dwExStyle, dwStyle;
    WORD wItems;
    short x, y, cx, cy;
    NameOrOrdinal menu, cls;
    std::wstring strTitle;
    WORD wPointSize, wWeight;
    BYTE bItalic, bCharset;
    std::wstring strTypeface;
    std::vector<DialogItem> items;
    // The position where parsing stopped and the full size of the resource; ExpectDialog takes
    // their difference to find data after the last control.
    std::size_t nParsedBytes, nResourceBytes;
};

// Reads strictly from front to back, since no field has a fixed offset after the first
// variable-length name. It judges nothing itself: the values go to ExpectDialog, and a template
// that is empty or cut short ends in std::out_of_range from the reader.
DialogTemplate ParseDialogEx(ResourceBytes bytes) {
    ResourceReader in(bytes);
    DialogTemplate d{};
    d.wDlgVer = in.Word();
    d.wSignature = in.Word();
    d.dwHelpId = in.Dword();
    d.dwExStyle = in.Dword();
    d.dwStyle = in.Dword();
    d.wItems = in.Word();
    d.x = in.Short();
    d.y = in.Short();
    d.cx = in.Short();
    d.cy = in.Short();
    d.menu = in.NameOrOrd();
    d.cls = in.NameOrOrd();
    d.strTitle = in.String();
    // The font block exists only when the style asks for it. Reading it without this test would
    // take the bytes of the first control for a point size and a typeface.
    if (d.dwStyle & (DS_SETFONT | DS_SHELLFONT)) {
        d.wPointSize = in.Word();
        d.wWeight = in.Word();
        d.bItalic = in.Byte();
        d.bCharset = in.Byte();
        d.strTypeface = in.String();
    }
    // The number of controls comes from the header, so a wrong count shows up as a read past the
    // end or as bytes left over.
    for (WORD i = 0; i < d.wItems; ++i) {
        // Each control starts on a DWORD boundary counted from the start of the resource: after a
        // string that ends at 78 the next control is at 80, while one that ends at 80 needs no
        // padding.
        in.AlignDword();
        DialogItem item{};
        item.dwHelpId = in.Dword();
        item.dwExStyle = in.Dword();
        item.dwStyle = in.Dword();
        item.x = in.Short();
        item.y = in.Short();
        item.cx = in.Short();
        item.cy = in.Short();
        item.dwId = in.Dword();
        item.cls = in.NameOrOrd();
        item.text = in.NameOrOrd();
        item.wExtraCount = in.Word();
        // The creation data must be passed over before the next alignment, or the following
        // control would be read from the middle of it.
        in.Skip(item.wExtraCount);
        d.items.push_back(item);
    }
    // Taken before any padding is skipped, so the trailing bytes can still be counted.
    d.nParsedBytes = in.Pos();
    d.nResourceBytes = bytes.n;
    return d;
}

// The predefined classes may be stored as ordinals; window class names ignore case (and
// windres stores every class name in capitals).
std::wstring ClassName(const NameOrOrdinal& cls) {
    // The index is the ordinal less 0x80, so the order is fixed: 0x80 gives BUTTON, 0x82 gives
    // STATIC, 0x85 gives COMBOBOX.
    static const wchar_t* const PREDEFINED[] = {L"BUTTON",  L"EDIT",      L"STATIC",
                                                L"LISTBOX", L"SCROLLBAR", L"COMBOBOX"};
    // An ordinal outside the six becomes a readable text, 0x86 for example L"#134", so that a
    // mismatch shows the number that was found.
    if (cls.bOrdinal)
        return cls.wOrdinal >= 0x80 && cls.wOrdinal <= 0x85 ? PREDEFINED[cls.wOrdinal - 0x80]
                                                            : L"#" + std::to_wstring(cls.wOrdinal);
    std::wstring str = cls.str;
    for (wchar_t& c : str)
        c = static_cast<wchar_t>(std::towupper(c));
    return str;
}

// Wraps an expected name as a present, non-ordinal value, so both sides of the comparison go
// through the same folding in ClassName. The pointer must not be null.
std::wstring Upper(const wchar_t* psz) { return ClassName(NameOrOrdinal{true, false, 0, psz}); }

// One expected control. There are no columns for extended style, help id and creation data,
// because ExpectItem wants zero for them in every row.
struct ItemWant {
    const wchar_t* pszClass;
    int nId;
    const wchar_t* pszText; // nullptr: the text is the ordinal wTextOrdinal
    int x, y, cx, cy;
    DWORD dwStyle;
    WORD wTextOrdinal;
};

// The expected header and its rows. The rows are compared by position, so their order is part of
// the expectation.
struct DialogWant {
    int nId;
    const wchar_t* pszCaption;
    WORD wPointSize, wWeight;
    BYTE bItalic, bCharset;
    const wchar_t* pszFont;
    int x, y, cx, cy;
    DWORD dwStyle, dwExStyle;
    std::vector<ItemWant> items;
};

// The expected templates, one row a control, in template order.
// clang-format off
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
// SS_LEFT is zero and stands here only for the reader; the value is that of WS_CHILD, WS_VISIBLE
// and WS_GROUP, 0x50020000.
constexpr DWORD LABEL = CHILD | WS_GROUP | SS_LEFT;

// The last row writes WS_CHILD instead of CHILD because that button lacks WS_VISIBLE.
// HiddenControlsAndTheDefaultButton reaches rows 0, 1 and 3 by index, so a new or moved row must
// be followed there.
const DialogWant MAIN_DIALOG{
    IDD_MAIN_DIALOG, L"Somnavel - 程序员必备软件", 9, 0, 0, DEFAULT_CHARSET, L"宋体",
    0, 0, 320, 200,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, WS_EX_APPWINDOW,
    {
        {L"Button", IDOK, L"确定(&O)", 210, 178, 50, 14, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {L"Button", IDCANCEL, L"退出程序(&C)", 263, 178, 50, 14,
         CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {L"SysTabControl32", IDC_TAB, L"Tab1", 7, 7, 306, 166, CHILD, 0},
        {L"Button", IDC_APPLY, L"应用(&A)", 156, 178, 50, 14,
         WS_CHILD | WS_DISABLED | WS_TABSTOP | BS_PUSHBUTTON, 0},
    }};

// The two literals join into one string with five line feeds, the number that the test of the
// multi-line label counts.
const wchar_t REST_LABEL[] = L"已经休息:\n\n.喝杯咖啡怎么样？\n.看看远方的高山，转转水汪汪的眼睛。"
                             L"\n.至少起来走动一下吧。\n.还有别忘了上洗手间哟。";

// DS_SETFONT and DS_FIXEDSYS together make up DS_SHELLFONT. The label must stay the third row,
// since a test below reads it as items[2].
const DialogWant REST_SCREEN{
    IDD_REST_SCREEN, L"", 9, 0, 0, ANSI_CHARSET, L"MS Shell Dlg",
    0, 0, 300, 200,
    WS_POPUP | WS_VISIBLE | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS,
    WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
    {
        {L"Button", IDOK, L"点击继续工作", 222, 100, 50, 14,
         CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_FLAT, 0},
        {L"Edit", IDC_REST_ELAPSED, L"", 132, 100, 52, 13,
         CHILD | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY, 0},
        {L"Static", IDC_STATIC, REST_LABEL, 100, 100, 122, 73, LABEL, 0},
    }};

// Like the other two pages, a WS_CHILD dialog without WS_VISIBLE, a caption or a frame.
const DialogWant PAGE_BASIC{
    IDD_PAGE_BASIC, L"", 9, 0, 0, ANSI_CHARSET, L"新宋体",
    0, 0, 307, 153, WS_CHILD | DS_SETFONT, 0,
    {
        {L"Button", IDC_AUTOSTART, L"随系统启动", 7, 7, 56, 10,
         CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {L"Button", IDC_WELCOME, L"启动时显示欢迎界面(未开发)", 7, 24, 120, 10,
         CHILD | WS_DISABLED | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {L"Static", IDC_STATIC, L"v0.3新功能：不动键盘不动鼠标不计时", 79, 134, 189, 12, LABEL, 0},
    }};

// Several rows share IDC_STATIC, so a control can't be found by its id alone; only its place in
// the list tells the rows apart. The spin control has no UDS_AUTOBUDDY, so the template by itself
// ties it to no edit control.
const DialogWant PAGE_REST{
    IDD_PAGE_REST, L"", 9, 0, 0, ANSI_CHARSET, L"新宋体",
    0, 0, 307, 153, WS_CHILD | DS_SETFONT, 0,
    {
        {L"SysDateTimePick32", IDC_WORK_TIME, L"DateTimePicker1", 77, 23, 56, 15,
         CHILD | WS_TABSTOP | DTS_TIMEFORMAT | DTS_RIGHTALIGN, 0},
        {L"Static", IDC_STATIC, L"单位工作时间:", 22, 26, 54, 8, LABEL, 0},
        {L"Button", IDC_STATIC, L"记时选项", 7, 7, 283, 55, CHILD | BS_GROUPBOX, 0},
        {L"Button", IDC_STATIC, L"任务选项", 7, 71, 283, 53, CHILD | BS_GROUPBOX, 0},
        {L"msctls_updown32", IDC_REST_SPIN, L"Spin1", 89, 41, 11, 13,
         CHILD | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0},
        {L"Edit", IDC_REST_MINUTES, L"", 77, 41, 24, 14,
         CHILD | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY |
             ES_NUMBER,
         0},
        {L"Static", IDC_STATIC, L"休息时间:", 38, 44, 37, 8, LABEL, 0},
        {L"Static", IDC_STATIC, L"(分钟)(开发中，暂时强制1分钟)", 101, 44, 117, 8, LABEL, 0},
        {L"Static", IDC_STATIC, L"导计时:", 162, 27, 29, 8, LABEL, 0},
        {L"Edit", IDC_COUNTDOWN, L"", 193, 28, 39, 12,
         CHILD | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL | ES_READONLY, 0},
        {L"Button", IDC_LOCK_DIRECT, L"直接锁定(Windows自带锁定计算机功能，暂时无效)", 18, 97,
         196, 10, CHILD | WS_DISABLED | WS_GROUP | BS_AUTORADIOBUTTON, 0},
        {L"Button", IDC_LOCK_FORCE, L"休息时强制锁定计算机", 18, 84, 96, 10,
         CHILD | WS_GROUP | BS_AUTORADIOBUTTON, 0},
    }};

// The fourth row has a null text and takes its last column, IDR_MAINFRAME, as the expected
// ordinal; the picture test reads that row as items[3].
const DialogWant PAGE_ABOUT{
    IDD_PAGE_ABOUT, L"", 9, 0, 0, ANSI_CHARSET, L"新宋体",
    0, 0, 307, 153, WS_CHILD | DS_SETFONT, 0,
    {
        {L"Static", IDC_STATIC, L"V0.3 Beta", 33, 7, 37, 8, LABEL, 0},
        {L"Static", IDC_STATIC, L"2011-05-06", 33, 19, 41, 8, LABEL, 0},
        {L"Static", IDC_STATIC, L"作者:佚名", 78, 19, 37, 8, LABEL, 0},
        {L"Static", IDC_STATIC, nullptr, 7, 7, 20, 20, CHILD | SS_ICON, IDR_MAINFRAME},
        {L"Static", IDC_STATIC, L"2011-05-06 v0.3Beta\n2011-04-21 v0.2Beta\n2009-09-30 v0.1Beta",
         31, 55, 165, 43, LABEL, 0},
        {L"Static", IDC_STATIC, L"somnavel.example", 33, 30, 73, 8, LABEL, 0},
    }};

// clang-format on

DialogTemplate LoadDialog(int nId) {
    // A missing dialog is recorded here without leaving the function, as a fatal assertion can't
    // be used where a value is returned. The empty bytes then make the parser throw, which ends
    // the test.
    const ResourceBytes bytes = FindResourceBytes(5 /* RT_DIALOG */, nId, LANG_ZH_CN);
    EXPECT_NE(nullptr, bytes.p) << "no dialog " << nId << " in language 2052";
    return ParseDialogEx(bytes);
}

// A fatal assertion leaves only this function, so ExpectDialog still goes on to the next control.
void ExpectItem(const ItemWant& want, const DialogItem& item) {
    EXPECT_EQ(Upper(want.pszClass), ClassName(item.cls));
    // The cast turns a negative id into the 32-bit form of the template: -1 becomes 0xFFFFFFFF.
    EXPECT_EQ(static_cast<DWORD>(want.nId), item.dwId);
    // An empty text is stored as a single zero word, which the reader reports as not present. Only
    // a row that expects L"" may accept that; its comparison below then holds with an empty
    // string.
    ASSERT_TRUE(item.text.bPresent || (want.pszText != nullptr && *want.pszText == 0));
    if (want.pszText == nullptr) {
        EXPECT_TRUE(item.text.bOrdinal) << "the text is an ordinal";
        EXPECT_EQ(want.wTextOrdinal, item.text.wOrdinal);
    } else {
        EXPECT_FALSE(item.text.bOrdinal);
        EXPECT_EQ(std::wstring(want.pszText), item.text.str);
    }
    EXPECT_EQ(want.x, item.x);
    EXPECT_EQ(want.y, item.y);
    EXPECT_EQ(want.cx, item.cx);
    EXPECT_EQ(want.cy, item.cy);
    EXPECT_EQ(want.dwStyle, item.dwStyle)
        << std::hex << "expected 0x" << want.dwStyle << ", found 0x" << item.dwStyle;
    EXPECT_EQ(0u, item.dwExStyle);
    EXPECT_EQ(0u, item.dwHelpId);
    EXPECT_EQ(0u, item.wExtraCount) << "no creation data";
}

void ExpectDialog(const DialogWant& want) {
    const DialogTemplate d = LoadDialog(want.nId);
    // Version 1 with signature 0xFFFF marks the extended layout; with other values the remaining
    // fields were read at the wrong places.
    EXPECT_EQ(1u, d.wDlgVer);
    EXPECT_EQ(0xFFFFu, d.wSignature) << "an extended template";
    EXPECT_EQ(0u, d.dwHelpId);
    EXPECT_EQ(want.dwStyle, d.dwStyle)
        << std::hex << "expected 0x" << want.dwStyle << ", found 0x" << d.dwStyle;
    EXPECT_EQ(want.dwExStyle, d.dwExStyle);
    EXPECT_EQ(want.x, d.x);
    EXPECT_EQ(want.y, d.y);
    EXPECT_EQ(want.cx, d.cx);
    EXPECT_EQ(want.cy, d.cy);
    EXPECT_FALSE(d.menu.bPresent) << "no menu";
    EXPECT_FALSE(d.cls.bPresent) << "no window class of its own";
    EXPECT_EQ(std::wstring(want.pszCaption), d.strTitle);
    EXPECT_EQ(want.wPointSize, d.wPointSize);
    EXPECT_EQ(want.wWeight, d.wWeight);
    EXPECT_EQ(want.bItalic, d.bItalic);
    EXPECT_EQ(want.bCharset, d.bCharset);
    EXPECT_EQ(std::wstring(want.pszFont), d.strTypeface);
    // Fatal, because the loop indexes d.items by the expected count; the parser pushes one item
    // for each of wItems.
    ASSERT_EQ(want.items.size(), d.wItems);
    for (std::size_t i = 0; i < want.items.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1) + " (id " +
                     std::to_string(want.items[i].nId) + ")");
        ExpectItem(want.items[i], d.items[i]);
    }
    EXPECT_LE(d.nParsedBytes, d.nResourceBytes);
    // Up to three bytes may follow as DWORD padding. The difference is unsigned, so the check
    // above names the case in which it would wrap to a huge number.
    EXPECT_LT(d.nResourceBytes - d.nParsedBytes, 4u) << "nothing after the last control";
}

TEST(DialogTemplateTest, MainDialog) { ExpectDialog(MAIN_DIALOG); }

TEST(DialogTemplateTest, RestScreen) { ExpectDialog(REST_SCREEN); }

TEST(DialogTemplateTest, BasicSettingsPage) { ExpectDialog(PAGE_BASIC); }

TEST(DialogTemplateTest, RestSettingsPage) { ExpectDialog(PAGE_REST); }

TEST(DialogTemplateTest, AboutPage) { ExpectDialog(PAGE_ABOUT); }

// The edge cases that a resource compiler most easily gets wrong, named on their own.
TEST(DialogTemplateTest, RestScreenHasNoCaptionBarAndAMultiLineLabel) {
    const DialogTemplate d = LoadDialog(IDD_REST_SCREEN);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; zero means that neither is set.
    EXPECT_EQ(0u, d.dwStyle & WS_CAPTION);
    EXPECT_TRUE(d.strTitle.empty());
    ASSERT_EQ(3u, d.items.size());
    const std::wstring& strLabel = d.items[2].text.str;
    EXPECT_EQ(5, std::count(strLabel.begin(), strLabel.end(), L'\n'));
    EXPECT_EQ(std::wstring::npos, strLabel.find(L'\\')) << "a real line break, not \\n";
}

TEST(DialogTemplateTest, HiddenControlsAndTheDefaultButton) {
    const DialogTemplate main = LoadDialog(IDD_MAIN_DIALOG);
    ASSERT_EQ(4u, main.items.size());
    // The low four bits hold the button type; the mask drops flags such as WS_TABSTOP before the
    // comparison.
    EXPECT_EQ(static_cast<DWORD>(BS_DEFPUSHBUTTON), main.items[1].dwStyle & 0xF)
        << "IDCANCEL is the default button";
    EXPECT_EQ(static_cast<DWORD>(BS_PUSHBUTTON), main.items[0].dwStyle & 0xF);
    EXPECT_EQ(0u, main.items[3].dwStyle & WS_VISIBLE) << "IDC_APPLY is never shown";
    // A child dialog without WS_VISIBLE stays hidden after its creation until code shows it.
    for (int nPage : {IDD_PAGE_BASIC, IDD_PAGE_REST, IDD_PAGE_ABOUT})
        EXPECT_EQ(0u, LoadDialog(nPage).dwStyle & WS_VISIBLE) << "page " << nPage;
}

TEST(DialogTemplateTest, AboutPagePictureNamesTheProgramIconByNumber) {
    const DialogTemplate d = LoadDialog(IDD_PAGE_ABOUT);
    ASSERT_EQ(6u, d.items.size());
    // With SS_ICON the text names an icon resource. Stored as an ordinal it is a number; stored as
    // a string it would be looked up as a name.
    EXPECT_TRUE(d.items[3].text.bOrdinal);
    EXPECT_EQ(IDR_MAINFRAME, d.items[3].text.wOrdinal);
    EXPECT_EQ(static_cast<DWORD>(SS_ICON), d.items[3].dwStyle & SS_TYPEMASK);
}

} // namespace
