#!/usr/bin/env bash
# Keys as real terminals send them: European letters are characters that the
# CALL field refuses (under the old 8-bit Meta "°" switched to 47 GHz and "ø"
# quit); a terminal's replies and strings typed into a call leave no trace;
# the keypad in application mode types digits, Enter and "+"; Ctrl-G stops the
# CW being sent like Esc; TESKALO_META8=1 makes the eighth bit Alt again.
here=$(cd "$(dirname "$0")" && pwd)
E2E_TIMEOUT=${E2E_TIMEOUT:-20}
source "$here/lib.sh"

trace="$E2E_DIR/key.trace"
E2E_ENV="TESKALO_COM1=trace:$trace"
e2e_new_log KEYS
e2e_wait_cursor 15 10

# Every letter of the issue between the characters of the call.
e2e_text "QA°ø²ë1éèâóAB"
e2e_wait_row 10 "QA1AB"
sleep 0.3
screen=$(e2e_screen)
echo "$screen" | grep -qF "BAND  - 144MHz" || e2e_fail "a letter changed the band"
echo "$screen" | grep -qF "Are you sure" && e2e_fail "a letter asked to quit"
echo "$screen" | grep -qF "CW = KEYBOARD" && e2e_fail "a letter started keyboard CW"
e2e_keys Enter Enter Enter
e2e_text "JO60AA"; e2e_keys Enter
e2e_wait_row 10 "JO60AA"
e2e_wait_cursor 15 11

# Replies in the middle of a call: device attributes (7-bit, 8-bit, C1 as
# UTF-8), an OSC colour report ended by BEL, a DCS ended by ST.
e2e_text "QB"
e2e_keys -H 1b 5b 3f 36 32 3b 31 36 3b 31 63
e2e_keys -H 9b 3f 36 32 3b 31 36 3b 31 63
e2e_text "2"
e2e_keys -H c2 9b 3e 34 31 3b 33 35 31 3b 30 63
e2e_keys -H 1b 5d 31 31 3b 72 67 62 3a 30 30 2f 30 30 2f 30 30 07
e2e_keys -H 1b 50 31 24 72 30 6d 1b 5c
e2e_text "CD"
e2e_wait_row 11 "QB2CD"
sleep 0.3
e2e_screen | sed -n 11p | grep -q "QB2CD  " || e2e_fail "reply bytes reached the call: $(e2e_screen | sed -n 11p)"

# The keypad in application mode: 1 and Enter in the CALL field, 0 1 and "+"
# (complete the contact) in the LOC field.
e2e_text "QC"; e2e_keys -H 1b 4f 71; e2e_text "CD"
e2e_wait_row 11 "QC1CD"
e2e_keys -H 1b 4f 4d
e2e_wait_cursor 26 11
e2e_keys Enter Enter
e2e_text "JO"; e2e_keys -H 1b 4f 70 1b 4f 71; e2e_text "AA"
e2e_wait_row 11 "JO01AA"
e2e_keys -H 1b 4f 6b
e2e_wait_cursor 15 12

# Ctrl-G stops the CQ call after its first elements; the key stays up.
changes() { { grep -s ' DTR ' "$trace" || true; } | wc -l; }
e2e_keys F1
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(changes)" -ge 4 ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "F1 keyed nothing"
    sleep 0.05
done
e2e_keys C-g
sleep 0.3
stopped=$(changes)
sleep 1
[ "$(changes)" = "$stopped" ] || e2e_fail "the key line went on after Ctrl-G"
[ "$stopped" -lt 40 ] || e2e_fail "$stopped changes: the CQ call was not stopped"
tail -1 "$trace" | grep -q ' DTR 0$' || e2e_fail "key left down: $(tail -1 "$trace")"

e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0

# Asked for, the eighth bit is Alt: ø is Alt-X.
E2E_ENV="TESKALO_COM1=trace:$trace TESKALO_META8=1"
e2e_start KEYS
e2e_past_startup
e2e_text "ø"
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
