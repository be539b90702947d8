#!/usr/bin/env bash
# The window on a 1366 x 768 screen: at its designed place at display scale 1, and wholly on
# the screen at 1.25, where the designed place would put its bottom off it.
# usage: screen_fit_test.sh PROGRAM_BINARY
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/xvfb.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: Xvfb or xdotool is missing"; exit 77; }
make_scratch
start_xvfb 1366x768
export QT_QPA_PLATFORM=xcb

fail() {
    echo "screen fit: $*" >&2
    exit 1
}

for scale in 1 1.25; do
    QT_SCALE_FACTOR=$scale "$program" &
    app=$!
    window=$(wait_for_window "$(program_titles)" 20) || fail "no window at scale $scale"
    # The program places the window again once it has shown it; wait until it stands still.
    previous=
    for _ in $(seq 50); do
        geometry=$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')
        [ "$geometry" = "$previous" ] && break
        previous=$geometry
        sleep 0.1
    done
    eval "$geometry"
    echo "scale $scale: the window at $X,$Y, $WIDTH x $HEIGHT"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1366 ] && [ $((Y + HEIGHT)) -le 768 ] ||
        fail "at scale $scale the window at $X,$Y, $WIDTH x $HEIGHT is not wholly on the 1366 x 768 screen"
    if [ "$scale" = 1 ]; then
        [ "$X,$Y" = "187,168" ] || fail "at scale 1 the window opens at $X,$Y, not at its designed 187,168"
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
done
echo "screen fit: ok"
