#!/usr/bin/env bash
# Fetches and unpacks Debian's Box2D source package into DEST (cmake/Box2D.cmake runs this once per
# clone), from the archive this machine's apt sources name (cmake/fetch_debian_source.sh).
#   cmake/fetch_box2d.sh DEST VERSION
set -euo pipefail
exec bash "$(dirname "$0")/fetch_debian_source.sh" box2d "$2" "$1" src/dynamics/b2_world.cpp
