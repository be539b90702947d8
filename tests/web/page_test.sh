#!/usr/bin/env bash
# The browser pages in headless Chromium against the native C++: builds the pages
# (incrementally), installs the pinned Node modules where they are missing or stale, then
# runs page_test.mjs. Skips only where Chromium is missing and cannot be installed.
# usage: page_test.sh BUILD_WEB_DIR PAGE_REFERENCE RECTIFIER_TRACE SCREENSHOT_DIR PROGRAM...
set -euo pipefail
[ $# -ge 5 ] || { echo "usage: page_test.sh BUILD_WEB_DIR PAGE_REFERENCE RECTIFIER_TRACE SCREENSHOT_DIR PROGRAM..." >&2; exit 2; }
programs=("${@:5}")
# Absolute, since the test runs from beside this script.
build_web=$(realpath -m "$1") reference=$(realpath -m "$2") trace=$(realpath -m "$3") shots=$(realpath -m "$4")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

chromium=${CHROMIUM:-$(command -v chromium || true)}
if [ -z "$chromium" ]; then
    # tools/install-deps.sh installs it where it can: as root or through sudo.
    "$root/tools/install-deps.sh" >&2 || true
    chromium=$(command -v chromium || true)
    [ -n "$chromium" ] || { echo "skipped: chromium is not installed, and tools/install-deps.sh could not install it"; exit 77; }
fi

"$root/tools/build-web.sh"
for page in "${programs[@]}"; do
    [ -s "$build_web/$page.html" ] || { echo "tools/build-web.sh made no $build_web/$page.html" >&2; exit 1; }
done

# npm keeps its own copy of the lock in node_modules; an older one means the pins changed.
cd "$here"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    # No install scripts: none of the pinned modules needs one, and none may fetch a browser.
    npm ci --no-audit --no-fund --ignore-scripts --prefer-offline
fi

mkdir -p "$shots"
rm -f "$shots"/*.png
RECTIFIER_PROGRAMS="${programs[*]}" CHROMIUM=$chromium node page_test.mjs "$build_web" "$reference" "$trace" "$shots"
