#!/usr/bin/env bash
# Both programs as the Orca screen reader speaks them: a virtual X server, a session bus that
# starts the AT-SPI bus and registry on demand, and orca_e2e.py, which runs Orca and the keys.
# usage: orca_e2e.sh PROGRAM_BINARY...
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
for tool in Xvfb xdotool dbus-run-session orca speech-dispatcher /usr/lib/speech-dispatcher-modules/sd_espeak-ng \
    /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
. "$here/tools/xvfb.sh"

make_scratch
start_xvfb 1280x1024
dbus-run-session -- /usr/bin/python3 "$here/tests/orca_e2e.py" "$@"
