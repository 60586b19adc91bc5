#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Usage: scripts/install-deps.sh build|test
#
# Installing needs root: run it as root, or as a user who may use sudo.
set -euo pipefail

packages=(cmake g++ make pkg-config juce-modules-source juce-tools)

if [ "${1:-build}" = test ]; then
    # GoogleTest, Google Benchmark, a virtual display for the editor's tests, and the locale
    # sources for the test that runs the editor under a decimal-comma locale.
    packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth locales)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "These Debian packages are missing: ${missing[*]}"

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo >&2
        echo "Installing them needs root, and this user is neither root nor has sudo." >&2
        echo "Install them as root, for example with su (it asks for root's password):" >&2
        echo >&2
        echo "    su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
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

echo
echo "[2/2] Installing ${#missing[@]} packages and what they need (a few minutes on a fresh machine)"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
echo
