#!/usr/bin/env bash
# Fails when a file of core/ includes a file of a folder above its own. The layers,
# from the bottom up: codec, files, midi, model, audio.
set -euo pipefail
core="$(cd "$(dirname "$0")/../core" && pwd)"
layers=(codec files midi model audio)
status=0

rank ()
{
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

for layer in "${layers[@]}"; do
    own="$(rank "$layer")"
    while IFS= read -r line; do
        file="${line%%:*}"
        target="$(sed -n 's/.*#include "\([^"/]*\)\/.*/\1/p' <<<"$line")"
        if [ -n "$target" ] && [ "$(rank "$target")" -gt "$own" ]; then
            echo "${file#"$core"/}: includes from $target/, a layer above $layer/"
            status=1
        fi
    done < <(grep -rn '#include "' "$core/$layer" || true)
done

exit "$status"
