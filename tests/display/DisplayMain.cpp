// The display tests run inside a virtual desktop of their own (VirtualDesktop.h).
#include "VirtualDesktop.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!InDisplayDesktop())
        return RunInDisplayDesktop();
    // Wine makes the desktop's window, and with it the virtual display and its modes, for the
    // first program that asks for it.
    ::GetDesktopWindow();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
