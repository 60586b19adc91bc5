#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Usage: scripts/install-deps.sh build|test [all|linux|windows]
set -euo pipefail

purpose="${1:-build}"
platforms="${2:-all}"

packages=(cmake g++ make pkg-config juce-modules-source juce-tools)

if [ "$platforms" != linux ]; then
    # The Windows modules: Debian's mingw-w64 cross-compilers (posix threads), its mingw zlib,
    # and dpkg-source, which unpacks the libpng and libjpeg source packages the build fetches.
    packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev)
fi

if [ "$purpose" = test ]; then
    # GoogleTest, Google Benchmark, a virtual display for the editor's tests, and the locale
    # sources for the test that runs the editor under a decimal-comma locale.
    packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth locales)

    # Wine runs the Windows modules' tests.
    if [ "$platforms" != linux ]; then
        packages+=(wine64)
    fi
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

# The Windows build asks apt's indexes which Debian archives to fetch sources from.
needs_indexes=false
if [ "$platforms" != linux ] && [ -z "$(apt-get indextargets 'Created-By: Packages' 'Origin: Debian' 2>/dev/null)" ]; then
    needs_indexes=true
fi

[ ${#missing[@]} -eq 0 ] && [ "$needs_indexes" = false ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
