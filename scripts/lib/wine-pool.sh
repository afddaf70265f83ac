# A pool of private Wine sessions side by side, each its own Xvfb, copy of a prepared prefix and
# Wine server. ctest runs the tests with -j N, and scripts/wine-run (ctest's emulator) runs each
# test program in a session of the pool that no other test holds at that moment, so that every
# test has a session to itself while N of them run at once:
#   wine_pool_start PREFIX N     (PREFIX prepared; exports SOMNAVEL_WINE_POOL)
#   ctest --preset windows -j N
#   wine_pool_stop
# Each session is a background shell that waits for the pool's stop pipe to end; the pool's
# shell holds the pipe's only writing end, so the sessions stop when it says so, and also when
# it dies.
. "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

# How many sessions side by side: SOMNAVEL_SHARDS when set, else from the machine's cores; a
# test session takes about one core (the test, the program, the Wine server and X).
wine_pool_size() {
    if [ -n "${SOMNAVEL_SHARDS:-}" ]; then
        echo "$SOMNAVEL_SHARDS"
        return
    fi
    local cores
    cores=$(nproc 2>/dev/null || echo 1)
    if ((cores <= 2)); then
        echo 1
    elif ((cores <= 4)); then
        echo $((cores - 1))
    else
        echo 4
    fi
}

# One session of the pool, run in the background: writes the environment of its session into
# SLOT.env once the session is up, then waits for the pool to stop. Its prefix copy lies beside
# the prepared prefix, so that the sessions share its compiled locales instead of each making
# them anew in the same folder.
wine_pool_session() {
    local prefix=$1 slot=$2 stop
    exec {stop}<"$WINE_POOL_DIR/stop"
    exec {WINE_POOL_FD}>&-
    wine_session_scratch "$prefix" "$prefix-pool-$$-${slot##*/}" >"$slot.log" 2>&1 </dev/null
    {
        local name
        for name in WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES LOCPATH DISPLAY; do
            printf 'export %s=%q\n' "$name" "${!name}"
        done
    } >"$slot.env.part" && mv "$slot.env.part" "$slot.env"
    read -r _ <&"$stop" || true
    wine_session_stop
}

wine_pool_start() {
    local prefix=$1 size=$2 k
    if [ ! -f "$prefix/.somnavel-ready" ]; then
        echo "wine-pool: $prefix is not prepared" >&2
        return 1
    fi
    WINE_POOL_DIR="${prefix%/*}/wine-pool-$$"
    rm -rf "$WINE_POOL_DIR"
    mkdir -p "$WINE_POOL_DIR" && mkfifo "$WINE_POOL_DIR/stop" || return 1
    exec {WINE_POOL_FD}<>"$WINE_POOL_DIR/stop"
    WINE_POOL_PIDS=()
    for ((k = 1; k <= size; k++)); do
        wine_pool_session "$prefix" "$WINE_POOL_DIR/$k" &
        WINE_POOL_PIDS+=($!)
    done
    trap wine_pool_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    # Every session up, or the pool fails.
    for ((k = 1; k <= size; k++)); do
        while [ ! -f "$WINE_POOL_DIR/$k.env" ]; do
            if ! kill -0 "${WINE_POOL_PIDS[k - 1]}" 2>/dev/null; then
                echo "wine-pool: session $k did not start:" >&2
                cat "$WINE_POOL_DIR/$k.log" >&2
                return 1
            fi
            sleep 0.1
        done
    done
    export SOMNAVEL_WINE_POOL=$WINE_POOL_DIR
}

# wine_pool_run CMD...: runs CMD (ctest) with the pool's sessions; it does not hold the stop
# pipe, nor does anything it starts.
wine_pool_run() {
    "$@" {WINE_POOL_FD}>&-
}

wine_pool_stop() {
    trap - EXIT INT TERM HUP
    [ -n "${WINE_POOL_DIR:-}" ] || return 0
    exec {WINE_POOL_FD}>&-
    local pid
    for pid in "${WINE_POOL_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$WINE_POOL_DIR"
    unset SOMNAVEL_WINE_POOL WINE_POOL_DIR
}
