#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Usage: scripts/install-deps.sh build|test
set -euo pipefail

packages=(cmake g++ make pkg-config juce-modules-source juce-tools)

if [ "${1:-build}" = test ]; then
    # GoogleTest, Google Benchmark, a virtual display for the editor's tests, and the locale
    # sources for the test that runs the editor under a decimal-comma locale.
    # clang and libFuzzer build the fuzz targets of the chunk reader and the state block.
    packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth locales
               clang-14 libfuzzer-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
