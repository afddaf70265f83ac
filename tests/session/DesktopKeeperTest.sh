#!/usr/bin/env bash
# A Wine program's standard error ends when the program ends, also in a session that has been
# idle: the session keeps its desktop (wine_session_keep_desktop in scripts/lib/wine-session.sh),
# so that no program has to start a new explorer, which would inherit the program's output and
# hold it until Wine closes that desktop again, a second after the program has ended (and
# ctest, which reads each test's output to its end, would wait that second for every test).
# Opens a session of its own from the build's prepared prefix.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/wine-session.sh"

session="$root/build/wine-session-check-$$"
somnavel_on_exit "wine_session_close $(printf %q "$session")"
wine_session_open "$session" "$root/build/wineprefix" || exit 1
. "$session/env"

# Wine closes a desktop that no program uses a second after the last one has ended, by a timer
# of its server that nothing outside can drive: the session stays idle for longer than that.
sleep 2

# The processes that hold the writing end of the pipe read from FD, as "NAME (PID)", but for the
# session's Wine server: it keeps the handles of a program that has ended until it has seen the
# end, a moment after the process has gone.
holders() {
    local pipe link pid flags name
    pipe=$(readlink "/proc/$$/fd/$1")
    pipe=${pipe//\[/\\[}
    pipe=${pipe//\]/\\]}
    find /proc/[0-9]*/fd -lname "$pipe" 2>/dev/null | while read -r link; do
        pid=${link#/proc/}
        pid=${pid%%/*}
        flags=$(sed -n 's/^flags:[[:space:]]*//p' "/proc/$pid/fdinfo/${link##*/}" 2>/dev/null)
        ((8#${flags:-0} & 1)) && echo "$pid"
    done | sort -un | while read -r pid; do
        name=$(cat "/proc/$pid/comm" 2>/dev/null) || continue
        case $name in wineserver*) ;; *) printf '%s (%s) ' "$name" "$pid" ;; esac
    done
}

# A program that needs the desktop (rundll32 makes a window first), its standard error into a
# pipe that only this shell reads.
exec {err}< <(exec wine rundll32 user32.dll,GetDesktopWindow 2>&1 >/dev/null)
program=$!
wait "$program"
status=$?
if ((status != 0)); then
    echo "FAILED: the program ended with status $status"
    exit 1
fi
# What the program wrote is read; then the pipe is at its end unless a writer is left.
ended=0
while read -r -t 0 -u "$err"; do
    IFS= read -r -N 1 -u "$err" _ || { ended=1; break; }
done
if ((!ended)); then
    left=$(holders "$err")
    if [ -n "$left" ]; then
        echo "FAILED: the program has ended, and its standard error is still held by $left"
        exit 1
    fi
fi
echo "the program's standard error ended with the program"
