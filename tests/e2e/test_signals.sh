#!/usr/bin/env bash
# SIGTERM and SIGHUP end the program as a confirmed quit does: the terminal
# restored, the contacts on disk, and what the run changed in memory (a
# database entry learnt, an edited F2 message) written before the exit.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

printf 'QA1AB\r\nJO59JW\r\n\r\n\r\n\r\n1020\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n32\r\n0\r\n0\r\nTRUE\r\nTRUE\r\n' > "$E2E_DIR/SIG.PAR"
: > "$E2E_DIR/CALL_LOC.DAT"
row=10
for signal in TERM HUP; do
    e2e_start SIG
    e2e_past_startup
    e2e_text "QB$signal"; e2e_keys Enter Enter Enter
    e2e_text "KP20LE"; e2e_keys Enter
    e2e_wait_row $row "QB$signal"
    row=$((row + 1))
    # Shift-F2: a new text for the F2 message.
    e2e_keys S-F2
    e2e_wait "New F 2 text"
    e2e_text "TU $signal"; e2e_keys Enter
    e2e_wait_cursor 15 $row
    kill -s "$signal" "$(pgrep -n -f "$E2E_BIN SIG")"
    case $signal in TERM) want=143 ;; HUP) want=129 ;; esac
    e2e_wait_exit "$want"
    e2e_terminal_restored
    grep -q "^QB$signal *KP20LE"$'\r'"$" "$E2E_DIR/CALL_LOC.DAT" ||
        e2e_fail "SIG$signal: the entry learnt is not in CALL_LOC.DAT: $(od -c "$E2E_DIR/CALL_LOC.DAT" | head)"
    sed -n 8p "$E2E_DIR/SIG.PAR" | grep -q "^TU $signal"$'\r'"$" ||
        e2e_fail "SIG$signal: the edited F2 message is not in SIG.PAR: $(od -c "$E2E_DIR/SIG.PAR" | head)"
done
[ "$(stat -c %s "$E2E_DIR/SIG.144")" = 112 ] || e2e_fail "SIG.144 is $(stat -c %s "$E2E_DIR/SIG.144") bytes"
