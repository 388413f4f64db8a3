#!/usr/bin/env bash
# Terminals whose strings carry padding ("$<2>" in vt100's): after a contact
# is typed no "$<" is anywhere on the screen, under each TERM the program may
# meet (tmux renders what the program sent).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

clock_text() { e2e_screen | sed -n 1p | grep -o '[0-9:]*$' || true; }
wait_clock_change() {
    local before deadline=$((SECONDS + E2E_TIMEOUT))
    before=$(clock_text)
    while [ "$(clock_text)" = "$before" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the clock stands"
        sleep 0.05
    done
}


for term in vt100 vt102 vt220 linux screen tmux-256color xterm-256color; do
    if ! infocmp "$term" >/dev/null 2>&1; then
        e2e_skip_part "no terminfo entry for $term (ncurses-term)"
        continue
    fi
    rm -f "$E2E_DIR"/PAD.*
    E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace TERM=$term"
    e2e_new_log PAD
    e2e_text "QA9XYZ"; e2e_keys Enter Enter Enter
    e2e_text "JO60AA"; e2e_keys Enter
    e2e_wait_row 11 "144M"
    # The clock's second goes out apart from the rest: two of them seen.
    wait_clock_change; wait_clock_change
    if e2e_screen | grep -qF '$<'; then e2e_fail "padding shown as text under TERM=$term"; fi
    e2e_keys M-x
    e2e_wait "Are you sure ?"
    e2e_text "Y"
    e2e_wait_exit 0

done
