// What a process holds, counted under Wine, where GetProcessHandleCount and GetGuiResources read
// 0 for any process but the caller's, and GetGuiResources 0 for the caller's own too (Wine 8).
#pragma once

#include <windows.h>

struct ProcessResources {
    // Open kernel handles, as the system's handle list (SystemHandleInformation) has them.
    long nHandles = -1;
    // Live entries of the process's GDI handle table, stock objects left out.
    long nGdiObjects = -1;
    // Of these: device contexts, regions, bitmaps and drawing surfaces (icons are made of
    // bitmaps; Wine keeps a cache of device contexts for drawing in windows, each with a region
    // and a drawing surface of its own).
    long nGdiDcs = -1;
    long nGdiRegions = -1;
    long nGdiBitmaps = -1;
    long nGdiSurfaces = -1;
    // The USER objects visible from outside: every window of the process (top-level, hidden,
    // message-only and all their descendants) and the menu bars attached to its windows.
    // Hooks, icons, cursors and menus attached to no window are not seen.
    long nWindows = -1;
    long nMenus = -1;
};

ProcessResources ReadProcessResources(DWORD nProcessId);

// Checks that each count moves by exactly what this process creates and frees: prints what it
// saw and returns false if a count did not follow.
bool CheckResourceCounts();
