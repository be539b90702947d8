# Sourced: start_xvfb [WIDTHxHEIGHT] starts a virtual X server on a free display, 1024x768
# unless told, and exports DISPLAY; stop_xvfb ends it. For machines without a display.

start_xvfb() {
    local fdfile logfile
    fdfile=$(mktemp)
    logfile=$(mktemp)
    # -noreset: by default the server resets when its last client leaves, and a program
    # connecting just then (after a probe such as xdotool) is turned away.
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 3>"$fdfile" 2>"$logfile" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
        echo "Xvfb did not start:" >&2
        cat "$logfile" >&2
        rm -f "$fdfile" "$logfile"
        stop_xvfb
        return 1
    fi
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile" "$logfile"
}

# Never fails, so that it cannot cut short an EXIT trap under set -e.
stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    XVFB_PID=
}

# For a script that runs a program under Xvfb: a scratch folder $work, which is also the X
# clients' runtime folder, and on exit the program whose id is in $app ended, the server
# stopped and the folder removed.
make_scratch() {
    work=$(mktemp -d)
    export XDG_RUNTIME_DIR=$work
    app=
    trap 'end_scratch' EXIT
}
end_scratch() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}

# Waits up to $4 seconds until window $2, shot by the x-probe $1 into the file $3, shows
# its yellow load curve: the first paint has landed.
wait_for_curves() {
    local probe=$1 window=$2 file=$3
    for _ in $(seq $(( ${4:-10} * 20 ))); do
        "$probe" shot "$file" "$window" && "$probe" find "$file" ffff00 260 5 240 235 >/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# The windows' title in every language of the catalogue, as a pattern for wait_for_window.
program_titles() {
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    echo "^($(python3 "$root/tools/catalogue.py" text "$root/po" Title | paste -sd'|'))\$"
}

# Prints the id of the first window whose title matches $1, waiting up to $2 seconds.
wait_for_window() {
    local id
    for _ in $(seq $(( ${2:-10} * 10 ))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
