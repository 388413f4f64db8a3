#!/usr/bin/env bash
# The include-direction check passes on the tree and fails on a planted upward include.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check_layers.py"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$check" "$root"

plant() {  # FILE LINE: a copy of the tree with LINE appended to FILE must fail
    rm -rf "$tmp/tree" && mkdir "$tmp/tree" && cp -r "$root/README.md" "$root/src" "$tmp/tree/"
    echo "$2" >>"$tmp/tree/$1"
    if python3 "$check" "$tmp/tree" >"$tmp/out"; then
        echo "not refused: $2 in $1"; exit 1
    fi
    grep -q "$1" "$tmp/out" || { echo "refusal does not name $1"; cat "$tmp/out"; exit 1; }
}
plant src/model/locator.cpp '#include "app/entry_loop.h"'
plant src/platform/ticks/clock.cpp '#include "model/context.h"'
plant src/platform/keyport/speaker.cpp '#include "platform/term/console.h"'
plant src/net/net_wire.cpp '#include "model/context.h"'
plant src/keyer/key_line.cpp '#include "nowhere/thing.h"'
echo "check_layers: ok"
