# A private Wine session: an 800x600x24 Xvfb display, a Wine prefix and one Wine server for all
# programs run in it. A session is a folder, and everything about it lies there, so that one
# shell can hold several:
#   DIR/env         the session's environment: source it to run Wine in the session
#   DIR/bin         wine, wine-stable and wineserver, which start Wine without address space
#                   randomisation (see wine_session_launchers); first on the environment's PATH
#   DIR/prefix      the session's copy of the prepared prefix (unless it runs in one in place)
#   DIR/xvfb.pid    its Xvfb, DIR/display the display's number
#   DIR/desktop.pid the idle program that keeps the desktop (wine_session_keep_desktop)
# wine_session_open DIR PREFIX opens one, wine_session_close DIR ends everything in it and
# removes the folder. The caller closes what it opened, on every way out:
#   wine_session_open "$dir" "$prefix" && somnavel_on_exit "wine_session_close $dir"
. "$(dirname "${BASH_SOURCE[0]}")/on-exit.sh"

# Registry settings of the test prefix. Fonts: Wine's own (Marlett draws the caption's buttons),
# in the folder fonts-wine fills, where Debian's Wine does not look; and for the dialog fonts
# the program asks for (SimSun and NSimSun on a Chinese Windows, MS Shell Dlg included) a Song
# face that gives their dialog units at 9 pt and 96 DPI: 12 px high, 6 px for each of the 52
# letters, so that a 307x153 page is 461x230 pixels, as there.
# Windows: unmanaged (without a window manager, hiding a managed window stalls ~2 s).
# Its text is part of the prefixes' ready marker: a change here makes every prefix anew.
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

# What a prepared prefix's ready marker (PREFIX/.somnavel-ready) reads: the Wine version and a
# hash of the settings' text. A prefix whose marker reads otherwise is not ready.
wine_prefix_stamp() {
    WINEDEBUG=-all "$(wine_session_real wine)" --version
    echo "settings $(declare -f wine_prefix_settings | sha256sum | cut -d ' ' -f 1)"
}

wine_prefix_ready() {
    [ -f "$1/.somnavel-ready" ] && [ "$(cat "$1/.somnavel-ready")" = "$(wine_prefix_stamp)" ]
}

# In a session's environment: boots its prefix and applies the settings, unless it is ready; a
# prefix made by another Wine or other settings is removed and made anew.
wine_prefix_prepare() {
    wine_prefix_ready "$WINEPREFIX" && return 0
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wine wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
    wine_prefix_settings
    wine_prefix_stamp >"$WINEPREFIX/.somnavel-ready"
}

# wine_prefix_ensure PREFIX: prepares PREFIX, in a session of its own, unless it is ready; the
# sessions that copy it then open in a second. One at a time: sessions that want the same
# prefix wait for the first to prepare it.
wine_prefix_ensure() {
    local prefix=$1 lock status=0
    wine_prefix_ready "$prefix" && return 0
    mkdir -p "${prefix%/*}"
    exec {lock}>"$prefix.lock"
    flock "$lock"
    if ! wine_prefix_ready "$prefix"; then
        wine_session_open --in-place "$prefix.prepare-$BASHPID" "$prefix" &&
            wine_session_close "$prefix.prepare-$BASHPID" || status=1
    fi
    exec {lock}>&-
    return $status
}

# The first NAME on PATH outside the sessions' own bin folders.
wine_session_real() {
    local dir dirs
    IFS=: read -ra dirs <<<"$PATH"
    for dir in "${dirs[@]}"; do
        [ -e "$dir/.wine-session" ] && continue
        [ -x "$dir/$1" ] && { echo "$dir/$1"; return 0; }
    done
    echo "wine-session: no $1 on PATH" >&2
    return 1
}

