#!/usr/bin/env bash
# Runs one program under a real (virtual) X server as a person would: keyboard on a
# slider, a mouse press on a curve, the readout's box closed with Enter, optionally a
# slider dragged by its thumb from its lowest position, the sweep lengthened by its key,
# the window closed.
# usage: e2e.sh PROGRAM_BINARY X_PROBE WINDOW_SNAPSHOT TITLE [TABS SLIDER CAPTION]
# where SLIDER, to drag, is TABS presses of Tab on from R1track and CAPTION shows its value.
set -euo pipefail
program=$1 probe=$2 snapshot=$3 title=$4
drag=("${@:5}")
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/xvfb.sh"

make_scratch
fail() { echo "e2e $title: $*" >&2; exit 1; }

# Where the program's own layout puts a control: "x y width height".
geometry() { QT_QPA_PLATFORM=offscreen "$snapshot" --geometry "$(basename "$program")" "$1" 2>/dev/null; }

# Runs the command until it succeeds, for at most $1 seconds.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}
# A screenshot of the window to $work/now.png, then: the box "x y w h" differs from the
# picture $1 (x-probe same exits 1); a box the probe cannot compare (exit 2) ends the test.
changed() {
    "$probe" shot "$work/now.png" "$window" || return 1
    local status=0
    "$probe" same "$1" "$work/now.png" $2 || status=$?
    [ "$status" -le 1 ] || fail "x-probe cannot compare the box $2"
    [ "$status" -eq 1 ]
}

read -r caption < <(geometry Label1) || fail "window-snapshot does not know Label1"
export QT_QPA_PLATFORM=xcb  # a real X client, whatever the test environment says
start_xvfb
"$program" &
app=$!
window=$(wait_for_window "$(program_titles)" 20) || fail "no window with the program's title"
xdotool windowfocus --sync "$window"
wait_for_curves "$probe" "$window" "$work/now.png" 10 || fail "the window did not draw its curves"

# Tab from the current-scale group to R1track, then one step right: R1 0.5 becomes 0.6.
cp "$work/now.png" "$work/before.png"
xdotool key Tab Right
within 5 changed "$work/before.png" "$caption" || fail "the series resistance caption did not change after Tab and Right"
cp "$work/now.png" "$work/after.png"

# Press a point of the yellow load curve, right half of the chart, with the real mouse.
read -r x y < <("$probe" find "$work/after.png" ffff00 260 5 240 235) || fail "no yellow curve on the chart"
xdotool mousemove --window "$window" "$x" "$y" click 1
box=$(wait_for_window "^$title\$" 10) || fail "no message box titled $title after pressing the curve"
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && fail "Enter did not close the message box"

# A value typed in R1track's field (a double press on its caption opens it) and refused: the message closed by Return, then by Esc; the program
# still runs and the field, still open, has the refused text selected, so what is typed next
# replaces it and is applied.
box_gone() { ! xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; }
xdotool windowfocus --sync "$window"
"$probe" shot "$work/before-typed.png" "$window"
read -r cx cy cw ch <<<"$caption"
xdotool mousemove --window "$window" $((cx + cw / 2)) $((cy + ch / 2)) click --repeat 2 --delay 80 1
sleep 0.3
xdotool type --delay 50 100
for close in Return Escape; do
    xdotool key Return
    box=$(wait_for_window "^$title\$" 10) || fail "no message box after a refused value"
    xdotool windowfocus --sync "$box" key "$close"
    within 5 box_gone || fail "$close did not close the refusal's message box"
    sleep 0.3
    kill -0 "$app" 2>/dev/null || fail "the program died after the refusal's box was closed by $close"
done
xdotool type --delay 50 2,5
xdotool key Return
within 5 changed "$work/before-typed.png" "$caption" || fail "a value typed after a refusal was not applied"
"$probe" shot "$work/typed.png" "$window"

# Tab on to the slider, Home to its lowest position; the thumb there is what differs from
# the slider at its highest (End). A real drag from the thumb's visible centre moves it.
if [ ${#drag[@]} -eq 3 ]; then
    tabs=${drag[0]}
    read -r sx sy sw sh < <(geometry "${drag[1]}") || fail "window-snapshot does not know ${drag[1]}"
    read -r shown < <(geometry "${drag[2]}") || fail "window-snapshot does not know ${drag[2]}"
    xdotool windowfocus --sync "$window"
    "$probe" shot "$work/start.png" "$window"
    for _ in $(seq "$tabs"); do xdotool key Tab; done
    xdotool key End
    within 5 changed "$work/start.png" "$shown" || fail "End on ${drag[1]} did not change its caption"
    cp "$work/now.png" "$work/highest.png"
    xdotool key Home
    within 5 changed "$work/highest.png" "$shown" || fail "Home on ${drag[1]} did not change its caption"
    cp "$work/now.png" "$work/lowest.png"
    read -r tx ty < <("$probe" changed "$work/lowest.png" "$work/highest.png" "$sx" "$sy" $((sw / 2)) "$sh") ||
        fail "no thumb at the slider's lowest position"
    # A hand's pace: the drag moves in four steps.
    xdotool mousemove --window "$window" "$tx" "$ty" mousedown 1
    for step in 10 20 30 40; do
        sleep 0.05
        xdotool mousemove --window "$window" $((tx + step)) "$ty"
    done
    xdotool mouseup 1
    within 5 changed "$work/lowest.png" "$shown" ||
        fail "a drag from the thumb's visible centre ($tx, $ty) did not move ${drag[1]}"
fi

# The sweep by its key from whichever control has the keyboard: the chart is drawn again.
read -r chart < <(geometry Chart1) || fail "window-snapshot does not know Chart1"
xdotool windowfocus --sync "$window"
"$probe" shot "$work/before-sweep.png" "$window"
xdotool key ctrl+Right
within 5 changed "$work/before-sweep.png" "$chart" || fail "Ctrl+Right did not lengthen the sweep"

# The projector's zoom by its keys, as a keyboard types them: Ctrl and plus (with Shift), Ctrl
# and the equals key, then Ctrl+0 back to the designed size.
size_is() {
    [ "$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')" = "$1" ]
}
xdotool key ctrl+plus
within 5 size_is 846x604 || fail "Ctrl+Plus did not zoom the window to 125 %"
xdotool key ctrl+equal
within 5 size_is 1016x725 || fail "Ctrl+= did not zoom the window to 150 %"
xdotool key ctrl+0
within 5 size_is 677x483 || fail "Ctrl+0 did not bring the window back to its designed size"

# Close the window as a window manager would; the program must end with 0.
"$probe" close "$window"
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program did not end after its window was closed"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "the program ended with $status"
echo "e2e $title: ok"
