#!/usr/bin/env bash
# Installs the dependencies, builds the plug-ins and copies them into ~/.vst.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-dependencies.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKORVEX_BUILD_TESTS=OFF
cmake --build "$root/build" -j"$(nproc)"
mkdir -p "$HOME/.vst"
find "$root/build/plugins" -path '*/VST/*.so' -exec cp -v {} "$HOME/.vst/" \;