# wine_session_launchers DIR: DIR/bin/wine, wine-stable (which Debian's wineboot, regedit and
# the like run) and wineserver start the real ones without the system's address space
# randomisation, and so does everything they start (the Wine server and every Wine program).
# Wine's loader, wine64, is linked at 0x7d000000, and the system starts its heap anywhere in
# the gigabyte after it; Wine puts a program's shared user data at the fixed address
# 0x7ffe0000, in that gigabyte, so now and then the loader's heap already stands there and the
# program ends at once, 5 ms after its start, with status 1 and nothing said ("failed to map the
# shared user data" is one of the messages that WINEDEBUG=-all keeps back). Wine's preloader,
# which would reserve the address before anything else, is not in Debian's package. A system
# that refuses the change (a container's filter may) runs Wine as it is.
wine_session_launchers() {
    local bin=$1/bin name real fixed="setarch -R "
    mkdir -p "$bin" && touch "$bin/.wine-session" || return 1
    if ! setarch -R true 2>/dev/null; then
        fixed=""
        echo "wine-session: the address space stays randomised; now and then a Wine program" \
            "may end at its start" >&2
    fi
    for name in wine wine-stable wineserver; do
        real=$(wine_session_real "$name" 2>/dev/null) || continue
        printf '#!/bin/sh\nexec %s%q "$@"\n' "$fixed" "$real" >"$bin/$name" &&
            chmod +x "$bin/$name" || return 1
    done
    [ -x "$bin/wine" ] || { echo "wine-session: no wine on PATH" >&2; return 1; }
}

# ANSI code page 936 (GBK) follows the locale's name. Private compiled locales (no system
# change), in LOCALES, let Wine name files and take command-line arguments outside ASCII:
# without one it falls back to ASCII. The other three are for the runs under English (1252),
# Japanese (932) and Traditional Chinese (950) code pages.
wine_session_locales() {
    local locales=$1 name
    for name in zh_CN en_US ja_JP zh_TW; do
        if [ ! -d "$locales/$name.UTF-8" ] && command -v localedef >/dev/null; then
            mkdir -p "$locales"
            localedef -i "$name" -f UTF-8 "$locales/$name.UTF-8" >/dev/null 2>&1 || true
        fi
    done
}

# How long Xvfb may take to name its display before the session gives up.
WINE_SESSION_XVFB_WAIT=${WINE_SESSION_XVFB_WAIT:-20}

# wine_session_xvfb DIR: starts an 800x600x24 Xvfb on a free display, which Xvfb picks itself
# and writes to DIR/display once it is up (wine_session_display waits for it).
wine_session_xvfb() {
    local dir=$1
    : >"$dir/display" || return 1
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$dir/display" \
        </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/xvfb.pid"
}

# wine_session_display DIR: prints the display of the session's Xvfb once it is up; fails when
# that takes more than WINE_SESSION_XVFB_WAIT seconds, or Xvfb ends.
wine_session_display() {
    local dir=$1 pid n waited=0
    pid=$(cat "$dir/xvfb.pid") || return 1
    # A line read whole: the number is written.
    until read -r n <"$dir/display"; do
        if ! wine_session_running "$pid" || ((waited++ >= WINE_SESSION_XVFB_WAIT * 50)); then
            echo "wine-session: Xvfb named no display within $WINE_SESSION_XVFB_WAIT s" >&2
            return 1
        fi
        sleep 0.02
    done
    echo ":$n"
}

# Whether process PID runs (a process that has ended and waits for its parent does not).
wine_session_running() {
    local state
    read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" && [ "$state" != Z ]
}

