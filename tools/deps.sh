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
          clang libfuzzer-14-dev
          # the browser build (cmake --preset web) and its tests: Emscripten, the source packages'
          # unpacker, headless Chromium driven through its driver by Python's Selenium
          emscripten dpkg-dev chromium chromium-driver python3-selenium)
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
# The browser build compiles Bullet, FreeType, libpng and zlib from the distribution's source
# packages: a deb-src entry for every deb entry of the machine's own sources.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
   ! grep -rqs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [[ -e /etc/apt/sources.list.d/debian.sources ]]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/nutrun-deb-src.sources >/dev/null
  elif [[ -e /etc/apt/sources.list ]]; then
    sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/nutrun-deb-src.list >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi
