#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, when missing.
set -euo pipefail

packages=(
    build-essential cmake
    libgtest-dev libbenchmark-dev
    qt6-base-dev libqt6gui6 libx11-dev
    # The lab report draws the chart's SVG into its PDF; the report's test reads the PDF back.
    qt6-svg-dev poppler-utils
    # A chart's audio trace plays through Qt's audio output.
    qt6-multimedia-dev
    # Qt's own texts (file dialogs, standard buttons) in the window's language; Python makes
    # the texts' catalogue into code.
    qt6-translations-l10n python3
    fontconfig fonts-liberation fonts-dejavu-core
    xvfb xauth xdotool desktop-file-utils
    dpkg-dev file lintian appstream
    # The manual pages checked for warnings as man renders them.
    groff-base
    dbus at-spi2-core python3-pyatspi
    # What a blind student hears: the screen reader and its speech, checked by the orca test.
    orca speech-dispatcher speech-dispatcher-espeak-ng
    # The browser edition: its compiler, and the browser and Node that its test drives.
    emscripten node-acorn nodejs chromium
)
# Node from elsewhere may bring its own npm and conflict with Debian's package of it.
command -v npm >/dev/null || packages+=(npm)
# Only the check against SPICE needs these; where they cannot be had, it reports a skip.
optional=(ngspice)

missing() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}
mapfile -t needed < <(missing "${packages[@]}")
mapfile -t wanted < <(missing "${optional[@]}")
[ ${#needed[@]} -eq 0 ] && [ ${#wanted[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Installing Debian packages needs root, and there is no sudo here. As root, run:" >&2
        echo "  apt-get install ${needed[*]} ${wanted[*]}" >&2
        [ ${#needed[@]} -eq 0 ] || exit 1
        exit 0  # only the optional ones are missing
    fi
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
install() {
    echo "Installing: $*"
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$@"
}
# Without the package lists only the optional packages may go without.
"${sudo[@]}" apt-get update -qq || [ ${#needed[@]} -eq 0 ]
[ ${#needed[@]} -eq 0 ] || install "${needed[@]}"
[ ${#wanted[@]} -eq 0 ] || install "${wanted[@]}" ||
    echo "Could not install ${wanted[*]}; the check against SPICE will report a skip." >&2
