#!/usr/bin/env bash
# Builds the Debian package into a scratch folder and checks it as a lab's IT would: lintian
# and the AppStream validator find nothing to fix, the package depends on the libraries and
# a Cyrillic font, and a program (the first named) started from the unpacked tree opens its window.
# usage: package_test.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
programs=("${@:2}")
here=$(cd "$(dirname "$0")/.." && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
. "$here/tools/xvfb.sh"

make_scratch
fail() { echo "package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack did not make one package"
deb=${debs[0]}
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ $depends == *libqt6widgets6* ]] || fail "the libraries the programs link are not among the dependencies"
[[ $depends == *fonts-* ]] || fail "no font among the dependencies"

status=0
# lintian leaves a temporary file behind: keep it in the scratch folder.
tags=$(TMPDIR=$work lintian --fail-on error,warning --display-info "$deb" 2>&1 | sed '/running with root privileges/d') ||
    status=$?
echo "lintian: ${tags:-no tags}"
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings"

root=$work/root
dpkg-deb -x "$deb" "$root"
for program in "${programs[@]}"; do
    for file in usr/bin/$program usr/share/applications/$program.desktop usr/share/icons/hicolor/scalable/apps/$program.svg \
                usr/share/man/man1/$program.1.gz usr/share/metainfo/*.$program.metainfo.xml; do
        compgen -G "$root/$file" >/dev/null || fail "no $file in the package"
    done
done
for file in usr/bin/rectifier-trace usr/share/man/man1/rectifier-trace.1.gz; do
    [ -e "$root/$file" ] || fail "no $file in the package"
done
[ -f "$root/usr/share/doc/$(dpkg-deb -f "$deb" Package)/copyright" ] || fail "no copyright file"
desktop-file-validate "$root"/usr/share/applications/*.desktop
echo "appstreamcli:"
appstreamcli validate-tree --no-net "$root" || fail "the software-centre metadata does not validate"

start_xvfb
export QT_QPA_PLATFORM=xcb
started=${programs[0]}
"$root/usr/bin/$started" &
app=$!
wait_for_window "$(program_titles)" 20 >/dev/null || fail "$started from the unpacked package opened no window"
kill -0 "$app" 2>/dev/null || fail "$started from the unpacked package ended by itself"
echo "$started from the unpacked package opened its window"
