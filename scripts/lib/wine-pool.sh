# A pool of private Wine sessions side by side: the folder POOL holds sessions POOL/1 ... POOL/N
# (scripts/lib/wine-session.sh), each its own Xvfb, copy of a prepared prefix and Wine server.
# ctest runs the tests with -j N, and scripts/wine-run (ctest's emulator) runs each test program
# in a session of the pool that no other test holds at that moment, so that every test has a
# session to itself while N of them run at once:
#   wine_pool_open POOL PREFIX N     (exports SOMNAVEL_WINE_POOL; closed on every way out)
#   ctest --preset windows -j N
#   wine_pool_close POOL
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

# The sessions open side by side, each in a shell of its own that ends once its session is
# open (the session itself lives on in its folder); a session's output goes to POOL/K.log.
wine_pool_open() {
    local pool=$1 prefix=$2 size=$3 k pid failed=0
    wine_prefix_ensure "$prefix" || return 1
    rm -rf "$pool"
    mkdir -p "$pool" || return 1
    somnavel_on_exit "wine_pool_close $(printf %q "$pool")"
    for ((k = 1; k <= size; k++)); do
        wine_session_open "$pool/$k" "$prefix" </dev/null >"$pool/$k.log" 2>&1 &
        echo $! >"$pool/$k.opening"
    done
    # Every session open, or the pool fails.
    for ((k = 1; k <= size; k++)); do
        pid=$(cat "$pool/$k.opening")
        if ! wait "$pid"; then
            echo "wine-pool: session $k did not open:" >&2
            cat "$pool/$k.log" >&2
            failed=1
        fi
        rm -f "$pool/$k.opening"
    done
    ((failed == 0)) || return 1
    export SOMNAVEL_WINE_POOL=$pool
}

# Closes every session of POOL, side by side, once those still opening are open, and removes
# the folder.
wine_pool_close() {
    local pool=$1 opening session pids=()
    [ -d "$pool" ] || return 0
    for opening in "$pool"/*.opening; do
        if [ -f "$opening" ]; then
            wait "$(cat "$opening")" 2>/dev/null || true
        fi
    done
    for session in "$pool"/*/; do
        [ -d "$session" ] || continue
        wine_session_close "${session%/}" &
        pids+=($!)
    done
    ((${#pids[@]} == 0)) || wait "${pids[@]}" || true
    rm -rf "$pool"
    [ "${SOMNAVEL_WINE_POOL:-}" != "$pool" ] || unset SOMNAVEL_WINE_POOL
}
