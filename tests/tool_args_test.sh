#!/usr/bin/env bash
# The picture probe and the snapshot tool given what they must refuse, and a few things they
# must take; the programs' and the trace tool's --help and --version.
# usage: tool_args_test.sh x-probe X_PROBE | window-snapshot WINDOW_SNAPSHOT PROGRAM... |
#        program PROGRAM VERSION | rectifier-trace RECTIFIER_TRACE VERSION
set -euo pipefail
tool=$1 binary=$2 version=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs the command, keeping its exit status in $status, its output in $out and its error in $err.
run() {
    status=0
    "$@" >"$work/out" 2>"$work/err" || status=$?
    out=$(cat "$work/out") err=$(cat "$work/err")
}

# expect STATUS WORDS COMMAND...: exits with STATUS (or any non-zero for "fail") and, for a
# failure, names WORDS on stderr.
expect() {
    local want=$1 words=$2
    shift 2
    run "$@"
    if [ "$want" = fail ]; then
        [ "$status" -ne 0 ] || fail "$* exited 0 (out: $out)"
        [ -n "$err" ] || fail "$* said nothing on stderr"
    else
        [ "$status" -eq "$want" ] || fail "$* exited $status, not $want (err: $err)"
    fi
    [ -z "$words" ] || [[ "$err" == *"$words"* ]] || fail "$* did not name '$words' on stderr: $err"
}

# A PNG of W x H white pixels, black at each "x,y" given.
png() {
    python3 - "$@" <<'EOF'
import struct, sys, zlib
path, w, h, *black = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), *sys.argv[4:]
dark = {tuple(map(int, p.split(','))) for p in black}
rows = b''.join(b'\0' + b''.join(b'\0\0\0' if (x, y) in dark else b'\xff\xff\xff' for x in range(w)) for y in range(h))
chunk = lambda kind, data: struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
with open(path, 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
EOF
}

case $tool in
x-probe)
    # Two 20 x 10 pictures alike but for one pixel at (15, 5), and a smaller one.
    a=$work/a.png b=$work/b.png small=$work/small.png
    png "$a" 20 10
    png "$b" 20 10 15,5
    png "$small" 12 10
    expect 0 "" "$binary" same "$a" "$b" 0 0 10 10
    expect 0 "" "$binary" same "$a" "$b" 0 0 15 10
    expect 1 "" "$binary" same "$a" "$b" 0 0 20 10
    expect 1 "" "$binary" same "$a" "$b" 15 5 1 1
    # A box not wholly inside both pictures is an error, never "alike": outside, both would
    # read as zeros.
    expect 2 "outside" "$binary" same "$a" "$b" 18 0 10 10
    expect 2 "outside" "$binary" same "$a" "$b" 30 30 5 5
    expect 2 "outside" "$binary" same "$a" "$b" -5 0 10 10
    expect 2 "outside" "$binary" same "$a" "$b" 0 -1 5 5
    expect 2 "outside" "$binary" same "$a" "$b" 0 0 21 10
    expect 2 "$small" "$binary" same "$a" "$small" 10 0 5 5
    expect 2 "$small" "$binary" same "$small" "$a" 10 0 5 5
    expect 2 "outside" "$binary" same "$a" "$a" 100 100 10 10
    expect 2 "box" "$binary" same "$a" "$b" 0 0 0 10
    expect 2 "box" "$binary" same "$a" "$b" 0 0 10 -1
    expect 2 "box" "$binary" same "$a" "$b" 0 0 ten 10
    expect 2 "box" "$binary" same "$a" "$b" 0 0 10 10x
    expect 2 "$work/none.png" "$binary" same "$a" "$work/none.png" 0 0 5 5
    expect 2 "" "$binary" same "$a" "$b" 0 0 10
    # changed takes its box the same way.
    expect 0 "" "$binary" changed "$a" "$b" 0 0 20 10
    [ "$out" = "15 5" ] || fail "changed found the difference at '$out', not 15 5"
    expect 1 "nothing changed" "$binary" changed "$a" "$b" 0 0 10 10
    expect 2 "outside" "$binary" changed "$a" "$b" 10 0 20 10
    ;;
