// Driving modal runs: the test's thread sits in CDialog::DoModal while a driver thread acts on
// its windows, reads their state on the window thread and ends the run.
#pragma once

#include "ClassLib.h"
#include "Wait.h"

#include <functional>

// Runs fn on the window thread (through a message sent to a window of that thread, which any
// message loop there serves) and returns its result. Called on the window thread, runs fn.
LRESULT OnUi(const std::function<LRESULT()>& fn);

// Runs dlg.DoModal() on this thread and drive() on a driver thread. A run that is still open
// 5 s after drive() has returned fails the test and is ended by destroying the thread's dialogs.
INT_PTR RunModal(CDialog& dlg, const std::function<void()>& drive);

// The window of a dialog object, read on the window thread; null until it exists.
HWND DialogWindow(const CWnd& wnd);

// Waits until the window exists and is visible; returns it, or null.
HWND WaitForShownWindow(const CWnd& wnd);
