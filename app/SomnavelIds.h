// The main window's timers, its tray icon's id and callback message, and its own messages: the
// program's own numbers, which its tests post too, as the system, the shell and a later start
// would.
#pragma once

#include <windows.h>

constexpr UINT_PTR TIMER_TICK = 1;
constexpr UINT TIMER_TICK_MS = 1000;
constexpr UINT_PTR TIMER_BLINK = 2;
constexpr UINT TIMER_BLINK_MS = 100;

constexpr UINT WM_TRAYNOTIFY = WM_USER + 1;
constexpr UINT TRAY_ICON_ID = 1;
// Posted to itself by the main window when a rest fell due inside a menu or move/size loop.
constexpr UINT WM_REST_DUE = WM_APP + 1;
// Posted by a later start by hand to the first program's main window: show it.
constexpr UINT WM_STARTED_AGAIN = WM_APP + 2;
// The countdown notice's window class, by which the tests find the notice.
constexpr const wchar_t* NOTICE_WINDOW_CLASS = L"SomnavelCountdownNotice";
