#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build and test, if any are missing.
#   tools/dev/install-deps.sh              the packages of the build and the tests, and the zh_CN.UTF-8 locale
#   tools/dev/install-deps.sh PACKAGE...   those packages instead
set -euo pipefail

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

packages=(
    g++ cmake ninja-build pkg-config clang-format ccache
    libopencc-dev libopencc-data
    libicu-dev libsodium-dev nlohmann-json3-dev
    libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-noto-cjk
    librsvg2-bin poppler-utils
    dpkg-dev file desktop-file-utils appstream opencc
    locales
)
with_locale=true
if [ $# -gt 0 ]; then
    packages=("$@")
    with_locale=false
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The window tests also run under a Chinese locale (zh_CN.UTF-8), which Debian generates only on request.
if $with_locale && ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
    echo "Generating the zh_CN.UTF-8 locale"
    grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'zh_CN.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen
fi
