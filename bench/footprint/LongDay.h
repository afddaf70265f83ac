// A long day of the running program, driven fast: whole work periods in posted ticks (with
// input, so that they count), each rest ended after sixty posted rest seconds by a real click
// on its button. Prints the program's handles, GDI and USER objects before the first rest,
// after the first cycle, every fifth and the last, each time waiting for a line on the input
// so that the reader can look at the process from outside.
#pragma once

#include "AppWindows.h"

// bStandIn: tray calls go to a stand-in tray window that answers at once (see LongDay.cpp).
int RunLongDay(const CAppWindows& app, int nCycles, bool bStandIn);
