// The rest screen's timer: the program's own number, which its tests post too, as the system
// would.
#pragma once

#include <windows.h>

constexpr UINT_PTR TIMER_REST_TICK = 1;
