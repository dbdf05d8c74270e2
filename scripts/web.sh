#!/usr/bin/env bash
# Build the game for the web into build/web/ and serve it on http://127.0.0.1:8080/.
# Usage: scripts/web.sh [--build-only] [--lan]
#   --build-only  build, do not serve
#   --lan         serve on every network interface, so a phone on the same network can open it
# Installs what it needs with apt (scripts/setup.sh: emscripten, the tools to unpack Debian
# source packages);
# SDL2 and Bullet are built from Debian's own source packages, fetched once into build/web/src
# through a source list private to this folder (the machine's apt configuration is not touched).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
serve=1
lan=()
for a in "$@"; do
  case $a in
  --build-only) serve=0 ;;
  --lan) lan=(--lan) ;;
  *) echo "usage: scripts/web.sh [--build-only] [--lan]" >&2; exit 2 ;;
  esac
done

scripts/setup.sh

# emscripten from apt resolves its JavaScript helpers through Debian's node module folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
web=$root/build/web
src=$web/src
mkdir -p "$src"
if ! ls "$src"/bullet-*/src/btLinearMathAll.cpp >/dev/null 2>&1 ||
  ! ls "$src"/libsdl2-*/include/SDL_config_emscripten.h >/dev/null 2>&1; then
  apt=$web/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  # Source lines for the machine's own Debian archives (same mirrors, releases and keys): its
  # deb822 entries and one-line lists for this release, with their binary type turned to source.
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  mkdir -p "$apt/sources.list.d"
  rm -f "$apt"/sources.list.d/*
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      $0 ~ ("Suites:[^\n]*" rel) && $0 ~ /Types:[^\n]*deb/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  : >"$apt/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '$1 == "deb" && $0 ~ (" " rel "[ -]") { $1 = "deb-src"; print }' "$f" >>"$apt/sources.list"
  done
  opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User=root)
  apt-get -qq "${opts[@]}" update
  rm -rf "$src"/bullet-* "$src"/libsdl2-*
  (cd "$src" && apt-get -qq "${opts[@]}" source --download-only bullet libsdl2 &&
    for dsc in bullet_*.dsc libsdl2_*.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done)
fi

cmake -S . -B "$web/wasm" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release -DQT_WEB_SOURCES="$src" -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCH=OFF \
  >/dev/null
cmake --build "$web/wasm" -j "${QT_JOBS:-$(nproc)}"

# The icons, rendered from the boot scene's logo by our own tool (built for this machine).
tools=$web/tools
mkdir -p "$tools" "$web/icons"
if [ ! -x "$tools/make_icons" ] || [ tools/make_icons.cpp -nt "$tools/make_icons" ]; then
  c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -isystem /usr/include/stb tools/make_icons.cpp \
    -o "$tools/make_icons"
fi
"$tools/make_icons" content/scenes/boot.scene.json "$web/icons"
# The served site: hashed names, the manifest, the service worker, precompressed copies.
node web/site.mjs "$web/wasm/page" "$web/icons" "$web/site"
echo "web: built the page into $web/site (and the runner for node: $web/wasm/quarterturn.js)"

[ "$serve" -eq 1 ] || exit 0
exec node "$root/web/serve.mjs" "$web/site" 8080 "${lan[@]}"
