#!/usr/bin/env bash
# The game built to WebAssembly with Debian's emscripten.
#
#   tools/web.sh [build]   the libraries (cached) and the web tree build/web: app/boxing.js for the page,
#                          app/boxing-node.js for Node (the real file system), the test suites
#   tools/web.sh libs      only the libraries
#   tools/web.sh test      build, then the web checks: the autopilot under Node against the native
#                          run (tools/web-autopilot-check.sh, building the native runner if need be),
#                          the test suites under Node (ctest --preset web) and the page in headless
#                          Chromium played with touch events (tests/web/page-test.mjs)
#   tools/web.sh serve [--lan] [--port N]
#                          serves the page (build/web/site) on http://127.0.0.1:8080/; --lan on the
#                          machine's local network address instead, for a phone on the same network
#
# SDL2, Bullet, SQLite, Dear ImGui and Recast/Detour are built for wasm from Debian's source packages
# (`apt-get source`, with the deb-src list tools/install-deps.sh adds); nlohmann JSON and stb come
# from the installed headers. Each library is built once per Debian source version into
# $BOXING_WEB_CACHE (default ${XDG_CACHE_HOME:-$HOME/.cache}/boxing-web), as <package>-<version>.
# Emscripten's own cache is frozen, so its ports (-sUSE_SDL=2) are not available.
set -euo pipefail
shopt -s inherit_errexit
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${BOXING_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/boxing-web}"
jobs="$(nproc)"
# emcc's optimising passes load node modules from Debian's folder; our programs run under Node
# without the experimental fetch, which breaks emscripten 3.1.6's file loading.
export NODE_PATH=/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1

die() { echo "web.sh: $*" >&2; exit 1; }

# The version apt would fetch for a source package, made safe for a folder name.
source_version() {
  local v
  v="$(apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }')"
  [ -n "$v" ] || die "no source package $1 (run tools/install-deps.sh: it adds the deb-src list)"
  echo "${v//:/_}"
}

# cached NAME VERSION BUILDER: runs BUILDER SRC_PARENT PREFIX in a temporary folder unless
# $cache/NAME-VERSION exists, then moves the prefix into place (a half-built one is never kept).
cached() {
  local name="$1" version="$2" builder="$3"
  local dest="$cache/$name-$version"
  if [ -d "$dest" ]; then echo "$dest"; return; fi
  mkdir -p "$cache"
  local tmp
  tmp="$(mktemp -d "$cache/.$name-XXXXXX")"
  echo "web.sh: building $name $version for wasm" >&2
  # In the background so that `set -e` holds inside the builder (it is off in a condition).
  ( cd "$tmp" && "$builder" "$tmp" "$tmp/prefix" ) >"$tmp.log" 2>&1 &
  if ! wait $!; then
    tail -40 "$tmp.log" >&2
    rm -rf "$tmp"
    die "building $name failed (log: $tmp.log)"
  fi
  rm -rf "$dest.partial" && mv "$tmp/prefix" "$dest.partial" && mv "$dest.partial" "$dest"
  rm -rf "$tmp" "$tmp.log"
  echo "$dest"
}

# apt-get source PKG in the current folder; prints the unpacked source folder.
fetch_source() {
  apt-get source -q "$1" >/dev/null
  find . -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -1
}

cmake_library() {
  local src="$1" prefix="$2"; shift 2
  emcmake cmake -S "$src" -B "$src/build-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$src/build-wasm" -j"$jobs"
  cmake --install "$src/build-wasm"
}

build_sdl2() {
  local src; src="$(fetch_source libsdl2 libsdl2)"
  # No threads in our wasm build: SDL's audio on the web runs from the browser's callbacks.
  cmake_library "$src" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
}

build_bullet() {
  local src; src="$(fetch_source bullet bullet)"
  # Single precision, as Debian's libbullet-dev (bullet.pc) the native build links.
  cmake_library "$src" "$2" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON
}

build_recast() {
  local src; src="$(fetch_source recastnavigation recastnavigation)"
  cmake_library "$src" "$2" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
}

# The amalgamation is generated on the host (tclsh, cc), then compiled with the Debian package's
# options, less those a single-threaded wasm program without dlopen cannot have.
build_sqlite() {
  local src; src="$(fetch_source sqlite3 sqlite3)"
  (cd "$src" && ./configure --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c sqlite3.h)
  mkdir -p "$2/include" "$2/lib"
  emcc -O2 -fno-strict-aliasing -c "$src/sqlite3.c" -o "$src/sqlite3.o" \
    -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3 \
    -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1 \
    -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ALLOW_ROWID_IN_VIEW \
    -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS \
    -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_MAX_VARIABLE_NUMBER=250000 \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
  emar rcs "$2/lib/libsqlite3.a" "$src/sqlite3.o"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$2/include/" 2>/dev/null || cp "$src/sqlite3.h" "$2/include/"
}

