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

// The window's text through WM_GETTEXT: for another process's edit control only the message
// gives the current content. UTF-16, as the system holds it.
std::wstring ReadText(HWND hWnd);

// "01 02 AB": bytes as hex, for failure messages about GBK texts.
std::string HexBytes(const std::string& strBytes);
