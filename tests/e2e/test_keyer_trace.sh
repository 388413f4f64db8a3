#!/usr/bin/env bash
# The real tick thread, sequencer and trace device key "EEE TTT" on COM1 at
# speed 32; every key-down and key-up time in the trace must match the step
# model: N steps take N + N div 10 or one tick more (every eleventh tick is the
# clock's), each tick 5957/1193182 s, within the tick lateness.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

trace="$E2E_DIR/key.trace"
E2E_ENV="TESKALO_COM1=trace:$trace"
e2e_new_log KEYTEST
# Keyboard mode; the text arrives at once, far faster than it is sent.
e2e_keys M-k
e2e_wait "CW = KEYBOARD"
e2e_text "EEE TTT"

# Six elements: twelve changes of DTR. (grep -c prints a 0 of its own when
# nothing matches, so the lines are counted apart.)
changes() { { grep -s ' DTR ' "$trace" || true; } | wc -l; }
deadline=$((SECONDS + E2E_TIMEOUT))
while [ "$(changes)" -lt 12 ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
done
[ "$(changes)" -eq 12 ] || e2e_fail "trace has $(changes) DTR changes, wanted 12"

# Steps of each interval, in order: down E, up, down E, up, down E, word space, T ...
expected="9 31 9 31 9 39 28 31 28 31 28"
tolerance_us=${KEYER_TOLERANCE_US:-1500}
report=$(grep ' DTR ' "$trace" | awk -v expected="$expected" -v tol="$tolerance_us" "$E2E_STEP_MODEL_AWK"'
    BEGIN { n = split(expected, steps, " "); bad = 0 }
    { t[NR] = $1; v[NR] = $3 }
    END {
        if (v[1] != 1) { print "first change is not a key-down"; exit 1 }
        if (check_steps(t, v, steps, n, tol)) bad = 1
        exit bad
    }') || e2e_fail "durations off the step model:
$report"

# Quit: the key line stays up. Esc on the idle keyer leaves keyboard mode.
e2e_esc; e2e_esc
e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
[ "$(grep ' DTR ' "$trace" | tail -1 | awk '{print $3}')" = 0 ] || e2e_fail "DTR left high"
echo "$report" | sed 's/^/  /'
