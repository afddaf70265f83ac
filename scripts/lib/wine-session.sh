# A private Wine session: an 800x600x24 Xvfb display, a Wine prefix of the build's own and one
# Wine server for all programs run in it. Source this file, call wine_session_start, and
# wine_session_stop on every way out (wine_session_start installs a trap for it).

wine_session_env() {
    export WINEPREFIX="$1"
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # ANSI code page 936 (GBK) follows the locale.
    export LC_ALL=zh_CN.UTF-8
}

# Registry settings of the test prefix: Chinese fonts for the dialog fonts the program asks
# for, and unmanaged windows (without a window manager, hiding a managed window stalls ~2 s).
wine_prefix_settings() {
    local reg="$WINEPREFIX/somnavel-settings.reg"
    printf '%s\r\n' \
        'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"SimSun"="WenQuanYi Zen Hei"' \
        '"NSimSun"="WenQuanYi Zen Hei Mono"' \
        '"宋体"="WenQuanYi Zen Hei"' \
        '"新宋体"="WenQuanYi Zen Hei Mono"' \
        '"MS Shell Dlg"="WenQuanYi Zen Hei"' '' \
        '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' \
        '"Managed"="N"' \
        '"Decorated"="N"' '' |
        iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
    wine regedit /S "$reg" </dev/null >/dev/null 2>&1
    wineserver -w
}

wine_session_start() {
    local prefix="$1"
    wine_session_env "$prefix"

    # Xvfb picks a free display itself and writes its number to the given descriptor.
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    WINE_SESSION_XVFB_PID=$!
    trap wine_session_stop EXIT
    local n
    read -r n <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$n"

    if [ ! -f "$WINEPREFIX/.somnavel-ready" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
        wine_prefix_settings
        touch "$WINEPREFIX/.somnavel-ready"
    fi
    # One persistent server for the whole run; the first start brings up explorer (the tray).
    wineserver -p
    wine wineboot </dev/null >/dev/null 2>&1
}

wine_session_stop() {
    trap - EXIT
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    if [ -n "${WINE_SESSION_XVFB_PID:-}" ]; then
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        WINE_SESSION_XVFB_PID=""
    fi
}
