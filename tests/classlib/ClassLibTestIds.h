// Resource numbers of the class library tests' own script (ClassLibTest.rc).
#pragma once

#define IDD_T_BASIC 201    // popup, not visible: an edit, a static, a button, OK and Cancel
#define IDD_T_RECORDER 202 // the same controls, of the recording window class (Recorder.h)
#define IDD_T_PARENT 203   // popup holding a page: an edit, OK (default) and Cancel
#define IDD_T_PAGE 204     // child page: two edits, OK (default) and Cancel
#define IDD_T_EXCHANGE 205 // a number box, a date and time picker and a tab control
#define IDD_T_MISSING 299  // no template has this number

#define IDR_T_MENU 301
#define ID_T_MENU_FIRST 3011
#define ID_T_MENU_SECOND 3012

#define IDS_T_CHINESE 401
#define IDS_T_MIXED 402
#define IDS_T_MISSING 499 // no string has this number

#define IDC_T_EDIT 1001
#define IDC_T_STATIC 1002
#define IDC_T_BUTTON 1003
#define IDC_T_PARENT_EDIT 1010
#define IDC_T_PAGE_EDIT1 1020
#define IDC_T_PAGE_EDIT2 1021
#define IDC_T_NUMBER 1030
#define IDC_T_PICKER 1031
#define IDC_T_TAB 1032

// The window class of IDD_T_RECORDER.
#define RECORDER_CLASS "SomnavelTestRecorder"
