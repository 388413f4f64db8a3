#!/usr/bin/env bash
# Installs the build dependencies (Debian) when missing and builds build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ clang cmake ninja-build pkg-config clang-format python3 procps libncurses-dev libasound2-dev libgtest-dev tmux
          libhamlib-dev libhamlib-utils libnats-dev nats-server openssl libclang-rt-14-dev locales
          xterm xvfb xauth xdotool libsndfile1-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm for the third-party ADIF reader of the tests; a Node that came
# with its own npm (not from Debian) is used as it is.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The third-party ADIF reader that the export test reads its file back with.
(cd tests/reports/adif_reader && npm ci --no-audit --no-fund --silent)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
