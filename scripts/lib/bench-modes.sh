# The two long modes of scripts/bench, run inside its Wine session (bench/footprint drives).

# bench_day EXE CYCLES standin|shell: Somnavel through CYCLES whole work/rest cycles; its
# resources as the driver counts them, with the private dirty memory read from /proc each time.
bench_day() {
    local exe=$1 cycles=$2 tray=$3 pid driver line first="" last=""
    # The wine loader becomes the program's process, so $! is the process that runs it.
    wine "$exe" >/dev/null 2>&1 &
    pid=$!
    wine build/windows/bench/footprint.exe hide >/dev/null 2>&1
    echo "== a long day: $cycles work/rest cycles, tray calls to the $tray =="
    coproc DAY { exec wine build/windows/bench/footprint.exe day "$cycles" "$tray" 2>&1; }
    driver=$DAY_PID
    while IFS= read -r line <&"${DAY[0]}"; do
        line=${line%$'\r'}
        case $line in
        before* | after*)
            # The driver waits for this answer before it drives on.
            line="$line  private dirty $(awk '/^Private_Dirty:/ { print $2 }' \
                /proc/"$pid"/smaps_rollup) KiB"
            echo >&"${DAY[1]}"
            case $line in after*) [ -n "$first" ] || first=$line; last=$line ;; esac
            ;;
        esac
        echo "$line"
    done
    wait "$driver" || echo "the day's driver failed"
    if [ -n "$first" ] && [ "$first" != "$last" ]; then
        # The numbers of a report line, in order: cycle, seconds, handles, GDI objects (DCs,
        # regions, bitmaps), USER objects (windows, menu bars), private dirty.
        awk -v a="$first" -v b="$last" 'BEGIN {
            split(a, x, /[^0-9.]+/); split(b, y, /[^0-9.]+/)
            printf "from after cycle %s to after cycle %s: handles %+d, GDI objects %+d, " \
                "USER objects %+d, private dirty %+d KiB\n", x[2], y[2], y[4] - x[4],
                y[5] - x[5], y[9] - x[9], y[12] - x[12] }'
    fi
    wine build/windows/bench/footprint.exe end >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
}

# bench_late_shell EXE SECONDS DELAY_MS: Somnavel behind a tray that answers late for a while.
bench_late_shell() {
    local exe=$1 seconds=$2 delay=$3
    echo "== a shell that answers late: each tray call after $delay ms for $seconds s =="
    wine build/windows/bench/footprint.exe lateshell "Z:${exe//\//\\}" "$seconds" "$delay" |
        tr -d '\r'
}
