#!/usr/bin/env bash
# After ten seconds with nothing keyed (the tick thread asleep, the terminal
# written only when the clock's text changes), the RTS command and F4
# ("QA1AB") typed together: on the trace device the first key-down follows the
# RTS change within the next keyer step (plus the time the program takes
# between the two keys), and every element and gap of the call matches the
# step model as in test_keyer_trace.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

trace="$E2E_DIR/key.trace"
E2E_ENV="TESKALO_COM1=trace:$trace"
e2e_new_log IDLEKEY
# Meanwhile the terminal hears of the clock's change once a second, in a dozen
# bytes; the limit is generous (the clock written with its colours took 59).
sleep 2
e2e_tmux pipe-pane -t 0 "cat > '$E2E_DIR/pane.out'"
sleep 8
e2e_tmux pipe-pane -t 0
bytes=$(stat -c %s "$E2E_DIR/pane.out")
[ "$bytes" -le 320 ] || e2e_fail "$bytes bytes to the terminal in 8 s of idling"
e2e_text "RTS"
e2e_keys Enter F4

# QA1AB: 4 + 2 + 5 + 2 + 4 elements, two changes of DTR each.
changes() { { grep -s ' DTR ' "$trace" || true; } | wc -l; }
deadline=$((SECONDS + E2E_TIMEOUT))
while [ "$(changes)" -lt 34 ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
done
[ "$(changes)" -eq 34 ] || e2e_fail "trace has $(changes) DTR changes, wanted 34"

# Steps of each interval: dash 28, dot 9, element gap 8, letter gap 31.
expected="28 8 28 8 9 8 28 31 9 8 28 31 9 8 28 8 28 8 28 8 28 31 9 8 28 31 28 8 9 8 9 8 9"
tolerance_us=${KEYER_TOLERANCE_US:-1500}
# Between the two keys the program answers the command on screen: a few ms at most.
between_keys_us=${BETWEEN_KEYS_US:-20000}
report=$(grep -E ' (DTR|RTS) ' "$trace" | awk -v expected="$expected" -v tol="$tolerance_us" \
        -v between="$between_keys_us" "$E2E_STEP_MODEL_AWK"'
    BEGIN { n = split(expected, steps, " "); tick = 5957e6 / 1193182; bad = 0 }
    $2 == "RTS" && $3 == 1 && rts == "" { rts = $1; next }
    $2 == "DTR" { k++; t[k] = $1; v[k] = $3 }
    END {
        if (rts == "") { print "no RTS change"; exit 1 }
        # The next step is at most two ticks away (one of them the clock tick).
        first = t[1] - rts
        limit = 2 * tick + tol + between
        status = (v[1] == 1 && first >= 0 && first <= limit) ? "ok" : "BAD"
        if (status == "BAD") bad = 1
        printf "%s first key-down %d us after the RTS change (at most %.0f)\n", status, first, limit
        if (check_steps(t, v, steps, n, tol)) bad = 1
        exit bad
    }') || e2e_fail "keying after the idle time is off:
$report"

e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
echo "$report" | head -1 | sed 's/^/  /'
echo "  $bytes bytes to the terminal in 8 s idle"
