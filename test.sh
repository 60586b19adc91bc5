#!/usr/bin/env bash
# Builds everything (modules, tests, benchmarks) for Linux and for 64-bit Windows, and runs
# every test: the Linux ones natively, the Windows modules' hosts under Wine.
# Tests that open windows run on a virtual X display when none is present.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test

cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=ON >/dev/null
cmake --build build-tests --parallel "$(nproc)"

cmake -S . -B build-tests-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=ON >/dev/null
cmake --build build-tests-win --parallel "$(nproc)"

# A German locale of our own, so the readouts are also tested under a decimal comma.
mkdir -p build-tests/locales
[ -d build-tests/locales/de_DE.UTF-8 ] || localedef -i de_DE -f UTF-8 build-tests/locales/de_DE.UTF-8 || true

(
    export LOCPATH="$(pwd)/build-tests/locales"
    cd build-tests

    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)"
    else
        ctest --output-on-failure --parallel "$(nproc)"
    fi
)

scripts/run-windows-tests.sh build-tests-win --parallel "$(nproc)"
