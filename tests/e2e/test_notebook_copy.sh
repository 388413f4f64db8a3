#!/usr/bin/env bash
# The notebook's copy key as a terminal sends it: Ctrl-J (Ctrl-Enter is Enter in
# most terminals) puts the note's call and locator into the entry row, both
# shown at once, and Enter through the reports logs the contact with them.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log APRIL
e2e_wait_cursor 15 10

e2e_keys M-n
e2e_wait "CTRL-J  -  COPY RECORD TO LOG"
e2e_text "Q1XYZ"; e2e_keys Tab
e2e_text "JO60AA"; e2e_keys C-j
e2e_wait_row 10 "Q1XYZ"
e2e_wait_row 10 "JO60AA"
e2e_screen | grep -qF "NOTEBOOK HELP" && e2e_fail "the notebook stayed open"

# Enter through the reports to LOC, which holds the copied locator: Enter logs it.
e2e_keys Enter Enter Enter Enter
e2e_wait_row 11 "   2"

e2e_keys M-x
e2e_wait "Are you sure ?  (Y/N)"
e2e_keys y
e2e_wait_exit 0

grep -qF "Q1XYZ" "$E2E_DIR/APRIL.144" || e2e_fail "the call was not logged"
grep -qF "JO60AA" "$E2E_DIR/APRIL.144" || e2e_fail "the locator was not logged"
