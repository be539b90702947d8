#!/usr/bin/env bash
# Builds the browser edition into build-web/: a page <program>.html for each program, each one
# self-contained file that works opened from disk, and index.html linking them.
set -euo pipefail
cd "$(dirname "$0")/.."

# Emscripten's JavaScript optimiser needs acorn, which Debian keeps with its node modules.
files=$(dpkg -L node-acorn 2>/dev/null) && acorn=$(grep -m1 '/acorn/package.json$' <<<"$files") ||
    { echo "node-acorn is missing: run tools/install-deps.sh" >&2; exit 1; }
export NODE_PATH="$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}"

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DRECTIFIER_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-web -j"$(nproc)" --target pages
