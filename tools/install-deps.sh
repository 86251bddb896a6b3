#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with.
# Does nothing when all of them are already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  clang-14 libclang-rt-14-dev
  libsqlite3-dev
  nlohmann-json3-dev
  libbullet-dev
  librecast-dev
  libsdl2-dev libgl-dev libepoxy-dev
  libimgui-dev
  libstb-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool fonts-dejavu-core fonts-dejavu-extra
  # The web build (tools/web.sh): the compiler and Node, dpkg-dev and tcl for `apt-get source` and
  # SQLite's amalgamation, the browser its page test drives.
  emscripten nodejs dpkg-dev tcl chromium
)
# The page test's puppeteer-core comes with npm (Debian packs it apart from nodejs; other builds of
# Node bring their own).
command -v npm >/dev/null || packages+=(npm)

# tools/web.sh builds the wasm libraries from Debian's source packages: a deb-src list of our own.
sources_list=/etc/apt/sources.list.d/boxing-sources.sources
need_update=0
if [ ! -f "$sources_list" ]; then
  echo "adding $sources_list"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${sudo_cmd[@]}" tee "$sources_list" >/dev/null
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  if [ "$need_update" -eq 1 ]; then
    if [ "$(id -u)" -ne 0 ]; then sudo apt-get update; else apt-get update; fi
  fi
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
