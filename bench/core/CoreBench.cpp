// What the program does once a second, measured: one tick of the countdown with its texts, and
// the tooltip text cut to the shell's field. These run all day, so they should cost next to
// nothing; the numbers show whether a change made them dearer.
#include "CountdownText.h"
#include "RestSession.h"
#include "TrayIconRule.h"
#include "WorkCountdown.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string TITLE = "Somnavel - 程序员必备软件";

// A tick with credit: the count goes down and the countdown text is made.
void BM_TickCounting(benchmark::State& state) {
    CWorkCountdown countdown;
    for (auto _ : state) {
        g_nActivityCredit = ACTIVITY_CREDIT;
        TickResult result = countdown.Tick(false);
        benchmark::DoNotOptimize(result);
        if (countdown.GetRemainSeconds() <= FINAL_COUNT_SECONDS)
            countdown.Restart();
    }
}
BENCHMARK(BM_TickCounting);

// A tick without input: the common case while the user reads or is away.
void BM_TickIdle(benchmark::State& state) {
    CWorkCountdown countdown;
    for (auto _ : state) {
        g_nActivityCredit = 0;
        TickResult result = countdown.Tick(false);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_TickIdle);

// Caption and tooltip for one tick: the title with the countdown, cut to 128 bytes.
void BM_TitleForTooltip(benchmark::State& state) {
    int nSeconds = WORK_PERIOD_SECONDS;
    for (auto _ : state) {
        std::string strTip = FitToField(ComposeTitle(TITLE, FormatCountdown(nSeconds)), 128);
        benchmark::DoNotOptimize(strTip);
        nSeconds = nSeconds > 1 ? nSeconds - 1 : WORK_PERIOD_SECONDS;
    }
}
BENCHMARK(BM_TitleForTooltip);

// One blink decision of the last 20 seconds.
void BM_ChooseBlinkIcon(benchmark::State& state) {
    int nSeconds = FINAL_COUNT_SECONDS;
    TrayIconKind eKind = TRAY_ICON_NORMAL;
    for (auto _ : state) {
        eKind = ChooseBlinkIcon(nSeconds, eKind);
        benchmark::DoNotOptimize(eKind);
        nSeconds = nSeconds > 0 ? nSeconds - 1 : FINAL_COUNT_SECONDS;
    }
}
BENCHMARK(BM_ChooseBlinkIcon);

// One second of rest: the count and its display text.
void BM_RestTick(benchmark::State& state) {
    CRestSession session;
    for (auto _ : state) {
        std::string strElapsed = session.Tick();
        benchmark::DoNotOptimize(strElapsed);
    }
}
BENCHMARK(BM_RestTick);

} // namespace

BENCHMARK_MAIN();
