# clang-tidy over the program's sources with the checks of the root's .clang-tidy, one
# clang-tidy per file, SOMNAVEL_JOBS at once. The flags are the builds' own, from the
# compile_commands.json that each preset writes: the Windows layers and the core as the
# windows preset compiles them, the icon tool (built natively only) as the native one does.
# Clang only reads the code; GCC builds it.
#   somnavel_tidy   from the top of the tree: prints each finding once, with the time the run
#                   took, and fails on any finding or a file clang-tidy cannot read
. "$(dirname "${BASH_SOURCE[0]}")/build.sh"

# The program's folders in the windows build, and in the native one.
SOMNAVEL_TIDY_WINDOWS_DIRS="core classlib app rest autostart pages"
SOMNAVEL_TIDY_NATIVE_DIRS="tools"

# The arguments clang needs on top of a preset's compile command, one a line.
somnavel_tidy_args() {
    # Clang takes no other execution character set; what the literals become does not matter
    # for reading them.
    echo "--extra-arg=-fexec-charset=UTF-8"
    [ "$1" = windows ] || return 0
    echo "--extra-arg=--target=x86_64-w64-mingw32"
    # Clang does not find MinGW's C++ library by itself: the cross g++'s own C++ folders,
    # asked from it so that they follow its version. Its other folders stay out: clang cannot
    # read GCC's intrinsics, and has the C headers of MinGW already.
    x86_64-w64-mingw32-g++-posix -xc++ -E -v - </dev/null 2>&1 |
        sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/p' |
        sed -n 's|^ *\(/.*/include/c++.*\)$|--extra-arg=-isystem\1|p'
}

# The sources of the preset's compile_commands.json under the given folders, each followed
# by the preset's name, NUL-separated: what somnavel_tidy_file takes.
somnavel_tidy_sources() {
    local preset=$1 dirs=$2 db file d root
    db="build/$preset/compile_commands.json"
    # CMake names the files by the physical path of the tree.
    root=$(pwd -P)
    if [ ! -f "$db" ]; then
        echo "tidy: $db is missing" >&2
        return 1
    fi
    # CMake writes one "file" key a line; a file built in two targets is read once.
    sed -n 's|^ *"file": "\(.*\)",\{0,1\}$|\1|p' "$db" | sort -u | while read -r file; do
        for d in $dirs; do
            case "$file" in
            "$root/$d/"*) printf '%s\0%s\0' "$preset" "$file" ;;
            esac
        done
    done
}

# somnavel_tidy_file PRESET FILE: one clang-tidy; its output goes to a log of its own in
# SOMNAVEL_TIDY_OUT (kept only when it says something), so that parallel runs do not mix.
somnavel_tidy_file() {
    local preset=$1 file=$2 log status args
    log="$SOMNAVEL_TIDY_OUT/$(printf '%s' "$file" | tr / %).log"
    mapfile -t args <"$SOMNAVEL_TIDY_OUT/$preset.args"
    clang-tidy --quiet -p "build/$preset" "${args[@]}" "$file" >"$log.all" 2>&1
    status=$?
    # The front end's count of what it saw in system headers is not a finding.
    grep -Ev '^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$' "$log.all" >"$log"
    rm -f "$log.all"
    if [ "$status" -ne 0 ]; then
        [ -s "$log" ] || echo "tidy: clang-tidy $file ended with status $status" >"$log"
        return 1
    fi
    [ -s "$log" ] || rm -f "$log"
    return 0
}

# Prints the logs' findings, each once: a header's finding comes with every file that
# includes it. A finding is its diagnostic line and what follows up to the next one.
somnavel_tidy_once() {
    awk '
        function flush() {
            if (block != "" && !(block in seen)) {
                seen[block] = 1
                printf "%s", block
            }
            block = ""
        }
        FNR == 1 || /^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { flush() }
        { block = block $0 "\n" }
        END { flush() }
    ' "$@"
}

somnavel_tidy() (
    local start out preset count
    start=$(date +%s%N)
    if ! command -v clang-tidy >/dev/null; then
        echo "tidy: clang-tidy is missing (package clang-tidy)" >&2
        return 1
    fi
    for preset in windows native; do
        cmake --preset "$preset" >/dev/null || return 1
    done
    out=$(mktemp -d "${TMPDIR:-/tmp}/somnavel-tidy.XXXXXX")
    trap 'rm -rf "$out"' EXIT
    for preset in windows native; do
        somnavel_tidy_args "$preset" >"$out/$preset.args"
    done
    {
        somnavel_tidy_sources windows "$SOMNAVEL_TIDY_WINDOWS_DIRS" &&
            somnavel_tidy_sources native "$SOMNAVEL_TIDY_NATIVE_DIRS"
    } >"$out/sources" || return 1
    count=$(tr -cd '\0' <"$out/sources" | wc -c)
    count=$((count / 2))
    export SOMNAVEL_TIDY_OUT=$out
    export -f somnavel_tidy_file
    local status=0 logs seconds findings
    xargs -0 -n 2 -P "$SOMNAVEL_JOBS" bash -c 'somnavel_tidy_file "$@"' tidy <"$out/sources" ||
        status=1
    seconds=$(((($(date +%s%N) - start) / 1000000 + 50) / 100))
    seconds="$((seconds / 10)).$((seconds % 10))"
    logs=("$out"/*.log)
    if [ -e "${logs[0]}" ]; then
        somnavel_tidy_once "${logs[@]}" >"$out/findings"
        cat "$out/findings"
        findings=$(grep -cE '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' "$out/findings")
        echo "tidy: findings: $findings, in ${#logs[@]} of $count files" \
            "($seconds s, $SOMNAVEL_JOBS jobs)" >&2
        return 1
    fi
    if [ "$status" -ne 0 ] || [ "$count" -eq 0 ]; then
        echo "tidy: clang-tidy did not run over the sources ($count found)" >&2
        return 1
    fi
    echo "tidy: $count files, no findings ($seconds s, $SOMNAVEL_JOBS jobs)"
)
