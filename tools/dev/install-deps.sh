#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build and test, if any are missing.
#   tools/dev/install-deps.sh              the packages of the build and the tests
#   tools/dev/install-deps.sh PACKAGE...   those packages instead
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config clang-format ccache
    libopencc-dev libopencc-data
    libicu-dev libsodium-dev nlohmann-json3-dev
    libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-noto-cjk
    librsvg2-bin
    dpkg-dev file desktop-file-utils appstream opencc
)
[ $# -gt 0 ] && packages=("$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
