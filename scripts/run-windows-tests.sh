#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, headless, in a Wine prefix inside the build tree.
# Usage: scripts/run-windows-tests.sh <build dir> [ctest arguments]
set -euo pipefail

build_dir="$(cd "$1" && pwd)"
shift

export WINEPREFIX="$build_dir/wine-prefix"
export WINEDEBUG=-all,err+all,err-winediag
unset DISPLAY WAYLAND_DISPLAY

wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
run="$(dirname "$0")/../cmake/wine-run.sh"

# One Wine server for the whole run, so each test program starts in about a second. The
# prefix's services are started here, detached from the test runner's output: started by a
# test instead, they would inherit its pipes and keep CTest waiting for them to close.
mkdir -p "$WINEPREFIX"
# A run that was killed may have left its server behind, which would refuse a second one:
# the prefix is the build's own, so that server and what it still runs are stopped first.
{ "$wineserver" -k 2>/dev/null && "$wineserver" -w; } || true
"$wineserver" -p
trap '"$wineserver" -k' EXIT
"$run" wineboot </dev/null >/dev/null 2>&1

cd "$build_dir"
ctest --output-on-failure "$@"
