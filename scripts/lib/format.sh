# clang-format over the tree's C and C++ sources with the root's .clang-format: it changes
# nothing, it only says where a file is not as the formatter would write it.
#   somnavel_format   from the top of the tree: prints every place that differs and the time
#                     the run took; fails on any place, or a file clang-format cannot read

# The sources, NUL-separated: every .c, .cpp and .h outside build output and the git folder.
somnavel_format_sources() {
    find . \( -path ./build -o -path ./dist -o -path ./.git \) -prune -o -type f \
        \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0
}

somnavel_format() {
    local start count status seconds
    start=$(date +%s%N)
    if ! command -v clang-format >/dev/null; then
        echo "format: clang-format is missing (package clang-format)" >&2
        return 1
    fi
    count=$(somnavel_format_sources | tr -cd '\0' | wc -c)
    # Fifty files a clang-format, several at once: one process per file would cost more than
    # the reading.
    somnavel_format_sources |
        xargs -0 -n 50 -P "${SOMNAVEL_JOBS:-2}" clang-format --dry-run -Werror --style=file
    status=$?
    seconds=$(((($(date +%s%N) - start) / 1000000 + 50) / 100))
    seconds="$((seconds / 10)).$((seconds % 10))"
    if [ "$count" -eq 0 ]; then
        echo "format: no sources found" >&2
        return 1
    fi
    if [ "$status" -ne 0 ]; then
        echo "format: the places above differ from what .clang-format writes ($count files," \
            "$seconds s; clang-format -i FILE rewrites a file)" >&2
        return 1
    fi
    echo "format: $count files as .clang-format writes them ($seconds s)"
}
