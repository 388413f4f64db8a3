#!/usr/bin/env bash
# Ctrl-Home scrolls a 60-contact log visibly, line by line; a key pressed while
# it moves stops it where it is and is typed nowhere, so the log saved at quit
# is the log loaded.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

printf '%s\r\n' QA1AB JO59JW "" "" "" 1020 "" "" "" "" "" "" "" "" "" JO59JW 32 0 0 FALSE TRUE \
    > "$E2E_DIR/APRIL.PAR"
python3 - "$E2E_DIR/APRIL.144" <<'LOG'
import struct, sys
def text(value, size):
    return bytes([len(value)]) + value.encode().ljust(size, b"\0")
with open(sys.argv[1], "wb") as out:
    for n in range(1, 61):
        out.write(text("%4d" % n, 4) + text("221226", 6) + text("1200", 4) +
                  text("QA%dXY" % n, 10) + text("59 ", 3) + text("59 ", 3) +
                  text("144M", 4) + text("SSB", 3) + text("JO59JW", 6) + struct.pack("<hh", 0, 0))
LOG
cp "$E2E_DIR/APRIL.144" "$E2E_DIR/loaded.144"

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_start APRIL
e2e_past_startup
e2e_wait_cursor 15 16  # the entry row 61 on window line 7

# The first line number of the window, as shown.
top() { e2e_screen | sed -n 10p | awk '{print $2}'; }

e2e_keys C-Home
sleep 0.3
e2e_text "X"
sleep 0.5
stopped=$(top)
sleep 0.3
[ "$(top)" = "$stopped" ] || e2e_fail "the scroll went on after the key"
[ "$stopped" -gt 1 ] && [ "$stopped" -lt 55 ] ||
    e2e_fail "the scroll stopped at $stopped, not on its way to contact 1"
e2e_wait_cursor 15 10
e2e_screen | sed -n 10p | grep -qF "QA${stopped}XY" || e2e_fail "the call of $stopped changed"

e2e_keys M-x
e2e_wait "Are you sure"
e2e_text "y"
e2e_wait_exit 0
cmp -s "$E2E_DIR/APRIL.144" "$E2E_DIR/loaded.144" || e2e_fail "the key reached the log"
