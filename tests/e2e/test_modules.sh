#!/usr/bin/env bash
# hamlib and libnats are mapped into the real program only when TESKALO_RIG /
# TESKALO_ROTATOR or TESKALO_NET asks for them (read from /proc/PID/maps on
# the main screen); a hamlib module beside the binary that cannot be opened
# (it needs a library that is not there) starts no rig, the bottom line says
# why, and a contact is still logged and the quit is clean.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# maps_of BIN NAME: the libraries of the running program started as "BIN NAME".
maps_of() {
    local pid
    pid=$(pgrep -n -f "$1 $2") || e2e_fail "no process $1 $2"
    awk '{ print $6 }' /proc/"$pid"/maps | sort -u
}
quit() {
    e2e_keys M-x
    e2e_wait "Are you sure"
    e2e_keys y
    e2e_wait_exit 0
}
# expect_loaded BIN WANTED UNWANTED: regular expressions over the mapped files.
expect_loaded() {
    local maps
    maps=$(maps_of "$1" MODS)
    if [ -n "$2" ] && ! grep -qE "$2" <<<"$maps"; then e2e_fail "not loaded: $2"; fi
    if grep -E "$3" <<<"$maps"; then e2e_fail "loaded without being asked for: $3"; fi
}
hamlib='libhamlib\.so|teskalo-hamlib\.so'
nats='libnats\.so|libssl\.so|libcrypto\.so|teskalo-nats\.so'
trace="TESKALO_COM1=trace:$E2E_DIR/key.trace"

# Nothing asked for: neither library.
E2E_ENV=$trace
e2e_new_log MODS
expect_loaded "$E2E_BIN" "" "$hamlib|$nats"
quit

# A rig (nothing listening on its port): hamlib alone.
E2E_ENV="$trace TESKALO_RIG=2:127.0.0.1:$(free_port)"
e2e_start MODS
e2e_past_startup
expect_loaded "$E2E_BIN" "$hamlib" "$nats"
quit

# A network (no server): libnats and OpenSSL alone.
E2E_ENV="$trace TESKALO_NET=nats://127.0.0.1:$(free_port) TESKALO_POSITION=E2E"
e2e_start MODS
e2e_past_startup
e2e_wait "NET DOWN"
expect_loaded "$E2E_BIN" "libnats\.so" "$hamlib"
quit

# The binary copied beside a hamlib module that needs a missing library (the
# loader tests' fixture; where the build has none, a file that is no module).
copy="$E2E_DIR/bin"
mkdir -p "$copy"
cp "$E2E_BIN" "$copy/teskalo"
fixture="$(dirname "$E2E_BIN")/fixtures/modules/teskalo-fixture-needs-absent.so"
if [ -f "$fixture" ]; then
    cp "$fixture" "$copy/teskalo-hamlib.so"
    reason="libteskalo-absent.so.1: cannot"
else
    echo "not a module" >"$copy/teskalo-hamlib.so"
    reason="teskalo-hamlib.so: "
fi
E2E_BIN="$copy/teskalo"
E2E_ENV="$trace TESKALO_RIG=2:127.0.0.1:$(free_port)"
e2e_start MODS
e2e_past_startup
e2e_wait_row 25 "RIG: cannot load hamlib: $reason"
e2e_text "QB2CD"; e2e_keys Enter Enter Enter
e2e_text "JO60AA"; e2e_keys Enter
e2e_wait "QB2CD"
expect_loaded "$E2E_BIN" "" "libhamlib\.so|$nats"
quit
grep -q "QB2CD" "$E2E_DIR/MODS.144" || e2e_fail "the contact is not in MODS.144"
echo "ok"
