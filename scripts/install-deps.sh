#!/usr/bin/env bash
# Installs the Debian packages that Vek's build and tests need; does nothing when all are there.
# With the argument "fuzz" also clang and its runtime libraries (libFuzzer, the sanitizers) for
# the fuzz targets.
set -euo pipefail

packages=(
  cmake g++ lld ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-svg-dev qt6-translations-l10n
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libxlsxwriter-dev libdxflib-dev libgeos-dev libsqlite3-dev
  python3-ezdxf
  fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-openpyxl
  xvfb xauth
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
