// The command line that the Run value holds: the program's quoted full path and the switch that
// tells a start at logon from a start by hand.
#pragma once

#include <windows.h>

#include <string>

// Passed only by the Run value: the system started the program, which then starts with its tray
// icon alone.
extern const wchar_t AUTOSTART_SWITCH[];

// The Run value's text for this program, in UTF-16 so that any folder name survives. Empty if
// the path cannot be had whole.
std::wstring AutostartCommand();

// True if one of the arguments after the program's name is the switch, in any case. Arguments
// are split as the system splits them for a program, so a quoted switch counts and a longer
// word that begins with it does not.
bool HasAutostartSwitch(LPCWSTR pszCommandLine);
