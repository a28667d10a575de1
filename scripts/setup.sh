#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(cmake g++ pkg-config nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libexpat1-dev
          libzip-dev zlib1g-dev libssl-dev libpng-dev libfreetype-dev fonts-roboto-unhinted
          fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev tzdata clang-format
          libsdl2-dev libsdl2-mixer-dev xvfb xauth clang libclang-rt-dev)

missing=()
for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
