#!/usr/bin/env bash
# The browser build: the libraries from Debian's source packages (built once, kept under
# build/web/deps), then the game with emscripten into build/web/out.
set -euo pipefail
cd "$(dirname "$0")/.."

WEB=$PWD/build/web
DEPS=$WEB/deps
PREFIX=$DEPS/prefix
JOBS=${BONQUIL_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The optimiser's JavaScript passes need Debian's acorn.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Every library shares the game's memory with its threads: built without it, the link refuses.
export CFLAGS="-pthread -O2"
export CXXFLAGS="-pthread -O2"
export LDFLAGS="-pthread"

SOURCES=(libsdl2 libsdl2-ttf libsdl2-image freetype zlib libpng1.6 box2d)

quiet() { # quiet LOG CMD...: the command's output only when it fails
  local log=$1; shift
  if ! "$@" >"$log" 2>&1; then
    echo "web build: failed: $*" >&2
    tail -40 "$log" >&2
    return 1
  fi
}

# The source archives, from the same archive the machine's apt already uses, through an apt
# configuration of the build's own: the machine's sources are left as they are, and its lists and
# caches live in the build, so no root is needed (apt as root would hand them to its own user,
# who may not write here: it keeps root's).
fetch_sources() {
  local apt=$DEPS/apt
  [ -f "$DEPS/sources/.done" ] && return 0
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$DEPS/sources"
  : >"$apt/sources.list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$apt/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; comps = ""; keys = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) types = substr($i, 7)
          else if ($i ~ /^URIs:/) uris = substr($i, 6)
          else if ($i ~ /^Suites:/) suites = substr($i, 8)
          else if ($i ~ /^Components:/) comps = substr($i, 12)
          else if ($i ~ /^Signed-By:/) keys = substr($i, 11)
        }
        if (types !~ /deb/) next
        print "Types: deb-src\nURIs:" uris "\nSuites:" suites "\nComponents:" comps
        if (keys != "") print "Signed-By:" keys
        print ""
      }' "$f" >>"$apt/web.sources"
  done
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  mkdir -p "$apt/parts"
  [ -f "$apt/web.sources" ] && mv "$apt/web.sources" "$apt/parts/web.sources"
  quiet "$apt/update.log" apt-get "${opts[@]}" update
  (cd "$DEPS/sources" && quiet "$apt/source.log" apt-get "${opts[@]}" source --download-only "${SOURCES[@]}")
  touch "$DEPS/sources/.done"
}

# unpack NAME: the upstream tarball of a source package into build/web/deps/src/NAME
unpack() {
  local name=$1 tarball
  rm -rf "${DEPS:?}/src/$name"
  mkdir -p "$DEPS/src/$name"
  tarball=$(ls "$DEPS/sources/${name}_"*.orig.tar.* | grep -v -e '\.asc$' -e 'orig-' | head -1)
  [ -n "$tarball" ] || { echo "web build: no source archive of $name in $DEPS/sources" >&2; return 1; }
  tar -xf "$tarball" -C "$DEPS/src/$name" --strip-components=1
}

# Each library not yet built afresh, and the sources whose headers the game compiles against.
unpack_sources() {
  local name
  for name in "${SOURCES[@]}"; do
    if [ ! -f "$DEPS/stamps/$name" ] || [ ! -d "$DEPS/src/$name" ]; then unpack "$name" || return 1; fi
  done
}

cmake_lib() { # cmake_lib NAME [cmake args...]
  local name=$1; shift
  # Each step says whether it failed: errexit does not reach into a function called from a list.
  quiet "$DEPS/$name.log" emcmake cmake -S "$DEPS/src/$name" -B "$DEPS/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" || return 1
  quiet "$DEPS/$name.log.build" cmake --build "$DEPS/build/$name" --parallel "$JOBS" || return 1
  quiet "$DEPS/$name.log.install" cmake --install "$DEPS/build/$name"
}

# Each library once; a stamp says it is built. Delete build/web/deps to build them afresh.
build_lib() {
  local name=$1
  [ -f "$DEPS/stamps/$name" ] && return 0
  echo "web build: building $name" >&2
  "build_$name" || return 1
  mkdir -p "$DEPS/stamps"
  touch "$DEPS/stamps/$name"
}

build_zlib() {
  # Its CMake build fails on this tarball; the configure script works.
  (cd "$DEPS/src/zlib" && quiet "$DEPS/zlib.log" emconfigure ./configure --static --prefix="$PREFIX" &&
    quiet "$DEPS/zlib.log" emmake make -j"$JOBS" install)
}
build_libpng1.6() {
  cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DM_LIBRARY=
}
build_freetype() {
  cmake_lib freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
}
build_libsdl2() {
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON
}
build_libsdl2-ttf() {
  cmake_lib libsdl2-ttf -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
}
build_libsdl2-image() {
  cmake_lib libsdl2-image -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" \
    -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
}
build_box2d() {
  cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

# SDL2's configuration is the long pole (minutes of compiler checks): the rest builds beside it.
build_all() {
  local pids=() failed=0 pid
  build_lib libsdl2 & pids+=($!)
  build_lib box2d & pids+=($!)
  (build_lib zlib && build_lib libpng1.6 && build_lib freetype) & pids+=($!)
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || return 1
  pids=()
  build_lib libsdl2-ttf & pids+=($!)
  build_lib libsdl2-image & pids+=($!)
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return $failed
}

fetch_sources
unpack_sources
# The header-only JSON library comes from the machine's own package.
mkdir -p "$PREFIX/include"
[ -e "$PREFIX/include/nlohmann" ] || ln -s /usr/include/nlohmann "$PREFIX/include/nlohmann"
if [ "${1:-}" = --deps-only ]; then
  build_all
  exit
fi

# The game compiles against the libraries' own headers while they build, and links once they are.
# Configured each time (seconds once cached), so that a changed configuration is never missed.
quiet "$WEB/configure.log" emcmake cmake -S . -B "$WEB/game" -DCMAKE_BUILD_TYPE=Release \
  -DBONQUIL_WEB_PREFIX="$PREFIX" -DBONQUIL_WEB_SOURCES="$DEPS/src"
build_all &
libraries=$!
if ! quiet "$WEB/compile.log" cmake --build "$WEB/game" --parallel "$JOBS" --target bonquil_objects; then
  wait "$libraries" || true
  exit 1
fi
wait "$libraries"
quiet "$WEB/build.log" cmake --build "$WEB/game" --parallel "$JOBS"
