#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Usage: scripts/install-deps.sh build|test [all|linux|windows]
#
# Installing needs root: run it as root, or as a user who may use sudo.
set -euo pipefail

purpose="${1:-build}"
platforms="${2:-all}"

# libfontconfig-dev: on Linux the editor asks fontconfig for a typeface with Japanese glyphs.
packages=(cmake g++ make pkg-config juce-modules-source juce-tools libfontconfig-dev)

if [ "$platforms" != linux ]; then
    # The Windows modules: Debian's mingw-w64 cross-compilers (posix threads), its mingw zlib,
    # and dpkg-source, which unpacks the libpng and libjpeg source packages the build fetches.
    packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev)
fi

if [ "$purpose" = test ]; then
    # GoogleTest, Google Benchmark, a virtual display for the editor's tests, and the locale
    # sources for the tests that run the editor under a decimal-comma locale and a Japanese
    # one. A small Japanese typeface (VL Gothic) and DejaVu, the one typeface of the test
    # that has no Japanese, for the About box's Japanese and English texts.
    # clang and libFuzzer build the fuzz targets of the chunk reader and the state block;
    # they link clang's sanitizer and fuzzer runtimes, which clang only recommends.
    packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth locales
               fonts-vlgothic fonts-dejavu-core
               clang-14 libfuzzer-14-dev libclang-rt-14-dev)

    # Wine runs the Windows modules' tests.
    if [ "$platforms" != linux ]; then
        packages+=(wine64)
    fi
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

# The Windows build asks apt's package lists which Debian archives to fetch sources from;
# a machine may have installed everything and then dropped its lists.
lists_missing=false
if [ "$platforms" != linux ] && [ -z "$(apt-get indextargets 'Created-By: Packages' 'Origin: Debian' 2>/dev/null)" ]; then
    lists_missing=true
fi

[ ${#missing[@]} -eq 0 ] && [ "$lists_missing" = false ] && exit 0

if [ ${#missing[@]} -eq 0 ]; then
    echo "The Windows build needs apt's package lists, and there are none."
else
    echo "These Debian packages are missing: ${missing[*]}"
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo >&2
        echo "Installing them needs root, and this user is neither root nor has sudo." >&2
        echo "Install them as root, for example with su (it asks for root's password):" >&2
        echo >&2
        echo "    su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]:-}'" >&2
        echo >&2
        echo "then run the build again." >&2
        exit 1
    fi

    echo "Installing them needs root: apt-get runs through sudo, which may ask for your password."
    sudo=(sudo)
fi

echo
echo "[1/2] Updating the package lists"
"${sudo[@]}" apt-get update -q

[ ${#missing[@]} -eq 0 ] && exit 0

echo
echo "[2/2] Installing ${#missing[@]} packages and what they need (a few minutes on a fresh machine)"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
echo
