#!/usr/bin/env bash
# A terminal that cannot show the screen (TERM unset, unknown, dumb) gets one
# line naming the problem and exit status 1, with the terminal left as it was;
# a refused log name reaches the terminal with its control bytes escaped.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

check() {  # ENV-PREFIX EXPECTED-TEXT
    E2E_ENV=$1
    e2e_start LOG
    e2e_wait_exit 1
    e2e_terminal_restored
    e2e_wait "teskalo: $2"
    [ "$(e2e_screen | grep -c .)" = 1 ] || e2e_fail "more than the one line shown"
    [ ! -e "$E2E_DIR/LOG.PAR" ] || e2e_fail "a file was made"
}
check "env -u TERM" "TERM is not set"
check "TERM=dumb" "terminal type 'dumb' cannot move the cursor"
check "TERM=no-such-terminal" "terminal type 'no-such-terminal' is unknown"

# The name holds an escape sequence that would clear the screen and a bell.
out=$("$E2E_BIN" $'A\e[2J\a' 2>&1) && e2e_fail "name accepted"
case $out in *$'\e'* | *$'\a'*) e2e_fail "control bytes reached the terminal: $out" ;; esac
echo "$out" | grep -qF "'A\\x1b[2J\\x07'" || e2e_fail "name not shown escaped: $out"
