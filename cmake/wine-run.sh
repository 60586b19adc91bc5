#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, headless and quiet, in a Wine prefix
# inside the build tree (WINEPREFIX, when set, picks another). The first run creates it.
set -euo pipefail

program="$1"
shift

if [ -z "${WINEPREFIX:-}" ]; then
    build_dir="$(cd "$(dirname "$program")" && pwd)"
    while [ "$build_dir" != / ] && [ ! -f "$build_dir/CMakeCache.txt" ]; do
        build_dir="$(dirname "$build_dir")"
    done
    export WINEPREFIX="$build_dir/wine-prefix"
fi

export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono and no Gecko: nothing here uses .NET or HTML, and setting up a prefix would
# otherwise ask to download them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=;mshtml=}"

# Debian's wine64 package installs the loader beside its libraries; the wine package adds
# the command.
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
exec "$wine" "$program" "$@"
