#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, headless, in a Wine prefix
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

# Wine's own traces stay off, but its errors are kept: a program that Wine fails to start
# then says why. Only the notices that no display driver is loaded are dropped: the tests
# run headless on purpose.
export WINEDEBUG="${WINEDEBUG:--all,err+all,err-winediag}"
# No Mono and no Gecko: nothing here uses .NET or HTML, and setting up a prefix would
# otherwise ask to download them. No crash debugger either: Wine's, started on an unhandled
# exception, prints a backtrace and then at times ends the program with status 0, so that a
# test that crashed would pass. Without it the program ends with the exception's code.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=;mshtml=;winedbg.exe=d}"

# Debian's wine64 package installs the loader beside its libraries; the wine package adds
# the command.
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"

# Wine needs the shared user data page at a fixed low address. Debian's wine64 is a fixed-
# address loader without the preloader that would reserve that page before anything else is
# mapped, so with randomisation its heap now and then lands on that page and the start fails
# ("failed to map the shared user data"). Without randomisation the layout is always the one
# that works.
arch="$(uname -m)"
if setarch "$arch" -R true 2>/dev/null; then
    exec setarch "$arch" -R "$wine" "$program" "$@"
fi

# Where the personality can't be changed (some containers forbid it), a start that fails
# that way is tried again: nothing of the program has run yet.
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
for attempt in 1 2 3; do
    status=0
    "$wine" "$program" "$@" 2>"$errors" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q "failed to map the shared user data" "$errors"; then
        break
    fi
done
cat "$errors" >&2
exit "$status"
