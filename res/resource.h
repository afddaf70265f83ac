// Resource symbols. Included by the resource script and by C++ code alike, so
// it holds numeric #defines, and C++ only where the resource compiler does not look.
#pragma once

// Dialog templates.
#define IDD_MAIN_DIALOG 102
#define IDD_REST_SCREEN 103
#define IDD_PAGE_BASIC 129
#define IDD_PAGE_REST 130
#define IDD_PAGE_ABOUT 131

// Icon groups: the program icon, and the digit n as group IDI_DIGIT_0 + n.
#define IDR_MAINFRAME 128
#define IDI_DIGIT_0 137
#define IDI_DIGIT_1 138
#define IDI_DIGIT_2 139
#define IDI_DIGIT_3 140
#define IDI_DIGIT_4 141
#define IDI_DIGIT_5 142
#define IDI_DIGIT_6 143
#define IDI_DIGIT_7 144
#define IDI_DIGIT_8 145
#define IDI_DIGIT_9 146

// 146 also names the tray menu: a menu and an icon group are different resource types.
#define IDR_TRAY_MENU 146

#ifndef RC_INVOKED
// The program loads digit n's icon as group IDI_DIGIT_0 + n.
static_assert(IDI_DIGIT_9 == IDI_DIGIT_0 + 9, "the digit icon groups are numbered without a gap");
static_assert(IDI_DIGIT_0 + 9 == 146, "digit 9 is icon group 146");
#endif

#define IDS_APP_TITLE 102

// The system's own ids; winuser.h defines them already where it was included first.
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Control ids.
#define IDC_TAB 1000
#define IDC_AUTOSTART 1002
#define IDC_WELCOME 1003
#define IDC_WORK_TIME 1004
#define IDC_REST_SPIN 1005
#define IDC_REST_MINUTES 1006
#define IDC_APPLY 1007
#define IDC_COUNTDOWN 1008
#define IDC_LOCK_DIRECT 1009
#define IDC_LOCK_FORCE 1010
#define IDC_REST_ELAPSED 1011

// Tray menu commands.
#define ID_TRAY_ABOUT 32772
#define ID_TRAY_EXIT 32773
#define ID_TRAY_SHOW 32775
