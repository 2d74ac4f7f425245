#!/usr/bin/env bash
# The browser build (./dev web): Debian's emscripten compiles SDL2, libogg, libvorbis and SQLite
# from Debian's source packages (the same versions as the desktop's -dev packages) into one prefix,
# then the game into build/web: index.html, vesper.js, vesper.wasm and vesper.data (the assets).
# Nothing comes from anywhere but Debian: emscripten's ports (which download) are not used.
#   tools/web/build.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-4}
root=$PWD
src=$root/build/third_party
deps=$root/build/web-deps
prefix=$deps/prefix
# Debian's emscripten runs its JavaScript tools with node and finds acorn among Debian's modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

fetch() { bash cmake/fetch_debian_source.sh "$@"; }
fetch libsdl2 2.26.5+dfsg-1 "$src/libsdl2" CMakeLists.txt
fetch libogg 1.3.5-3 "$src/libogg" CMakeLists.txt
fetch libvorbis 1.3.7-1 "$src/libvorbis" CMakeLists.txt
fetch sqlite3 3.40.1-2+deb12u2 "$src/sqlite3" configure
# Box2D's source is the one the desktop build unpacks (cmake/Box2D.cmake).
box2d_version=$(sed -n 's/^set(VESPER_BOX2D_VERSION \(.*\))$/\1/p' cmake/Box2D.cmake)
fetch box2d "$box2d_version" "$src/box2d-$box2d_version" src/dynamics/b2_world.cpp

mkdir -p "$prefix/include" "$prefix/lib"
# A library is rebuilt only when its stamp is missing (rm -rf build/web-deps to start over).
cmake_lib() {
  local name=$1 dir=$2
  shift 2
  [ -f "$deps/$name.stamp" ] && return 0
  echo "web: building $name for WebAssembly" >&2
  emcmake cmake -S "$dir" -B "$deps/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/$name.log" 2>&1 ||
    { tail -30 "$deps/$name.log" >&2; exit 1; }
  cmake --build "$deps/$name" -j "$jobs" >>"$deps/$name.log" 2>&1 &&
    cmake --install "$deps/$name" >>"$deps/$name.log" 2>&1 ||
    { tail -30 "$deps/$name.log" >&2; exit 1; }
  touch "$deps/$name.stamp"
}
# SDL2 without threads (the page is not cross-origin isolated).
cmake_lib sdl2 "$src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF
# libogg and libvorbis: a few C files each, compiled as their own CMake lists would (whose
# type-size checks cannot run a WebAssembly probe), with ogg's types header written out here.
c_lib() {
  local name=$1 out=$2
  shift 2
  [ -f "$deps/$name.stamp" ] && return 0
  echo "web: building $name for WebAssembly" >&2
  mkdir -p "$deps/$name"
  local objs=() f
  for f in "$@"; do
    emcc -O2 -ffp-contract=off -I"$prefix/include" $cflags -c "$f" \
      -o "$deps/$name/$(basename "${f%.c}").o" || exit 1
    objs+=("$deps/$name/$(basename "${f%.c}").o")
  done
  rm -f "$prefix/lib/$out"
  emar rcs "$prefix/lib/$out" "${objs[@]}"
  touch "$deps/$name.stamp"
}
mkdir -p "$prefix/include/ogg" "$prefix/include/vorbis"
cp "$src/libogg/include/ogg/ogg.h" "$src/libogg/include/ogg/os_types.h" "$prefix/include/ogg/"
cat >"$prefix/include/ogg/config_types.h" <<'TYPES'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
TYPES
cflags=""
c_lib ogg libogg.a "$src/libogg/src/bitwise.c" "$src/libogg/src/framing.c"
cp "$src/libvorbis/include/vorbis/"*.h "$prefix/include/vorbis/"
cflags="-I$src/libvorbis/lib -Wno-everything"
v=$src/libvorbis/lib
c_lib vorbis libvorbis.a $v/mdct.c $v/smallft.c $v/block.c $v/envelope.c $v/window.c $v/lsp.c \
  $v/lpc.c $v/analysis.c $v/synthesis.c $v/psy.c $v/info.c $v/floor1.c $v/floor0.c $v/res0.c \
  $v/mapping0.c $v/registry.c $v/codebook.c $v/sharedbook.c $v/lookup.c $v/bitrate.c
c_lib vorbisenc libvorbisenc.a $v/vorbisenc.c

# SQLite: the source tree makes its one-file amalgamation with host tools (tclsh), which
# emscripten then compiles single-threaded.
if [ ! -f "$deps/sqlite3.stamp" ]; then
  echo "web: building sqlite3 for WebAssembly" >&2
  mkdir -p "$deps/sqlite3"
  (cd "$deps/sqlite3" && { [ -f Makefile ] || "$src/sqlite3/configure" >configure.log 2>&1; } &&
     make sqlite3.c >make.log 2>&1) || { tail -30 "$deps/sqlite3/make.log" >&2; exit 1; }
  emcc -O2 -ffp-contract=off -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$deps/sqlite3/sqlite3.c" -o "$deps/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/sqlite3/sqlite3.o"
  cp "$deps/sqlite3/sqlite3.h" "$prefix/include/"
  touch "$deps/sqlite3.stamp"
fi

# Header-only libraries from Debian's -dev packages, and the GL headers the renderer declares its
# entry points with (their functions come from WebGL).
mkdir -p "$prefix/include/stb" "$prefix/include/GL" "$prefix/include/KHR"
cp -r /usr/include/nlohmann "$prefix/include/"
cp /usr/include/stb/*.h "$prefix/include/stb/"
cp /usr/include/GL/glcorearb.h "$prefix/include/GL/"
cp /usr/include/KHR/khrplatform.h "$prefix/include/KHR/"

# The game.
echo "web: building the game" >&2
[ -f build/web-build/build.ninja ] ||
  emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVESPER_WEB_PREFIX="$prefix" -DVESPER_BOX2D_SOURCE="$src/box2d-$box2d_version" \
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$root/build/web" >/dev/null
cmake --build build/web-build -j "$jobs" --target vesper vesper_page vesper_node
ls -l build/web build/web-node
