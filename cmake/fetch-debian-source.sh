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

# The version of the package this machine has installed, if any, to compare with.
installed="$(dpkg-query -W -f '${source:Package} ${source:Version} ${db:Status-Status}\n' 2>/dev/null \
    | awk -v package="$package" '$1 == package && $3 == "installed" { found = $2 } END { print found }')"

# The newest version the archives list whose files they serve: a mirror may index a
# security update before its pool carries the source.
newest=""
for version in $(apt-cache "${apt_options[@]}" showsrc "$package" | awk '/^Version:/ { print $2 }' | sort -rV -u); do
    newest="${newest:-$version}"
    rm -rf "$work/download"
    mkdir -p "$work/download"

    if (cd "$work/download" && apt-get "${apt_options[@]}" source --download-only "$package=$version" 2>/dev/null); then
        rm -rf "$destination"
        dpkg-source --no-check --no-copy -x "$work/download/"*.dsc "$destination" >/dev/null
        echo "fetch-debian-source: $package $version"

        if [ "$version" != "$newest" ]; then
            echo "fetch-debian-source: note: the archives list $package $newest, but it could not be fetched; using the older $version"
        fi
        if [ -n "$installed" ] && [ "$version" != "$installed" ]; then
            echo "fetch-debian-source: note: this machine has $package $installed installed; the Windows build uses $version"
        fi

        # Only the unpacked source is needed from here on: the package lists and the
        # downloaded files would stay in the build tree for nothing.
        rm -rf "$work/lists" "$work/cache" "$work/download"
        exit 0
    fi
done

echo "fetch-debian-source: no version of $package could be fetched" >&2
exit 1
