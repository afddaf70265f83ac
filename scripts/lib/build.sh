# The builds the scripts make: a preset configured and built, and Somnavel.exe built from a
# copy of the tree in a temporary folder (the release, and the second build that proves it
# reproducible).

SOMNAVEL_JOBS=$(nproc 2>/dev/null || echo 2)
# Where the windows preset puts the program, from the top of a tree.
SOMNAVEL_EXE_IN_TREE=build/windows/app/Somnavel.exe

# somnavel_build PRESET [TARGET...]: configures the preset of the tree in the current folder,
# its report dropped, and builds the targets (all when none is named).
somnavel_build() {
    local preset=$1 targets=()
    shift
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --preset "$preset" >/dev/null &&
        cmake --build --preset "$preset" -j "$SOMNAVEL_JOBS" "${targets[@]}"
}

# somnavel_copy_tree WORK ROOT: fills the folder WORK with ROOT's working tree as it is,
# uncommitted changes and the git folder too, never build output.
somnavel_copy_tree() {
    tar -C "$2" --exclude=./build --exclude=./dist -cf - . | tar -C "$1" -xf -
}

# somnavel_build_copy WORK ROOT [COMMIT]: fills the empty folder WORK, which the caller owns,
# with an export of the commit of the repository at ROOT (nothing uncommitted can leak in) or,
# without one, with ROOT's working tree as it is (the git folder too, for the commit's time),
# never build output; builds Somnavel.exe there and prints its path. The build's output goes to
# WORK/build.log, shown on stderr when the build fails.
somnavel_build_copy() {
    local work=$1 root=$2 commit=${3:-}
    if [ -n "$commit" ]; then
        git -C "$root" archive --format=tar "$commit" | tar -x -C "$work" || return 1
    else
        somnavel_copy_tree "$work" "$root" || return 1
    fi
    if ! (cd "$work" && somnavel_build windows Somnavel) >"$work/build.log" 2>&1; then
        cat "$work/build.log" >&2
        return 1
    fi
    echo "$work/$SOMNAVEL_EXE_IN_TREE"
}
