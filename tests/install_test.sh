#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs of it.
# usage: install_test.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
programs=("${@:2}")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for program in "${programs[@]}"; do
    bin="$prefix/bin/$program"
    desktop="$prefix/share/applications/$program.desktop"
    icon="$prefix/share/icons/hicolor/scalable/apps/$program.svg"
    [ -x "$bin" ] || { echo "no $bin" >&2; exit 1; }
    [ -f "$desktop" ] || { echo "no $desktop" >&2; exit 1; }
    [ -f "$icon" ] || { echo "no $icon" >&2; exit 1; }
    desktop-file-validate "$desktop"
    grep -q "^Exec=$program$" "$desktop" || { echo "$desktop does not start $program" >&2; exit 1; }
    grep -q "^Icon=$program$" "$desktop" || { echo "$desktop does not name its icon" >&2; exit 1; }
    grep -q '^Name\[ru\]=' "$desktop" || { echo "$desktop has no Russian name" >&2; exit 1; }
    grep -q '<svg' "$icon" || { echo "$icon is not an SVG picture" >&2; exit 1; }
done

# Every command with its manual page, which man renders without a warning; the trace tool's
# names every option its --help names.
for command in "${programs[@]}" rectifier-trace; do
    page="$prefix/share/man/man1/$command.1.gz"
    [ -x "$prefix/bin/$command" ] || { echo "no $prefix/bin/$command" >&2; exit 1; }
    [ -f "$page" ] || { echo "no $page" >&2; exit 1; }
    warnings=$(zcat "$page" | groff -k -man -ww -z -Tutf8 2>&1)
    [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
done
page=$(zcat "$prefix/share/man/man1/rectifier-trace.1.gz")
options=$("$prefix/bin/rectifier-trace" --help | grep -oE '^  -[^ ,]+(, -[^ ]+)?' | tr -d ' ' | tr ',' '\n')
[ -n "$options" ] || { echo "rectifier-trace --help names no options" >&2; exit 1; }
for option in $options; do
    grep -qF "\fB${option//-/\\-}\fR" <<<"$page" || { echo "the manual page of rectifier-trace lacks $option" >&2; exit 1; }
done
echo "installed ${programs[*]} with their desktop entries and icons, and every command's manual page"
