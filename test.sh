#!/usr/bin/env bash
# Builds everything (the fuzz targets, then modules, tests and benchmarks for Linux and for
# 64-bit Windows), then runs every test: the Linux ones natively, the Windows modules' hosts
# under Wine. Both suites run even when the first fails; the summary at the end says how each
# went. Tests that open windows run on a virtual X display when none is present.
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
        export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1"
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

# Each phase says where the run is: a cold run takes minutes, most of them in the builds.
phase() {
    echo
    echo "=== $* ==="
}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=ON "${options[@]}" >/dev/null

# The fuzz targets are a second build of the tree, by clang, inside the Linux one (where
# clang-14 was found); it is built on its own first so that its output stands apart.
if grep -q '^VELLOMARIC_FUZZ_CLANG:FILEPATH=/' "$build/CMakeCache.txt"; then
    phase "Fuzz build (clang, sanitized) in $build/fuzz"
    cmake --build "$build" --target VellomaricFuzzBuild --parallel "$(nproc)"
fi

phase "Linux build in $build"
cmake --build "$build" --parallel "$(nproc)"

if [ "$windows" = true ]; then
    phase "Windows build (mingw-w64) in build-tests-win"
    cmake -S . -B build-tests-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=ON >/dev/null
    cmake --build build-tests-win --parallel "$(nproc)"
fi

# Locales of our own (German and Japanese), so the readouts are also tested under a decimal
# comma; the display-language tests compile the same ones into the same folder themselves.
cmake -DLOCALES="$(pwd)/$build/locales" -P tests/editor/CompileTestLocales.cmake

# Both platforms' tests run, whatever the first gives, and the end says how each went.
phase "Linux tests in $build"
linux_status=0
(
    export LOCPATH="$(pwd)/$build/locales"
    cd "$build"

    if [ -z "${DISPLAY:-}" ]; then
        # -noreset: a test that connects as the last client leaves must not race a reset.
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure --parallel "$(nproc)"
    else
        ctest --output-on-failure --parallel "$(nproc)"
    fi
) || linux_status=$?

windows_status=0
if [ "$windows" = true ]; then
    phase "Windows tests under Wine in build-tests-win"
    scripts/run-windows-tests.sh build-tests-win --parallel "$(nproc)" || windows_status=$?
fi

outcome() {
    if [ "$1" -eq 0 ]; then echo "passed"; else echo "FAILED"; fi
}

phase "Summary"
echo "Linux tests:   $(outcome "$linux_status")"
if [ "$windows" = true ]; then
    echo "Windows tests: $(outcome "$windows_status")"
fi

[ "$linux_status" -eq 0 ] && [ "$windows_status" -eq 0 ]
