#!/usr/bin/env bash
# Builds everything (modules, tests, benchmarks) for Linux and for 64-bit Windows, and runs
# every test: the Linux ones natively, the Windows modules' hosts under Wine.
# Tests that open windows run on a virtual X display when none is present.
#
#   ./test.sh              Release builds in build-tests/ (Linux) and build-tests-win/ (Windows)
#   ./test.sh --sanitize   the Linux build and its tests under AddressSanitizer and
#                          UndefinedBehaviorSanitizer, in build-sanitize/ (slower; known system
#                          leaks are suppressed by tests/sanitizers/lsan.supp)
set -euo pipefail
cd "$(dirname "$0")"

build=build-tests
options=()
windows=true

case "${1:-}" in
    "") ;;
    --sanitize)
        build=build-sanitize
        windows=false
        # LeakSanitizer sees every leak, JUCE's counted objects included.
        options+=(-DVELLOMARIC_SANITIZE=ON -DVELLOMARIC_CHECK_LEAKS=OFF)
        # The slow unwinder sees through the system's libraries, which the suppressions name.
        export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:fast_unwind_on_malloc=0"
        export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizers/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        ;;
    *)
        echo "Usage: $0 [--sanitize]" >&2
        exit 2
        ;;
esac

if [ "$windows" = true ]; then
    scripts/install-deps.sh test all
else
    scripts/install-deps.sh test linux
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=ON "${options[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

if [ "$windows" = true ]; then
    cmake -S . -B build-tests-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=ON >/dev/null
    cmake --build build-tests-win --parallel "$(nproc)"
fi

# A German locale of our own, so the readouts are also tested under a decimal comma.
mkdir -p "$build/locales"
[ -d "$build/locales/de_DE.UTF-8" ] || localedef -i de_DE -f UTF-8 "$build/locales/de_DE.UTF-8" || true

(
    export LOCPATH="$(pwd)/$build/locales"
    cd "$build"

    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)"
    else
        ctest --output-on-failure --parallel "$(nproc)"
    fi
)

if [ "$windows" = true ]; then
    scripts/run-windows-tests.sh build-tests-win --parallel "$(nproc)"
fi
