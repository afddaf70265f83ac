# A private Wine session: an 800x600x24 Xvfb display, a Wine prefix of the build's own and one
# Wine server for all programs run in it. Source this file and call wine_session_start; it
# installs traps that call wine_session_stop on every way out, interruptions included. Or call
# wine_session_scratch for a session in a scratch copy of a prefix, which the stop removes.

# wine_fixed_layout SCRIPT [ARGUMENTS...], first thing in a script that runs Wine: runs SCRIPT
# (its full path) again, once, without the system's address space randomisation, which all it
# starts keeps (Xvfb, the Wine server, ctest and every Wine program). Wine's loader, wine64, is
# linked at 0x7d000000, and the system starts its heap anywhere in the gigabyte after it; Wine
# puts a program's shared user data at the fixed address 0x7ffe0000, in that gigabyte, so now
# and then the loader's heap already stands there and the program ends at once, 5 ms after its
# start, with status 1 and nothing said ("failed to map the shared user data" is one of the
# messages that WINEDEBUG=-all keeps back). Wine's preloader, which would reserve the address
# before anything else, is not in Debian's package. A system that refuses the change (a
# container's filter may) runs the script as it is.
wine_fixed_layout() {
    local personality
    personality=$(cat /proc/$$/personality 2>/dev/null) || personality=0
    # ADDR_NO_RANDOMIZE set: this is the second run.
    ((0x$personality & 0x0040000)) && return 0
    if setarch -R true 2>/dev/null; then
        exec setarch -R "$@"
    fi
    echo "wine-session: the address space stays randomised; now and then a Wine program" \
        "may end at its start" >&2
}

wine_session_env() {
    export WINEPREFIX="$1"
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # ANSI code page 936 (GBK) follows the locale's name. Private compiled locales (no system
    # change) let Wine name files and take command-line arguments outside ASCII: without one it
    # falls back to ASCII. The other three are for the runs under English (1252), Japanese
    # (932) and Traditional Chinese (950) code pages.
    local locales="${WINEPREFIX%/*}/locale" name
    for name in zh_CN en_US ja_JP zh_TW; do
        if [ ! -d "$locales/$name.UTF-8" ] && command -v localedef >/dev/null; then
            mkdir -p "$locales"
            localedef -i "$name" -f UTF-8 "$locales/$name.UTF-8" >/dev/null 2>&1 || true
        fi
    done
    export LOCPATH="$locales"
    { export LC_ALL=zh_CN.UTF-8; } 2>/dev/null
}

# Registry settings of the test prefix. Fonts: Wine's own (Marlett draws the caption's buttons),
# in the folder fonts-wine fills, where Debian's Wine does not look; and for the dialog fonts
# the program asks for (SimSun and NSimSun on a Chinese Windows, MS Shell Dlg included) a Song
# face that gives their dialog units at 9 pt and 96 DPI: 12 px high, 6 px for each of the 52
# letters, so that a 307x153 page is 461x230 pixels, as there.
# Windows: unmanaged (without a window manager, hiding a managed window stalls ~2 s).
wine_prefix_settings() {
    local reg="$WINEPREFIX/somnavel-settings.reg"
    printf '%s\r\n' \
        'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts]' \
        '"Path"="Z:\\usr\\share\\wine\\fonts"' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"SimSun"="AR PL SungtiL GB"' \
        '"NSimSun"="AR PL SungtiL GB"' \
        '"宋体"="AR PL SungtiL GB"' \
        '"新宋体"="AR PL SungtiL GB"' \
        '"MS Shell Dlg"="AR PL SungtiL GB"' '' \
        '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' \
        '"Managed"="N"' \
        '"Decorated"="N"' '' |
        iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
    wine regedit /S "$reg" </dev/null >/dev/null 2>&1
    wineserver -w
}

