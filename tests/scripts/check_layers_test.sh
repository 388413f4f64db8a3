#!/usr/bin/env bash
# The layer check passes on the tree and fails on a planted upward include, a
# forbidden family include, and drawing or a key wait where none may be.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check_layers.py"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$check" "$root"

copy() {  # FILE LINE: a copy of the tree with LINE appended to FILE
    rm -rf "$tmp/tree" && mkdir "$tmp/tree" && cp -r "$root/README.md" "$root/src" "$tmp/tree/"
    echo "$2" >>"$tmp/tree/$1"
}
keep() {  # FILE LINE: the copy must pass
    copy "$1" "$2"
    python3 "$check" "$tmp/tree" >"$tmp/out" || { echo "refused: $2 in $1"; cat "$tmp/out"; exit 1; }
}
plant() {  # FILE LINE: the copy must fail and name FILE
    copy "$1" "$2"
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
plant src/scoring/statistics.cpp 'void Planted(Context& ctx) { ctx.Con.ClrScr(); }'
plant src/database/notebook.cpp '#include "screen/popup.h"'
plant src/database/log_search.cpp '#include "keyer/line_input.h"'  # draws and waits for keys
keep src/scoring/statistics.cpp 'const char* kPlanted = "ctx.Con, Keyboard";  // the Console in a comment'
keep src/database/notebook.cpp '#include "screen/exit_codes.h"'
echo "check_layers: ok"
