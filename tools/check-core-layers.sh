#!/usr/bin/env bash
# Fails when a file of core/ includes a file of a folder above its own, in whatever
# form the include is written ("model/X.h", "../audio/X.h", <audio/X.h>, ...), or a
# file of the project outside core/. The layers, from the bottom up: codec, files,
# midi, model, audio.
#
# Each include is resolved as the compiler resolves it: a quoted name first from the
# including file's folder, then from core/, which is the core's include directory; a
# name in angle brackets from core/ only. An include that names no file of the
# project (the system's, JUCE's, generated headers) is not the layers' concern.
#
# Usage: check-core-layers.sh [core folder], core/ of this tree by default.
set -euo pipefail
core="$(cd "${1:-"$(dirname "$0")/../core"}" && pwd -P)"
project="$(dirname "$core")"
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

# Prints the file an include names, or nothing when it names no file.
resolve ()
{
    local from="$1" delimiter="$2" name="$3" candidate
    local -a folders=("$core")
    [ "$delimiter" = '"' ] && folders=("$(dirname "$from")" "$core")

    for folder in "${folders[@]}"; do
        candidate="$(realpath -m "$folder/$name")"
        if [ -f "$candidate" ]; then
            echo "$candidate"
            return
        fi
    done
}

for layer in "${layers[@]}"; do
    [ -d "$core/$layer" ] || continue
    own="$(rank "$layer")"

    while IFS= read -r -d '' file; do
        while IFS= read -r include; do
            delimiter="${include:0:1}"
            name="${include:1:${#include}-2}"
            target="$(resolve "$file" "$delimiter" "$name")"

            case "$target" in
                "$core"/*)
                    folder="${target#"$core"/}"
                    folder="${folder%%/*}"
                    if [ "$(rank "$folder")" -gt "$own" ]; then
                        echo "${file#"$core"/}: includes $include from $folder/, a layer above $layer/"
                        status=1
                    fi
                    ;;
                "$project"/*)
                    echo "${file#"$core"/}: includes $include from ${target#"$project"/}, outside the core"
                    status=1
                    ;;
            esac
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\(["<][^">]*[">]\).*/\1/p' "$file")
    done < <(find "$core/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

exit "$status"
