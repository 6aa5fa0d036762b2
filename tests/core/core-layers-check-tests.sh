#!/usr/bin/env bash
# The core's layer check, run on a small tree of its own for each way an include can
# be written: those that reach a layer above, or the project outside the core, in
# any form fail; those that stay at or below their own layer pass.
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# layer, include line, expected status of the check (0 passes, 1 fails)
cases=(
    'codec|#include "codec/Record.h"|0'
    'codec|#include "Record.h"|0'
    'codec|#include <juce_core/juce_core.h>|0'
    'codec|#include "FactoryData.h"|0'
    'audio|#include "../codec/Record.h"|0'
    'audio|#include <model/Model.h>|0'
    'codec|#include "audio/Processor.h"|1'
    'codec|#include "../audio/Processor.h"|1'
    'codec|#include <audio/Processor.h>|1'
    'codec|#include "model/../audio/Processor.h"|1'
    'codec|#include "./../audio/Processor.h"|1'
    'codec|  #  include "audio/Processor.h"|1'
    'model|#include "../../editor/Editor.h"|1'
)

for entry in "${cases[@]}"; do
    IFS='|' read -r layer line expected <<<"$entry"
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/core/codec" "$tree/core/model" "$tree/core/audio" "$tree/editor"
    touch "$tree/core/codec/Record.h" "$tree/core/model/Model.h" "$tree/core/audio/Processor.h" "$tree/editor/Editor.h"
    printf '%s\n' "$line" > "$tree/core/$layer/Including.cpp"

    bash "$check" "$tree/core" > "$work/output" 2>&1
    actual=$?

    if [ "$actual" -ne "$expected" ]; then
        echo "$layer/ with '$line': the check returned $actual, expected $expected"
        cat "$work/output"
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ]
