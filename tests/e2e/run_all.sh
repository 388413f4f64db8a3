#!/usr/bin/env bash
# Runs every end-to-end test against the binary given as $1.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export E2E_BIN=$(realpath "${1:?usage: run_all.sh path/to/teskalo}")
passed=0
failed=0
for t in "$here"/test_*.sh; do
    name=$(basename "$t" .sh)
    if bash "$t"; then
        echo "ok   $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name"
        failed=$((failed + 1))
    fi
done
echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
