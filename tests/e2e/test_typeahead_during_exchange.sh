#!/usr/bin/env bash
# A fast operator types on while the exchange (with its "+" and "-" marks) is
# keyed: the contact completed in the same burst and the next call typed while
# the exchange is still on the air both arrive whole.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log APRIL
e2e_wait_cursor 15 10
# CW mode, exchange with Insert, complete the contact at once.
e2e_keys M-F2 ; sleep 0.2
e2e_keys q a 2 x y Insert Enter Enter Enter j o 0 1 a a Enter
e2e_wait_row 10 "JO01AA"
e2e_wait_row 11 "   2"
# The exchange is still being keyed: type the next contact now, as a fast operator does.
sleep 0.3
e2e_keys q u 1 s s Enter Enter Enter j o 0 2 b b Enter
e2e_wait_row 11 "QU1SS"
e2e_wait_row 11 "JO02BB"
e2e_wait_row 12 "   3"
