#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-svg-dev qt6-multimedia-dev
  qt6-image-formats-plugins libgl-dev
  libcurl4-openssl-dev qtkeychain-qt6-dev
  fonts-liberation2
  python3-pyftpdlib python3-openssl vsftpd openssl curl dbus gnome-keyring xvfb xauth x11-utils
  qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools libmagick++-dev libtiff-dev desktop-file-utils
  libqt6sql6-sqlite
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
