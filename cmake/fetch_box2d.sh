#!/usr/bin/env bash
# Fetches and unpacks Debian's Box2D source package into DEST (cmake/Box2D.cmake runs this once per
# clone). apt works here from a private folder of its own: the machine's apt configuration, lists
# and caches stay untouched, and no root is needed.
#   cmake/fetch_box2d.sh DEST VERSION
set -euo pipefail
dest=$1 version=$2
[ -f "$dest/src/dynamics/b2_world.cpp" ] && exit 0
mkdir -p "${dest%/*}"
work=$(mktemp -d "${dest%/*}/.box2d-fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$work/src"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
# The source package comes from the archive this machine already installs from (its own apt
# sources name it), for the release it runs.
archive=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\)[[:space:]]*$/\1/p' \
            /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
[ -n "$archive" ] || archive=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\/debian\)[[:space:]].*/\2/p' \
            /etc/apt/sources.list 2>/dev/null | head -n 1)
[ -n "$archive" ] || { echo "fetch_box2d: no Debian archive in this machine's apt sources" >&2; exit 1; }
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src [signed-by=$keyring] $archive $suite main" >"$work/sources.list"
opts=(-q -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
      -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=1)
[ "$(id -u)" -eq 0 ] && opts+=(-o APT::Sandbox::User=root)
apt-get "${opts[@]}" update >"$work/update.log" 2>&1 || { cat "$work/update.log" >&2; exit 1; }
# apt checks the package against the archive's signed index; dpkg-source unpacks it and applies
# Debian's patches (documentation and test tweaks only).
(cd "$work/src" && apt-get "${opts[@]}" source "box2d=$version" >"$work/source.log" 2>&1) ||
  { cat "$work/source.log" >&2; exit 1; }
unpacked=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'box2d-*' | head -1)
[ -n "$unpacked" ] || { echo "fetch_box2d: no unpacked source in $work/src" >&2; exit 1; }
rm -rf "$dest"
mv "$unpacked" "$dest"
echo "fetch_box2d: Box2D $version unpacked in $dest" >&2