# wine_session_open [--in-place] [--current-display] DIR PREFIX: opens a session in the folder
# DIR (made here; it must not exist). Its prefix is DIR/prefix, a copy of PREFIX, which is
# prepared first unless it is ready; with --in-place the session runs in PREFIX itself,
# preparing it unless it is ready. With --current-display it runs on DISPLAY when that is set.
# The compiled locales lie beside PREFIX, shared by the sessions that start from it. Fails,
# with nothing of the session left, when any step fails.
wine_session_open() {
    local in_place=0 current_display=0
    while :; do
        case ${1:-} in
        --in-place) in_place=1 ;;
        --current-display) current_display=1 ;;
        *) break ;;
        esac
        shift
    done
    local dir=$1 prefix=$2
    case $dir in /*) ;; *) dir=$PWD/$dir ;; esac
    case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
    mkdir -p "${dir%/*}" && mkdir "$dir" || return 1
    if wine_session_start "$dir" "$prefix" "$in_place" "$current_display"; then
        return 0
    fi
    wine_session_close "$dir"
    return 1
}

wine_session_start() {
    local dir=$1 prefix=$2 in_place=$3 current_display=$4 display="" locales
    locales=${prefix%/*}/locale
    if ((!in_place)); then
        wine_prefix_ensure "$prefix" || return 1
    fi
    wine_session_launchers "$dir" || return 1
    if ((current_display)) && [ -n "${DISPLAY:-}" ]; then
        display=$DISPLAY
    else
        wine_session_xvfb "$dir" || return 1
    fi
    # The prefix and the locales while Xvfb starts.
    wine_session_locales "$locales"
    if ((in_place)); then
        mkdir -p "$prefix" || return 1
    else
        cp -a "$prefix" "$dir/prefix" || return 1
        prefix=$dir/prefix
    fi
    [ -n "$display" ] || display=$(wine_session_display "$dir") || return 1
    {
        printf 'export WINEPREFIX=%q\n' "$prefix"
        echo 'export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="'
        printf 'export LOCPATH=%q\n' "$locales"
        echo '{ export LC_ALL=zh_CN.UTF-8; } 2>/dev/null'
        printf 'export DISPLAY=%q\n' "$display"
        printf 'export PATH=%q:"$PATH"\n' "$dir/bin"
    } >"$dir/env" || return 1
    (
        . "$dir/env"
        wine_prefix_prepare || exit 1
        # One persistent server for the whole session; the first start brings up explorer (the
        # tray).
        wineserver -p </dev/null >/dev/null 2>&1
        wine wineboot </dev/null >/dev/null 2>&1
        wine_session_keep_desktop "$dir"
    )
}

# Wine closes the desktop a second after the last program that used it has ended; the next
# program that needs it starts a new one (explorer), which inherits that program's standard
# error and holds it until the desktop closes again, a second after that program has ended. A
# test that is done would then wait a second for its output to end, and so would every test
# after it. One idle program keeps the desktop in use for the whole session (and brings up its
# explorer, whose output goes nowhere): cmd reading a pipe that no one ever writes, open for
# reading and writing so that it never sees its end; wineserver -k ends it with the session.
# tests/session/DesktopKeeperTest.sh fails without it.
wine_session_keep_desktop() {
    local dir=$1 fd
    mkfifo "$dir/desktop.in" || return 1
    exec {fd}<>"$dir/desktop.in"
    rm -f "$dir/desktop.in"
    wine cmd <&"$fd" >/dev/null 2>&1 {fd}<&- &
    echo $! >"$dir/desktop.pid"
    exec {fd}<&-
}

# A close that comes right after the open may find the idle program still on its way into Wine,
# before it has reached the session's server: it would start a server of its own once that one
# has gone, and stay. Waits (5 s at most) until it runs as a Windows program (Wine has then named
# it by its .exe), or has ended.
wine_session_desktop_settled() {
    local pid n=0 line
    pid=$(cat "$1/desktop.pid" 2>/dev/null) || return 0
    while ((n++ < 100)); do
        line=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline") || return 0
        case ${line%% *} in "" | *.exe | *.EXE) return 0 ;; esac
        sleep 0.05
    done
    return 0
}

# Ends the session in DIR (whatever of it was opened) and removes the folder; a session already
# closed is left as it is.
wine_session_close() {
    local dir=$1 pid n=0
    [ -d "$dir" ] || return 0
    wine_session_desktop_settled "$dir"
    if [ -f "$dir/env" ]; then
        (. "$dir/env" && wineserver -k) </dev/null >/dev/null 2>&1 || true
    fi
    if pid=$(cat "$dir/xvfb.pid" 2>/dev/null); then
        kill "$pid" 2>/dev/null || true
        # Reaped here when this shell started it; else waited for (5 s at most).
        wait "$pid" 2>/dev/null || true
        while wine_session_running "$pid" && ((n++ < 100)); do
            sleep 0.05
        done
    fi
    rm -rf "$dir"
}