window-snapshot)
    cd "$work"
    for help in --help -h; do
        expect 0 "" "$binary" "$help"
        [[ "$out" == usage:* ]] || fail "$help printed no usage: $out"
        [ ! -e "$help" ] || fail "$help made a folder named $help"
    done
    programs=("${@:3}")
    expect 0 "" "$binary" --geometry "${programs[0]}" --help
    [[ "$out" == usage:* ]] || fail "--help after other arguments printed no usage"

    with=0 without=0
    for program in "${programs[@]}"; do
        expect 0 "" "$binary" --geometry "$program" Label1 R1track
        [[ "$out" =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$'\n'[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]] ||
            fail "--geometry $program printed '$out', not two boxes"
        expect 2 "NoSuchControl" "$binary" --geometry "$program" NoSuchControl
        [ -z "$out" ] || fail "--geometry $program with an unknown control printed '$out'"
        expect 2 "NoSuchControl" "$binary" --geometry "$program" Label1 NoSuchControl R1track
        [ -z "$out" ] || fail "--geometry $program with an unknown control among known ones printed '$out'"
        # R3track is the choke filter's only: taken where the program has it, else refused by name.
        run "$binary" --geometry "$program" R3track
        if [ "$status" -eq 0 ]; then
            with=$((with + 1))
        else
            [ "$status" -eq 2 ] && [[ "$err" == *R3track* ]] || fail "--geometry $program R3track exited $status: $err"
            without=$((without + 1))
        fi
    done
    [ "$with" -gt 0 ] && [ "$without" -gt 0 ] || fail "R3track was taken by $with programs and refused by $without"
    expect 2 "notaprogram" "$binary" --geometry notaprogram Label1
    expect 2 "--geometry" "$binary" --geometry "${programs[0]}"
    expect 2 "--geometry" "$binary" --geometry

    expect 2 "--bogus" "$binary" --bogus
    [ ! -e --bogus ] || fail "--bogus made a folder"
    expect 2 "two" "$binary" one two
    [ ! -e one ] && [ ! -e two ] || fail "two folders given made one"
    ;;
program)
    # Answered as any command answers them: on stdout, exit 0, no window, so without a display
    # (no DISPLAY, no QT_QPA_PLATFORM: where Qt started, it would fail for want of one).
    command=$(basename "$binary")
    bare() { run timeout 20 env -i PATH="$PATH" "$@"; }
    for help in --help -h; do
        bare LANG=ru_RU.UTF-8 "$binary" "$help"
        [ "$status" -eq 0 ] || fail "$help exited $status (err: $err)"
        [[ "$out" == *"$command [ССЫЛКА]"* && "$out" == *--version* ]] || fail "$help in Russian printed: $out"
    done
    # The language as the window's: the environment's, and a lang= argument before it; one the
    # catalogue lacks (qaa, kept for local use, which no po file may be named) gives English.
    for english in "LANG=en_GB.UTF-8 $binary --help" "LANG=ru_RU.UTF-8 $binary lang=en --help" \
                   "LC_ALL=qaa_ZZ.UTF-8 $binary --help"; do
        # shellcheck disable=SC2086 # the words of the case
        bare $english
        [ "$status" -eq 0 ] || fail "$english exited $status (err: $err)"
        [[ "$out" == *"$command [LINK]"* && "$out" == *--version* ]] || fail "$english printed: $out"
        ! grep -q '[А-Яа-яЁё]' <<<"$out" || fail "$english printed Russian: $out"
    done
    bare "$binary" --version
    [ "$status" -eq 0 ] && [ "$out" = "$command $version" ] || fail "--version exited $status and printed '$out' (err: $err)"
    bare "$binary" '#r1=2.5' --version
    [ "$status" -eq 0 ] && [ "$out" = "$command $version" ] || fail "--version after a link printed '$out' (err: $err)"
    ;;
rectifier-trace)
    expect 0 "" "$binary" --version
    [ "$out" = "rectifier-trace $version" ] || fail "--version printed '$out'"
    expect 0 "" "$binary" --circuit choke --measure --version
    [ "$out" = "rectifier-trace $version" ] || fail "--version after other options printed '$out'"
    ;;
*)
    echo "usage: $0 x-probe X_PROBE | window-snapshot WINDOW_SNAPSHOT PROGRAM... | program PROGRAM VERSION |" \
         "rectifier-trace RECTIFIER_TRACE VERSION" >&2
    exit 2
    ;;
esac

if [ "$failures" -gt 0 ]; then
    echo "$tool: $failures failures" >&2
    exit 1
fi
echo "$tool: ok"
