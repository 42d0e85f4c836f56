#!/usr/bin/env bash
# Installs the Debian packages the build needs, skipping those already present.
set -euo pipefail
packages=(build-essential cmake pkg-config git python3 nlohmann-json3-dev libbullet-dev libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev clang-format
          # the window and the renderer: SDL2, OpenGL through epoxy, EGL, FreeType, the font
          libsdl2-dev libepoxy-dev libfreetype-dev fonts-dejavu-core libegl1 libegl-mesa0
          # sound: OpenAL for the window's device, stb_vorbis to decode, oggenc for the music
          libopenal-dev libstb-dev vorbis-tools
          # rendering tests: a virtual X server and Mesa's software GL
          xvfb libgl1-mesa-dri
          # the fuzz targets (fuzz/run): clang and its libFuzzer
          clang libfuzzer-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi
