// A Wine virtual desktop of the tests' own, whose display mode a test can change as Windows'
// changes when a laptop docks, a projector that becomes the primary display is plugged in or a
// remote session comes back at another size. (The X server of a test session has one mode
// only; a virtual desktop offers the standard modes up to its own size.)
#pragma once

#include <windows.h>

// The test program runs itself again inside the desktop: every thread of it, and every
// program it starts, then belongs to the desktop from its start. Returns the exit code of that
// run (or 1 if it could not be made); standard output and error are this process's.
bool InDisplayDesktop();
int RunInDisplayDesktop();

// The largest mode the desktop offers: its own size.
constexpr int DESKTOP_CX = 800;
constexpr int DESKTOP_CY = 600;

// Sets the display mode as a full-screen change (not stored), as a docking station or a remote
// session does; true once the system's metrics show the new size. Every top-level window gets
// WM_DISPLAYCHANGE.
bool SetDisplaySize(int cx, int cy);
// Back to the desktop's own mode. A mode changed and not restored would outlive the test in the
// Wine session, whatever desktop the next test runs in.
void RestoreDisplaySize();
