#!/usr/bin/env bash
# F1, a call with Insert and a contact ended with "+" on the trace device of
# COM1: the key line, turned back into Morse text, carries the CQ call, the
# exchange and the F3 text in order, the call and report of the exchange faster.
here=$(cd "$(dirname "$0")" && pwd)
E2E_TIMEOUT=${E2E_TIMEOUT:-30}  # the CQ call alone takes about eight seconds
source "$here/lib.sh"

trace="$E2E_DIR/key.trace"
E2E_ENV="TESKALO_COM1=trace:$trace"
e2e_new_log MSGTEST

changes() { { grep -s ' DTR ' "$trace" || true; } | wc -l; }
# Waits until the key line has been quiet for a second and a half.
wait_quiet() {
    local deadline=$((SECONDS + E2E_TIMEOUT)) last=-1 now
    while [ $SECONDS -lt $deadline ]; do
        now=$(changes)
        if [ "$now" = "$last" ] && [ "$now" -gt 0 ]; then return 0; fi
        last=$now
        sleep 1.5
    done
    e2e_fail "the key line never went quiet"
}

# Ten words a minute of acceleration for the exchange.
e2e_text "QRQ10"; e2e_keys Enter
e2e_wait "CW ACCEL. :   10"
# CW, so that the report sent is 599.
e2e_keys M-F2
e2e_wait_row 10 "599 599"
e2e_keys F1
wait_quiet
e2e_text "QB2CD"; e2e_keys IC
wait_quiet
# One key at a time: leaving the CALL field discards the type-ahead.
for k in Enter Enter Enter; do e2e_keys $k; sleep 0.3; done
e2e_wait_cursor 39 10
e2e_text "JO60AA+"
wait_quiet

# Marks under two dot lengths are dots; gaps under two dot lengths are inside
# a character, under 3.9 a letter gap, longer a word space. The dot length
# follows the marks, so the faster parts decode too. Prints the text, then the
# mean dash length of the exchange's call and of the CQ call.
decoded=$(grep ' DTR ' "$trace" | awk '
    BEGIN {
        split("A .- B -... C -.-. D -.. E . F ..-. G --. H .... I .. J .--- K -.- L .-.. M -- " \
              "N -. O --- P .--. Q --.- R .-. S ... T - U ..- V ...- W .-- X -..- Y -.-- Z --.. " \
              "0 ----- 1 .---- 2 ..--- 3 ...-- 4 ....- 5 ..... 6 -.... 7 --... 8 ---.. 9 ----. " \
              "? ..--.. / -..-. = --..--", m, " ")
        for (i = 1; i < length(m); i += 2) code[m[i + 1]] = m[i]
        unit = 9 * 5957e6 / 1193182 * 1.1; text = ""; el = ""; word = 1  # a dot at speed 32
        u1 = u2 = u3 = unit
    }
    function flush() { if (el != "") { text = text ((el in code) ? code[el] : "#"); el = "" } }
    # The dot length is the median of what the last three marks give: one edge a
    # tick late (a loaded or sanitized build) moves it not at all, where the
    # last mark alone could turn a letter gap into a word space.
    function learn(u) {
        u1 = u2; u2 = u3; u3 = u
        unit = (u1 <= u2) ? ((u2 <= u3) ? u2 : ((u1 <= u3) ? u3 : u1)) \
                          : ((u1 <= u3) ? u1 : ((u2 <= u3) ? u3 : u2))
    }
    {
        if (NR > 1) {
            d = $1 - prev
            if (prevv == 1) {
                if (d > 2 * unit) { el = el "-"; learn(d / 3); dash[word] += d; dashes[word]++ }
                else { el = el "."; learn(d) }
            } else if (d >= 2 * unit) {
                flush()
                if (d >= 3.9 * unit) { text = text " "; word++ }
            }
        }
        prev = $1; prevv = $3
    }
    END {
        flush()
        print text
        # Words: CQ TEST QA1AB QA1AB QB2CD 5NN JO59JW TU QA1AB
        printf "%d %d\n", dash[5] / dashes[5], (dash[1] + dash[2] + dash[3]) / (dashes[1] + dashes[2] + dashes[3])
    }')
text=$(echo "$decoded" | head -1)
read -r fast normal <<< "$(echo "$decoded" | tail -1)"
[ "$text" = "CQ TEST QA1AB QA1AB QB2CD 5NN JO59JW TU QA1AB" ] || e2e_fail "the key line sent '$text'"
# Speed 42 against 32: a dash of 21 steps against 28.
[ $((fast * 100)) -lt $((normal * 85)) ] || e2e_fail "exchange dashes of $fast us are not faster than $normal us"

e2e_esc
e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
echo "  sent: $text (dashes $fast us accelerated, $normal us normal)"
