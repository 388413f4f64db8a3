#!/usr/bin/env bash
# Runs every end-to-end test against the binary given as $1. A test that
# cannot run here exits with 77 (lib.sh's e2e_skip) and is counted as
# skipped; under CI=true a skip fails the run as well.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export E2E_BIN=$(realpath "${1:?usage: run_all.sh path/to/teskalo}")
passed=0
skipped=0
failed=0
for t in "$here"/test_*.sh; do
    name=$(basename "$t" .sh)
    bash "$t"
    status=$?
    if [ "$status" -eq 0 ]; then
        echo "ok   $name"
        passed=$((passed + 1))
    elif [ "$status" -eq 77 ] && [ "${CI:-}" != "true" ]; then
        echo "skip $name"
        skipped=$((skipped + 1))
    else
        echo "FAIL $name"
        failed=$((failed + 1))
    fi
done
echo "e2e: $passed passed, $skipped skipped, $failed failed"
[ "$failed" -eq 0 ]