# Debian's own file list (its Makefile) for the core, the C++ string helpers and the SDL and
# OpenGL 3 backends; stb's rectangle packer and TrueType rasteriser come from libstb-dev's headers.
build_imgui() {
  local src; src="$(fetch_source imgui imgui)"
  local sdl2="$3" headers="$4"
  mkdir -p "$2/lib" "$2/include/imgui/backends"
  cat >"$src/imgui_stb.cpp" <<'EOF'
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
EOF
  local objs=() pids=() f pid
  for f in imgui.cpp imgui_demo.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp \
      misc/cpp/imgui_stdlib.cpp backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp \
      imgui_stb.cpp; do
    em++ -O2 -I"$src" -I"$sdl2/include/SDL2" -isystem "$headers/include" \
      -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION -DIMGUI_STB_RECT_PACK_FILENAME="<stb/stb_rect_pack.h>" \
      -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION -DIMGUI_STB_TRUETYPE_FILENAME="<stb/stb_truetype.h>" \
      -DIMGUI_IMPL_OPENGL_ES3 -c "$src/$f" -o "$src/${f//\//_}.o" &
    pids+=($!)
    objs+=("$src/${f//\//_}.o")
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  emar rcs "$2/lib/libimgui.a" "${objs[@]}"
  cp "$src"/*.h "$src/misc/cpp/imgui_stdlib.h" "$2/include/imgui/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h \
    "$src"/backends/imgui_impl_opengl3_loader.h "$2/include/imgui/backends/" 2>/dev/null ||
    cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h "$2/include/imgui/backends/"
}

# nlohmann JSON and stb from the installed headers, copied apart: the wasm compiler must not see
# the rest of /usr/include (the host's C library).
installed_version() { dpkg-query -W -f='${Version}' "$1" | tr ':' '_'; }
build_headers() {
  mkdir -p "$2/include"
  cp -r /usr/include/nlohmann /usr/include/stb "$2/include/"
}

# libc++ 13 in emscripten 3.1.6 has no <coroutine>: Debian's libc++-14-dev brings one. The .deb is
# downloaded and unpacked here, not installed; only <coroutine> and its __coroutine/ parts are kept.
build_coroutine() {
  apt-get download -q libc++-14-dev >/dev/null
  dpkg-deb -x libc++-14-dev_*.deb unpacked
  local v1; v1="$(find unpacked -path '*/include/c++/v1' -type d | head -1)"
  [ -f "$v1/coroutine" ] || die "libc++-14-dev has no <coroutine>"
  mkdir -p "$2/include"
  cp "$v1/coroutine" "$2/include/"
  cp -r "$v1/__coroutine" "$2/include/"
  # libc++ 13's <compare> has no std::compare_three_way; the built-in <=> on the two addresses is
  # what it would do.
  sed -i 's/return compare_three_way()(__x.address(), __y.address());/return __x.address() <=> __y.address();/' \
    "$2/include/__coroutine/coroutine_handle.h"
  grep -q '__x.address() <=> __y.address()' "$2/include/__coroutine/coroutine_handle.h"
}

libraries() {
  sdl2="$(cached sdl2 "$(source_version libsdl2)" build_sdl2)"
  bullet="$(cached bullet "$(source_version bullet)" build_bullet)"
  recast="$(cached recastnavigation "$(source_version recastnavigation)" build_recast)"
  sqlite="$(cached sqlite3 "$(source_version sqlite3)" build_sqlite)"
  headers="$(cached headers "nlohmann-$(installed_version nlohmann-json3-dev)-stb-$(installed_version libstb-dev)" build_headers)"
  build_imgui_with_sdl() { build_imgui "$1" "$2" "$sdl2" "$headers"; }
  imgui="$(cached imgui "$(source_version imgui)-with-$(basename "$sdl2")" build_imgui_with_sdl)"
  coroutine="$(cached libcxx14-coroutine "$(apt-cache policy libc++-14-dev | awk '/Candidate:/ { gsub(":", "_", $2); print $2 }')" build_coroutine)"
}

configure_and_build() {
  libraries
  cmake --preset web -DBOXING_WEB_SDL2="$sdl2" -DBOXING_WEB_BULLET="$bullet" \
    -DBOXING_WEB_RECAST="$recast" -DBOXING_WEB_SQLITE="$sqlite" -DBOXING_WEB_IMGUI="$imgui" \
    -DBOXING_WEB_COROUTINE="$coroutine" -DBOXING_WEB_HEADERS="$headers" >/dev/null
  cmake --build --preset web -j"$jobs"
}

# The page test's puppeteer-core, pinned by tests/web/package-lock.json; installed again only when
# the lock file changes. It downloads no browser: the test drives Debian's chromium.
page_test() {
  local dir="$root/tests/web"
  if [ ! -f "$dir/node_modules/.boxing-lock" ] || ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.boxing-lock"; then
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$dir/node_modules/.boxing-lock"
  fi
  node "$dir/page-test.mjs" "$root/build/web/site"
}

run_tests() {
  # The native runner the autopilot check compares with (already built in CI).
  cmake --preset default >/dev/null
  cmake --build --preset default -j"$jobs" --target boxing
  "$root/tools/web-autopilot-check.sh"
  ctest --preset web -j"$jobs"
  page_test
}

cd "$root"
if [ "${1:-}" = serve ]; then
  shift
  exec python3 "$root/tools/web-serve.py" "$root/build/web/site" "$@"
fi
case "${1:-build}" in build | libs | test) ./tools/install-deps.sh ;; esac
command -v emcc >/dev/null || die "no emcc (run tools/install-deps.sh)"
case "${1:-build}" in
  build) configure_and_build ;;
  libs) libraries; printf '%s\n' "$sdl2" "$bullet" "$recast" "$sqlite" "$headers" "$imgui" "$coroutine" ;;
  test) configure_and_build; run_tests ;;
  *) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac
