#!/usr/bin/env bash
# Unpacks a Debian source package, with Debian's patches applied, into a directory of the
# build tree. It asks the Debian archives this machine's apt is configured for, through
# apt-get with a state of its own under <work dir>: the machine's apt configuration and
# caches are left as they are, and the archive's signed indexes vouch for what comes down.
#
# Usage: fetch-debian-source.sh <source package> <work dir> <destination dir>
set -euo pipefail

package="$1"
work="$(mkdir -p "$2" && cd "$2" && pwd)"
destination="$3"

mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/sources.list.d"

# One deb-src line for every Debian archive apt installs binary packages from.
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' 'Origin: Debian' \
    | sort -u \
    | while read -r uri release component; do
          echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release $component"
      done > "$work/sources.list"

if [ ! -s "$work/sources.list" ]; then
    echo "fetch-debian-source: apt knows no Debian archive (run apt-get update first)" >&2
    exit 1
fi

apt_options=(
    -o "Dir::Etc::SourceList=$work/sources.list"
    -o "Dir::Etc::SourceParts=$work/sources.list.d"
    -o "Dir::State::Lists=$work/lists"
    -o "Dir::Cache=$work/cache"
    -o "APT::Sandbox::User=$(id -un)"
    -o "Debug::NoLocking=true"
    -qq)

apt-get "${apt_options[@]}" update

# The newest version the archives list whose files they serve: a mirror may index a
# security update before its pool carries the source.
for version in $(apt-cache "${apt_options[@]}" showsrc "$package" | awk '/^Version:/ { print $2 }' | sort -rV -u); do
    rm -rf "$work/download"
    mkdir -p "$work/download"

    if (cd "$work/download" && apt-get "${apt_options[@]}" source --download-only "$package=$version" 2>/dev/null); then
        rm -rf "$destination"
        dpkg-source --no-check -x "$work/download/"*.dsc "$destination" >/dev/null
        echo "fetch-debian-source: $package $version"
        exit 0
    fi
done

echo "fetch-debian-source: no version of $package could be fetched" >&2
exit 1
