#!/usr/bin/env bash
# Fetches and unpacks one of Debian's source packages into DEST, once (a later call finds MARKER,
# a file inside DEST, and stops). apt works here from a private folder of its own: the machine's
# apt configuration, lists and caches stay untouched, and no root is needed. The archive is the one
# this machine's own apt sources name (their deb lines, turned into deb-src ones).
#   cmake/fetch_debian_source.sh PACKAGE VERSION DEST MARKER
set -euo pipefail
package=$1 version=$2 dest=$3 marker=$4
[ -e "$dest/$marker" ] && exit 0
mkdir -p "${dest%/*}"
dest=$(cd "${dest%/*}" && pwd)/${dest##*/}
work=$(mktemp -d "${dest%/*}/.$package-fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$work/src"

# The machine's sources: one-line lists and deb822 .sources files alike.
default_keyring=/usr/share/keyrings/debian-archive-keyring.gpg
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\)[[:space:]]\+\(.*\)$/\2|\3|\4|/p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Stanzas are separated by blank lines; each gives Types, URIs, Suites, Components, Signed-By.
    awk 'function flush() { if (types ~ /(^| )deb( |$)/ && enabled != "no")
                              for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
                                print u[i] "|" s[j] "|" comps "|" key;
                            types = ""; nu = 0; ns = 0; comps = ""; key = ""; enabled = "" }
         /^[[:space:]]*#/ { next }
         /^[[:space:]]*$/ { flush(); next }
         { k = tolower($1); sub(/:$/, "", k); $1 = ""; sub(/^ +/, ""); v = $0 }
         k == "types" { types = v }
         k == "uris" { nu = split(v, u, " ") }
         k == "suites" { ns = split(v, s, " ") }
         k == "components" { comps = v }
         k == "signed-by" { key = v }
         k == "enabled" { enabled = tolower(v) }
         END { flush() }' "$f"
  done
} | sort -u | while IFS='|' read -r uri suite comps key; do
  [ -n "$uri" ] || continue
  [ -f "${key:-/nonexistent}" ] || key=$default_keyring
  echo "deb-src [signed-by=$key] $uri $suite $comps"
done >"$work/sources.list"
[ -s "$work/sources.list" ] || { echo "fetch: no Debian apt sources on this machine" >&2; exit 1; }

opts=(-q -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
      -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=1)
[ "$(id -u)" -eq 0 ] && opts+=(-o APT::Sandbox::User=root)
apt-get "${opts[@]}" update >"$work/update.log" 2>&1 || { cat "$work/update.log" >&2; exit 1; }
# apt checks the package against the archive's signed index; dpkg-source unpacks it and applies
# Debian's patches.
(cd "$work/src" && apt-get "${opts[@]}" source "$package=$version" >"$work/source.log" 2>&1) ||
  { cat "$work/source.log" >&2; exit 1; }
unpacked=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d | head -1)
[ -n "$unpacked" ] || { echo "fetch: no unpacked $package source in $work/src" >&2; exit 1; }
rm -rf "$dest"
mv "$unpacked" "$dest"
echo "fetch: $package $version unpacked in $dest" >&2
