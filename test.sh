#!/usr/bin/env bash
# Builds everything (modules, tests, benchmarks) and runs every test.
# Tests that open windows run on a virtual X display when none is present.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test

cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=ON >/dev/null
cmake --build build-tests --parallel "$(nproc)"

cd build-tests
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)"
else
    ctest --output-on-failure --parallel "$(nproc)"
fi
