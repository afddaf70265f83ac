// Milliseconds on the performance counter, for the bench's timings.
#pragma once

#include <windows.h>

inline double Milliseconds(const LARGE_INTEGER& t0, const LARGE_INTEGER& t1) {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(t1.QuadPart - t0.QuadPart) * 1000.0 /
           static_cast<double>(f.QuadPart);
}

inline double MillisecondsSince(const LARGE_INTEGER& t0) {
    LARGE_INTEGER t1;
    ::QueryPerformanceCounter(&t1);
    return Milliseconds(t0, t1);
}
