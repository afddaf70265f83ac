#include "LongDay.h"

#include "Input.h"
#include "ProcessResources.h"
#include "RestDrive.h"
#include "Stopwatch.h"
#include "TrayObserver.h"

#include <cstdio>
#include <memory>

namespace {

double Seconds(const LARGE_INTEGER& t0) { return MillisecondsSince(t0) / 1000.0; }

// After a rest the countdown still shows the last second of the period before, until the first
// tick of the new one; a program just started shows none. One tick with input, until the
// countdown shows the new period.
bool StartPeriod(const CAppWindows& app) {
    for (int nTry = 0; nTry < 50; ++nTry) {
        if (RemainingSeconds(app) > FINAL_COUNT_SECONDS)
            return true;
        SendMouseNudge(nTry % 2 == 0 ? 1 : -1);
        app.PostTick();
        if (!app.Flush())
            return false;
    }
    return RemainingSeconds(app) > FINAL_COUNT_SECONDS;
}

// Posted ticks to the end of the period: with input down to the last seconds, then without.
HWND DriveToRest(const CAppWindows& app) {
    if (DriveToFinalSeconds(app, FINAL_COUNT_SECONDS) < 0)
        return nullptr;
    PostTicksToTheRest(app);
    return WaitForRestScreen(app, 10000);
}

// Prints what the program holds, then waits for a line on the input: scripts/bench reads the
// process's memory in between.
void Report(const char* pszWhen, const ProcessResources& r, double nSeconds) {
    std::printf("%-22s %6.1f s  handles %3ld  GDI objects %3ld (DCs %ld, regions %ld, bitmaps "
                "%ld)  USER objects %3ld (windows %ld, menu bars %ld)\n",
                pszWhen, nSeconds, r.nHandles, r.nGdiObjects, r.nGdiDcs, r.nGdiRegions,
                r.nGdiBitmaps, r.nWindows + r.nMenus, r.nWindows, r.nMenus);
    std::fflush(stdout);
    char szLine[16];
    std::fgets(szLine, sizeof szLine, stdin);
}

} // namespace

int RunLongDay(const CAppWindows& app, int nCycles, bool bStandIn) {
    // Each tick's tooltip through Wine's tray costs the shell a few milliseconds: a stand-in
    // that takes every tray call and answers at once leaves only the program's side of it.
    std::unique_ptr<CTrayObserver> pShell;
    if (bStandIn) {
        pShell = std::make_unique<CTrayObserver>();
        pShell->AnswerCalls([](const TrayRecord&) { return true; });
    }
    const DWORD nProcessId = app.ProcessId();
    ParkPointer();
    LARGE_INTEGER tStart;
    ::QueryPerformanceCounter(&tStart);
    if (!StartPeriod(app)) {
        std::fprintf(stderr, "footprint: the countdown did not start\n");
        return 1;
    }
    Report("before the first rest", ReadProcessResources(nProcessId), 0);
    double nDriveSeconds = 0, nRestSeconds = 0;
    for (int nCycle = 1; nCycle <= nCycles; ++nCycle) {
        LARGE_INTEGER tCycle;
        ::QueryPerformanceCounter(&tCycle);
        const HWND hRest = DriveToRest(app);
        nDriveSeconds += Seconds(tCycle);
        ::QueryPerformanceCounter(&tCycle);
        if (!hRest) {
            std::fprintf(stderr, "footprint: cycle %d: no rest screen came\n", nCycle);
            return 1;
        }
        const bool bEnded = EndTheRestWithAClick(app, hRest);
        nRestSeconds += Seconds(tCycle);
        if (!bEnded) {
            std::fprintf(stderr, "footprint: cycle %d: the click did not end the rest\n", nCycle);
            return 1;
        }
        // Each measurement at the same point: the next period has counted its first tick.
        if (!StartPeriod(app)) {
            std::fprintf(stderr, "footprint: cycle %d: the next period did not start\n", nCycle);
            return 1;
        }
        if (nCycle == 1 || nCycle % 5 == 0 || nCycle == nCycles) {
            char szWhen[32];
            std::snprintf(szWhen, sizeof szWhen, "after cycle %d", nCycle);
            Report(szWhen, ReadProcessResources(nProcessId), Seconds(tStart));
        }
    }
    std::printf("driving %d periods took %.1f s, ending %d rests %.1f s\n", nCycles, nDriveSeconds,
                nCycles, nRestSeconds);
    return 0;
}
