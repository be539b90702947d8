#!/usr/bin/env bash
# Builds window-snapshot and renders the README's pictures into docs/: both windows at
# start-up side by side (windows.png) and each window with its measurement panel
# (pontel-measurements.png, dravik-measurements.png), Pontel comparing with a pinned run
# (pontel-compare.png), Pontel's switch-on peak marked beyond the scale at 200 %
# (pontel-off-scale-zoom-200.png), with Russian number formats as the
# software-centre pictures have them; then the browser pages at a desktop's and a phone's
# width (web-desktop.png, web-phone.png).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh window-snapshot
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
env -u QT_SCALE_FACTOR LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen build/bin/window-snapshot "$shots" >/dev/null
mkdir -p docs
for picture in windows pontel-measurements dravik-measurements pontel-compare pontel-off-scale-zoom-200; do
    cp "$shots/$picture.png" "docs/$picture.png"
    echo "docs/$picture.png"
done

tools/build-web.sh >/dev/null
node tools/page-pictures.mjs build-web docs
