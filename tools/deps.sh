#!/usr/bin/env bash
# Installs what the build and the tests need, if any of it is missing (Debian, as root).
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-dev pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev zlib1g-dev qt6-base-dev libgl-dev
          fonts-liberation2 fonts-dejavu-core xvfb xauth xdotool imagemagick
          libxcb1-dev x11-utils openbox locales)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
