#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Installs only what is missing; a second run does nothing.
set -euo pipefail

build_pkgs=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6printsupport6 qt6-webengine-dev qt6-tools-dev
  libgl-dev libgtest-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  wamerican
)
test_pkgs=(
  xvfb xauth xdotool poppler-utils
  clang libclang-rt-14-dev
  libreoffice-writer-nogui
  hunspell aspell aspell-en
)

want=("${build_pkgs[@]}")
if [ "${1:-}" = "--test" ]; then
  want+=("${test_pkgs[@]}")
fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
