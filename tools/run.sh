#!/usr/bin/env bash
# Installs what is missing, builds, and starts one program: pontel (the default) or dravik.
# Without a display it runs the program under a virtual X server, saves a screenshot of the
# window after start-up, says where, and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-pontel}
case "$program" in
    pontel|dravik) ;;
    *) echo "usage: tools/run.sh [pontel|dravik]" >&2; exit 2 ;;
esac

tools/install-deps.sh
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
window=$(wait_for_window "Модель выпрямителя" 20) || { echo "$program did not open its window" >&2; exit 1; }
mkdir -p build/screenshots
shot="build/screenshots/$program.png"
wait_for_curves build/bin/x-probe "$window" "$shot" 10 || echo "$program did not draw its curves in time" >&2
echo "No display here: ran $program under Xvfb and saved its window after start-up to $(pwd)/$shot"
