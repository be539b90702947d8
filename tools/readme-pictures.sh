#!/usr/bin/env bash
# Builds window-snapshot and renders the README's pictures into docs/: the windows at start-up
# side by side (windows.png) and each window with its measurement panel
# (<program>-measurements.png), the first program comparing with a pinned run
# (<program>-compare.png) and its switch-on peak marked beyond the scale at 200 %
# (<program>-off-scale-zoom-200.png), with Russian number formats as the software-centre
# pictures have them; then the first program's page at a desktop's width and the last one's
# at a phone's (web-desktop.png, web-phone.png). The programs are RECTIFIER_PROGRAMS in the
# top CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh window-snapshot
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
env -u QT_SCALE_FACTOR LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen build/bin/window-snapshot "$shots" >/dev/null
mkdir -p docs
read -ra programs < <(sed -n 's/^set(RECTIFIER_PROGRAMS \(.*\))$/\1/p' CMakeLists.txt)
for picture in windows "${programs[@]/%/-measurements}" "${programs[0]}-compare" "${programs[0]}-off-scale-zoom-200"; do
    cp "$shots/$picture.png" "docs/$picture.png"
    echo "docs/$picture.png"
done

tools/build-web.sh >/dev/null
node tools/page-pictures.mjs build-web docs "${programs[0]}" "${programs[-1]}"
