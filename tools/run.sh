#!/usr/bin/env bash
# Installs what is missing, builds, and starts one program: the first of RECTIFIER_PROGRAMS in
# the top CMakeLists.txt by default, or the one named.
# Without a display it runs the program under a virtual X server, saves a screenshot of the
# window after start-up, says where, and ends.
# "web" builds the browser edition instead and says where its pages are; without a display
# it saves a headless browser's screenshot of each.
set -euo pipefail
cd "$(dirname "$0")/.."
read -ra programs < <(sed -n 's/^set(RECTIFIER_PROGRAMS \(.*\))$/\1/p' CMakeLists.txt)
program=${1:-${programs[0]}}
if [[ " ${programs[*]} web " != *" $program "* ]]; then
    echo "usage: tools/run.sh [$(IFS='|'; echo "${programs[*]}")|web]" >&2
    exit 2
fi

tools/install-deps.sh
if [ "$program" = web ]; then
    tools/build-web.sh
    echo "The browser edition, each page one file that works opened from disk:"
    for page in index "${programs[@]}"; do echo "  $(pwd)/build-web/$page.html"; done
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        mkdir -p build-web/screenshots
        profile=$(mktemp -d)
        trap 'rm -rf "$profile"' EXIT
        for page in "${programs[@]}"; do
            # The module starts after the page loads; the budget lets it draw first.
            chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
                --disable-background-networking --disable-component-update --disable-sync \
                --user-data-dir="$profile" --window-size=800,560 --virtual-time-budget=5000 \
                --screenshot="build-web/screenshots/$page.png" "file://$(pwd)/build-web/$page.html" >/dev/null 2>&1
        done
        echo "No display here: saved each page as a headless browser shows it to $(pwd)/build-web/screenshots/"
    elif command -v xdg-open >/dev/null; then
        xdg-open build-web/index.html
    fi
    exit 0
fi
tools/build.sh "$program" x-probe  # what the screenshot needs, and no more

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "build/bin/$program"
fi

. tools/xvfb.sh
make_scratch
start_xvfb
export QT_QPA_PLATFORM=xcb
"build/bin/$program" &
app=$!
window=$(wait_for_window "$(program_titles)" 20) || { echo "$program did not open its window" >&2; exit 1; }
mkdir -p build/screenshots
shot="build/screenshots/$program.png"
wait_for_curves build/bin/x-probe "$window" "$shot" 10 || echo "$program did not draw its curves in time" >&2
echo "No display here: ran $program under Xvfb and saved its window after start-up to $(pwd)/$shot"
