#!/usr/bin/env bash
# What the program writes to the terminal: the cursor shape reaches it as
# soon as Alt-I changes it (not at quit); under LANG=C nothing but ASCII and
# the terminal's line-drawing set; under ISO-8859-1 the locale's letters and
# no byte an 8-bit terminal takes for a C1 control (0x9A in a UTF-8 "╚" is
# DECID, and the answer came back as typed keys). Typed bytes of these
# locales are characters, not Alt keys.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

out="$E2E_DIR/output.bytes"
# e2e_record: from now on every byte the program writes goes to $out too.
e2e_record() {
    : > "$out"
    e2e_tmux pipe-pane -o -t 0 "cat >> '$out'"
}
# e2e_wait_output PATTERN: waits until the recorded bytes match (grep -P).
e2e_wait_output() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        LC_ALL=C grep -qaP -- "$1" "$out" && return 0
        sleep 0.05
    done
    e2e_fail "the terminal never got $1"
}
quit() {
    e2e_keys M-x
    e2e_wait "Are you sure ?"
    e2e_text "Y"
    e2e_wait_exit 0
    e2e_tmux pipe-pane -t 0
}

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log SHAPE
e2e_record
e2e_keys M-i
e2e_wait_output '\x1b\[1 q'
e2e_keys M-i
e2e_wait_output '\x1b\[3 q'
quit

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace LC_ALL=C"
e2e_start SHAPE
e2e_record
e2e_past_startup
e2e_keys -H e9 f8
e2e_text "QA1AB"
e2e_wait_row 10 "QA1AB"
e2e_screen | sed -n 1p | grep -qF "lqqqqqqqqqq" || e2e_fail "no line-drawing frame: $(e2e_screen | sed -n 1p)"
e2e_screen | grep -qF "Are you sure" && e2e_fail "a typed byte asked to quit"
LC_ALL=C grep -qaP '[\x80-\xff]' "$out" && e2e_fail "an 8-bit byte was written under LANG=C"
quit

locales="$E2E_DIR/locales"
mkdir -p "$locales"
if localedef -i en_US -f ISO-8859-1 "$locales/en_US.ISO-8859-1" 2>/dev/null; then
    E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace LOCPATH='$locales' LC_ALL=en_US.ISO-8859-1"
    e2e_start SHAPE
    e2e_record
    e2e_past_startup
    # The help covers the title: closing it writes "ver 3.4ß" again.
    e2e_keys M-h
    e2e_wait " H E L P "
    e2e_esc
    e2e_wait_output '3\.4\xdf'
    e2e_keys -H e9 f8
    e2e_text "QB1AB"
    e2e_wait_row 10 "QB1AB"
    e2e_screen | grep -qF "Are you sure" && e2e_fail "ø asked to quit under ISO-8859-1"
    LC_ALL=C grep -qaP '[\x80-\x9f]' "$out" && e2e_fail "a C1 control byte was written under ISO-8859-1"
    quit
else
    e2e_skip_part "no ISO-8859-1 locale could be built (Debian package locales)"
fi
