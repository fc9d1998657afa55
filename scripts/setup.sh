#!/usr/bin/env bash
# Installs the Debian packages named as arguments (by default those the Linux build and tests
# need), only those that are missing.
set -euo pipefail
packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(cmake g++ make pkg-config libpugixml-dev libexpat1-dev libzip-dev zlib1g-dev libdeflate-dev libgtest-dev libgmock-dev nlohmann-json3-dev libssl-dev gettext help2man liblocale-gettext-perl locales python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
