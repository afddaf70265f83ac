// A shell that answers late: starts the program behind a stand-in tray window, lets the
// stand-in answer every tray call only after a delay for a while, then at once again, and
// prints what the program and the desktop's input did meanwhile and afterwards.
#pragma once

int RunLateShell(const char* pszExe, int nLateSeconds, int nDelayMs);
