#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test both programs.
# Only packages that are missing are installed; sudo is used when not root.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-translations-l10n
  libjpeg-dev libssl-dev libsdl2-dev libchm-dev fp-utils fonts-liberation2
  fonts-dejavu-core  # Qt's default face, in the render tool's reference pictures
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth lua5.4 sox python3 libxcb1-dev
  dpkg-dev lintian appstream desktop-file-utils man-db librsvg2-bin
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
