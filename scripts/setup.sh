#!/usr/bin/env bash
# Install the Debian packages quarterturn builds, tests and plays with (idempotent).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang clang-format libclang-rt-14-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libstb-dev libvorbis-dev
  xvfb xauth libgl1-mesa-dri
  # The scene schema's test validates every scene of the game against `types --json-schema`.
  python3-jsonschema
  # The web build and its browser test (scripts/web.sh, tests/web): the wasm compiler, the tools
  # that unpack Debian's SDL2 and Bullet sources, a headless Chromium, the precompressors.
  emscripten dpkg-dev xz-utils chromium-headless-shell brotli gzip
)
# node and npm for the browser test's driver; a node that comes with its own npm is kept.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
