#!/usr/bin/env bash
# No sound device: the bottom line says at start-up that the sidetone is
# silent, after the start-up dialogs, so the message stays. An empty ALSA
# configuration knows no device, whatever the machine has.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

: > "$E2E_DIR/no-devices.conf"
E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace ALSA_CONFIG_PATH=$E2E_DIR/no-devices.conf"
e2e_new_log SOUND
e2e_wait_row 25 "No sound device: sidetone silent"
e2e_wait_row 4 "CW TONE   :  500 Hz"
e2e_keys M-x
e2e_wait "Are you sure ?"
e2e_text "Y"
e2e_wait_exit 0
e2e_terminal_restored
