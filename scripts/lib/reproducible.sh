# Proves that Somnavel.exe is reproducible: builds it a second time from a copy of the source
# tree in another folder (so an embedded path or the time of the link would show) and compares
# the two byte for byte. When they differ, names the bytes: their offsets, both values and the
# part of the file they fall in, and keeps the second exe beside the first.
#   somnavel_check_reproducible ROOT EXE
. "$(dirname "${BASH_SOURCE[0]}")/build.sh"

# Where OFFSET lies in the PE file EXE: a header field we know, the headers, or a section.
somnavel_pe_place() {
    local exe=$1 offset=$2 pe
    pe=$(od -An -tu4 -j $((0x3c)) -N4 "$exe" | tr -d ' ')
    if ((offset >= pe + 8 && offset < pe + 12)); then
        echo "headers: PE time stamp"
    elif ((offset >= pe + 88 && offset < pe + 92)); then
        echo "headers: PE checksum"
    else
        local idx name size vma lma off start=-1 place=headers
        while read -r idx name size vma lma off _; do
            # Section lines only; .bss and the like have no bytes in the file.
            [[ $idx =~ ^[0-9]+$ ]] && ((16#$off > 0 && 16#$off <= offset && 16#$off > start)) ||
                continue
            start=$((16#$off)) place="section $name"
        done < <(x86_64-w64-mingw32-objdump -h "$exe")
        echo "$place"
    fi
}

# Compares two builds of Somnavel.exe; when they differ, says where (to stderr) and fails.
somnavel_compare_exes() {
    local exe=$1 again=$2 count at first second
    cmp -s "$exe" "$again" && return 0
    count=$(cmp -l "$exe" "$again" 2>/dev/null | wc -l)
    echo "reproducible: Somnavel.exe differs from a second build in another folder:" \
        "$(stat -c %s "$exe") and $(stat -c %s "$again") bytes, $count differ" >&2
    # cmp -l: 1-based offset, then both bytes in octal.
    cmp -l "$exe" "$again" 2>/dev/null | head -n 20 | while read -r at first second; do
        printf '  0x%06x  %02x %02x  %s\n' $((at - 1)) $((8#$first)) $((8#$second)) \
            "$(somnavel_pe_place "$exe" $((at - 1)))" >&2
    done
    ((count <= 20)) || echo "  ..." >&2
    return 1
}

somnavel_check_reproducible() (
    local root=$1 exe=$2 copy again start
    start=$(date +%s)
    copy=$(mktemp -d "${TMPDIR:-/tmp}/somnavel-again.XXXXXX")
    trap 'rm -rf "$copy"' EXIT
    if ! again=$(somnavel_build_copy "$copy" "$root"); then
        echo "reproducible: the second build failed" >&2
        return 1
    fi
    if somnavel_compare_exes "$exe" "$again"; then
        echo "reproducible: a second build in $copy gives the same $(stat -c %s "$exe") bytes" \
            "($(($(date +%s) - start)) s)"
        return 0
    fi
    cp "$again" "${exe%.exe}-second-build.exe"
    echo "reproducible: the second build is kept as ${exe%.exe}-second-build.exe" >&2
    return 1
)
