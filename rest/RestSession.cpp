#include "RestSession.h"

#include <cstdio>

std::string FormatElapsed(int nSeconds) {
    char sz[40];
    std::snprintf(sz, sizeof sz, "%02d时%02d分%02d秒", nSeconds / 3600, nSeconds % 3600 / 60,
                  nSeconds % 60);
    return sz;
}
