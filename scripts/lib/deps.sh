# Installs with apt-get whatever the builds and tests need and the machine lacks.
SOMNAVEL_PACKAGES="cmake make g++ libgtest-dev googletest
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb x11-utils xdotool fonts-wine fonts-arphic-gbsn00lp imagemagick locales
  clang-tidy clang-format"
# xdotool: the tests press keys through the X server, and scripts/pictures clicks tabs with it.
# clang-tidy: scripts/tidy reads the program with it; clang-format: scripts/format checks the
# sources' layout with it.
# fonts-wine: Wine's own fonts (Marlett draws the caption's buttons); fonts-arphic-gbsn00lp: a
# Song face with SimSun's dialog units, which the Wine sessions put in for SimSun.

somnavel_install_deps() {
    local missing=""
    for p in $SOMNAVEL_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Packages are missing and this is not root; install them:$missing" >&2
        return 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
}
