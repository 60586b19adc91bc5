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

# A new machine's automatic updates often hold the package manager for minutes after boot:
# wait for them rather than stop at apt's "Could not get lock", and give up only after long.
lock_wait_minutes=30
lock_wait_seconds=$((lock_wait_minutes * 60))
package_manager_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
                       /var/cache/apt/archives/lock)

# The process that holds one of the package manager's locks (apt and dpkg take them with
# fcntl, so /proc/locks lists them by inode), if any.
lock_holder() {
    local lock inode holder

    for lock in "${package_manager_locks[@]}"; do
        [ -e "$lock" ] || continue
        inode="$(stat -c %i "$lock")"
        holder="$(awk -v inode="$inode" '$2 != "->" { split($6, id, ":"); if (id[3] == inode) { print $5; exit } }' /proc/locks)"

        if [ -n "$holder" ]; then
            echo "$holder ($(cat "/proc/$holder/comm" 2>/dev/null || echo "another process"))"
            return 0
        fi
    done

    return 1
}

busy_message() {
    echo "The package manager stayed busy for $lock_wait_minutes minutes${1:+ (held by process $1)}." >&2
    echo "Let it finish (or stop it), then run this again." >&2
}

# apt-get update has no lock time-out of its own, so its wait is ours.
wait_for_package_manager() {
    local holder waited=0
    holder="$(lock_holder)" || return 0
    echo "Waiting for the package manager, which process $holder holds (up to $lock_wait_minutes minutes)..."

    while holder="$(lock_holder)"; do
        if [ "$waited" -ge "$lock_wait_seconds" ]; then
            busy_message "$holder"
            exit 1
        fi

        sleep 5
        waited=$((waited + 5))
    done
}

# apt-get with apt's own lock time-out, for a lock taken after the wait above; apt repeats its
# waiting line every second, of which one is shown.
apt_get() {
    local status=0 holder
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" "$@" |
        awk '/^Waiting for cache lock/ { if (shown++) next } { print; fflush() }' || status=$?

    if [ "$status" -ne 0 ] && holder="$(lock_holder)"; then
        busy_message "$holder"
    fi

    return "$status"
}

echo
echo "[1/2] Updating the package lists"
wait_for_package_manager
apt_get update -q

[ ${#missing[@]} -eq 0 ] && exit 0

echo
echo "[2/2] Installing ${#missing[@]} packages and what they need (a few minutes on a fresh machine)"
wait_for_package_manager
apt_get install -y -q --no-install-recommends "${missing[@]}"
echo
