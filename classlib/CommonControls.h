// The common controls (tab, up-down, date and time picker), loaded from the system folder.
//
// The library is not among Windows' known DLLs (it comes in side-by-side versions), so an import
// of it would be looked for in the program's folder first, and resolved before the program's
// first statement could restrict the search: a comctl32.dll planted beside the program would run
// in it. It is loaded here instead, when the first dialog is made, from the system folder only.
#pragma once

#include <windows.h>

// The common controls library of the system folder, loaded; null when it cannot be. It stays
// loaded until the process ends: the window classes it registers are its own, and every control
// runs its code.
HMODULE AfxLoadCommonControls();

// Registers the window classes of the common controls named in dwClasses (ICC_ flags), as
// InitCommonControlsEx does; FALSE when the library could not be loaded or the call failed.
BOOL AfxInitCommonControls(DWORD dwClasses);
