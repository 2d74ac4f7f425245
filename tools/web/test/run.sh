#!/usr/bin/env bash
# The page test (page_test.js) with puppeteer-core installed from this folder's lock file into
# build/web-test/node_modules (again only when the lock changes), against build/web and the given
# desktop program's lap times.
#   tools/web/test/run.sh NATIVE_VESPER [CHECK...]
set -euo pipefail
cd "$(dirname "$0")/../../.."
native=${1:?usage: tools/web/test/run.sh NATIVE_VESPER [CHECK...]}
shift
here=tools/web/test dir=build/web-test
mkdir -p "$dir"
if ! cmp -s "$here/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules/puppeteer-core" ]; then
  echo "web: installing puppeteer-core (npm ci, $here/package-lock.json)" >&2
  cp "$here/package.json" "$here/package-lock.json" "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
# Chromium's own profile, caches and crash reports stay in the test's folder.
export HOME=$PWD/$dir/home XDG_CONFIG_HOME=$PWD/$dir/home/config XDG_CACHE_HOME=$PWD/$dir/home/cache
mkdir -p "$HOME"
exec node "$here/page_test.js" "$dir/node_modules" build/web tests/fixtures "$native" "$dir/out" "$@"
