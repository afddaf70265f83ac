// Looking at the windows of another process from outside, and waiting for them.
#pragma once

#include "Wait.h"
#include "Win32Test.h"

#include <windows.h>

#include <string>
#include <vector>

// Top-level windows of one process (visible or not) whose class is pszClass, in z-order.
std::vector<HWND> FindTopLevelWindows(DWORD nProcessId, const char* pszClass);

// Direct children of hParent whose class is pszClass, in z-order.
std::vector<HWND> FindChildWindows(HWND hParent, const char* pszClass);

// The first top-level window of another process whose title starts with pszTitlePrefix,
// waited for up to nTimeoutMs; null if none came. Windows of a process that owns a shell tray
// window are passed over: the shell's tooltip windows carry the program's tooltip, which starts
// like its title. So are tool windows, such as the program's countdown notice.
HWND FindProgramWindow(const wchar_t* pszTitlePrefix, DWORD nTimeoutMs = 10000);

// Returns once the window's thread has handled the input given and the messages sent to it so
// far: low-level hooks are called through messages sent to the hooking thread, in order.
// Posted messages are not covered (a thread takes sent messages first).
void RoundTrip(HWND hWnd);

// The window's text through WM_GETTEXT: for another process's edit control only the message
// gives the current content. UTF-16, as the system holds it.
std::wstring ReadText(HWND hWnd);

// The top-level window that the point of the screen shows.
HWND TopLevelAt(POINT pt);

// The screen's pixels inside rc, row by row, as 0x00RRGGBB.
std::vector<DWORD> CaptureScreen(const RECT& rc);

// "01 02 AB": bytes as hex, for failure messages about GBK texts.
std::string HexBytes(const std::string& strBytes);
