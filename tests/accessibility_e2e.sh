#!/usr/bin/env bash
# Both programs with the accessibility bridge on: a virtual X server, a session bus that
# starts the AT-SPI bus and registry on demand, and the AT-SPI client in accessibility_e2e.py.
# usage: accessibility_e2e.sh PROGRAM_BINARY...
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
for tool in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
. "$here/tools/xvfb.sh"

make_scratch
start_xvfb
dbus-run-session -- /usr/bin/python3 "$here/tests/accessibility_e2e.py" "$@"
