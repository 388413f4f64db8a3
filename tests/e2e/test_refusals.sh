#!/usr/bin/env bash
# A log name with a path is refused on the command line; a damaged band log is a
# clear run-time error that leaves the file and the terminal as they were.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

if out=$("$E2E_BIN" ../X 2>&1); then e2e_fail "../X accepted"; fi
echo "$out" | grep -qF "refused log name" || e2e_fail "no clear message: $out"
"$E2E_BIN" --version | grep -q "^teskalo " || e2e_fail "--version"
"$E2E_BIN" --help | grep -q "Usage: teskalo" || e2e_fail "--help"

printf 'QA1AB\r\nJO59JW\r\n\r\n\r\n\r\n1020\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n32\r\n0\r\n0\r\nFALSE\r\nTRUE\r\n' > "$E2E_DIR/BAD.PAR"
head -c 57 /dev/zero > "$E2E_DIR/BAD.144"
E2E_ENV="2>'$E2E_DIR/stderr'"
e2e_start BAD
e2e_wait_exit 1
e2e_terminal_restored
grep -q "Runtime error 100: read BAD.144" "$E2E_DIR/stderr" || e2e_fail "stderr: $(cat "$E2E_DIR/stderr")"
[ "$(stat -c %s "$E2E_DIR/BAD.144")" = 57 ] || e2e_fail "the damaged file was changed"
