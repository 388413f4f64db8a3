#!/usr/bin/env bash
# The conventions of a Linux command: an unknown option or a second argument
# is refused with the usage on stderr and status 64 (it must not become a log
# name); --help and --version work as before; standard input or output that
# is no terminal is refused with one line and status 1, the terminal as it
# was and no file made; a refused name is echoed with its controls escaped.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

cd "$E2E_DIR"
for args in "--bogus" "-x LOG" "LOG --bogus" "LOG OTHER" "-- LOG OTHER"; do
    set +e
    # shellcheck disable=SC2086
    "$E2E_BIN" $args > stdout 2> stderr < /dev/null
    status=$?
    set -e
    [ $status = 64 ] || e2e_fail "'$args': status $status"
    [ -s stdout ] && e2e_fail "'$args' wrote to stdout"
    grep -q "^Usage: teskalo" stderr || e2e_fail "'$args': no usage on stderr"
    [ "$(ls | grep -v '^std')" = "" ] || e2e_fail "'$args' made a file: $(ls)"
done
"$E2E_BIN" --help | grep -q "^Usage: teskalo" || e2e_fail "--help"
"$E2E_BIN" --version | grep -q "^teskalo 3\.4" || e2e_fail "--version"

set +e
"$E2E_BIN" $'A\e[31mB' 2> stderr
status=$?
set -e
[ $status != 0 ] || e2e_fail "a name with an Esc sequence was accepted"
grep -qF 'A\x1b[31mB' stderr || e2e_fail "name not escaped: $(cat -v stderr)"
LC_ALL=C grep -qaP '\x1b' stderr && e2e_fail "a raw Esc reached the terminal"
rm -f stdout stderr

# In a terminal, with one end redirected.
for redirect in "< /dev/null" "> '$E2E_DIR/out'"; do
    E2E_ENV="2>'$E2E_DIR/stderr' $redirect"
    e2e_start NOTTY
    e2e_wait_exit 1
    e2e_terminal_restored
    [ "$(wc -l < stderr)" = 1 ] || e2e_fail "'$redirect': $(cat stderr)"
    grep -q "not a terminal" stderr || e2e_fail "'$redirect': $(cat stderr)"
    [ -s out ] && e2e_fail "'$redirect' wrote to stdout"
    ls NOTTY.* 2>/dev/null && e2e_fail "'$redirect' made a file of the log"
    rm -f out
done