# Boots the prefix once and applies the settings; later runs find it ready.
wine_prefix_prepare() {
    if [ ! -f "$WINEPREFIX/.somnavel-ready" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
        wine_prefix_settings
        touch "$WINEPREFIX/.somnavel-ready"
    fi
}

# How long Xvfb may take to name its display before the session gives up.
WINE_SESSION_XVFB_WAIT=${WINE_SESSION_XVFB_WAIT:-20}

# Starts an 800x600x24 Xvfb on a free display and exports DISPLAY; fails when Xvfb does not
# name one within WINE_SESSION_XVFB_WAIT seconds.
wine_session_xvfb() {
    local fifo n=""
    fifo=$(mktemp -u)
    mkfifo "$fifo" || return 1
    # Xvfb picks a free display itself and writes its number to the given descriptor. Opened
    # for reading and writing, the fifo never blocks the open here, and a read that gets
    # nothing ends at its time limit instead of waiting for ever.
    exec {WINE_SESSION_XVFB_FD}<>"$fifo"
    rm -f "$fifo"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>&"$WINE_SESSION_XVFB_FD" \
        >/dev/null 2>&1 &
    WINE_SESSION_XVFB_PID=$!
    read -r -t "$WINE_SESSION_XVFB_WAIT" n <&"$WINE_SESSION_XVFB_FD" || true
    exec {WINE_SESSION_XVFB_FD}<&-
    if [ -z "$n" ]; then
        echo "wine-session: Xvfb named no display within $WINE_SESSION_XVFB_WAIT s" >&2
        return 1
    fi
    export DISPLAY=":$n"
}

# Stops the session on every way out: a normal end, an error under set -e, Ctrl-C, a kill.
wine_session_traps() {
    trap wine_session_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
}

wine_session_start() {
    local prefix="$1"
    wine_session_env "$prefix"

    wine_session_traps
    wine_session_xvfb || exit 1

    wine_prefix_prepare
    # One persistent server for the whole run; the first start brings up explorer (the tray).
    wineserver -p
    wine wineboot </dev/null >/dev/null 2>&1
    wine_session_keep_desktop
}

# Wine closes the desktop a second after the last program that used it has ended; the next
# program that needs it starts a new one (explorer), which inherits that program's standard
# error and holds it until the desktop closes again, a second after that program has ended. A
# test that is done would then wait a second for its output to end, and so would every test
# after it. One idle program keeps the desktop in use for the whole session (and brings up its
# explorer, whose output goes nowhere): cmd reading a pipe that no one ever writes, open for
# reading and writing so that it never sees its end; wineserver -k ends it with the session.
wine_session_keep_desktop() {
    local fifo fd
    fifo=$(mktemp -u)
    mkfifo "$fifo" || return 1
    exec {fd}<>"$fifo"
    rm -f "$fifo"
    wine cmd <&"$fd" >/dev/null 2>&1 &
    WINE_SESSION_DESKTOP_PID=$!
    exec {fd}<&-
}

# A stop that comes right after the start may find the idle program still on its way into Wine,
# before it has reached the session's server: it would start a server of its own once that one
# has gone, and stay. Waits (5 s at most) until it runs as a Windows program (Wine has then named
# it by its .exe), or has ended.
wine_session_desktop_settled() {
    local pid=${WINE_SESSION_DESKTOP_PID:-} n=0 line
    [ -n "$pid" ] || return 0
    while ((n++ < 100)); do
        line=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) || return 0
        case ${line%% *} in "" | *.exe | *.EXE) return 0 ;; esac
        sleep 0.05
    done
}

# wine_prefix_ensure PREFIX: boots and sets up PREFIX, in a session of its own, unless an earlier
# run has; the sessions that copy it then start in a second.
wine_prefix_ensure() {
    [ -f "$1/.somnavel-ready" ] || (wine_session_start "$1" && wine_session_stop)
}

# wine_session_scratch PREFIX SCRATCH: a session in SCRATCH, a copy of PREFIX when that is
# prepared (else the session prepares SCRATCH itself), so that several sessions can run side
# by side. The traps come first: SCRATCH goes on every way out, an interrupted copy and a
# failed Xvfb start included.
wine_session_scratch() {
    WINE_SESSION_SCRATCH=$2
    wine_session_traps
    if [ -f "$1/.somnavel-ready" ]; then
        cp -a "$1" "$2" || exit 1
    fi
    wine_session_start "$2"
}

wine_session_stop() {
    trap - EXIT INT TERM HUP
    wine_session_desktop_settled
    WINE_SESSION_DESKTOP_PID=""
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    if [ -n "${WINE_SESSION_XVFB_PID:-}" ]; then
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        WINE_SESSION_XVFB_PID=""
    fi
    if [ -n "${WINE_SESSION_SCRATCH:-}" ]; then
        rm -rf "$WINE_SESSION_SCRATCH"
        WINE_SESSION_SCRATCH=""
    fi
}
