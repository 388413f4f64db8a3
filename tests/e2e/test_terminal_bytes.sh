#!/usr/bin/env bash
# The bytes the pane receives stay within their targets: at most 10 per
# call-sign character, 600 for a whole contact, 15 a second idle with and
# without a rig (bench/terminal_bytes.sh measures, here over 5 idle seconds).
here=$(cd "$(dirname "$0")" && pwd)
command -v rigctld >/dev/null || { source "$here/lib.sh"; e2e_skip "rigctld missing (libhamlib-utils)"; }
report=$(bash "$here/../../bench/terminal_bytes.sh" "${E2E_BIN:?}" 5 --check 2>&1) || {
    echo "FAIL: terminal bytes above target:" >&2
    echo "$report" | tail -8 >&2
    exit 1
}
echo "$report" | tail -1
