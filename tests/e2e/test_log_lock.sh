#!/usr/bin/env bash
# One program per log: a second copy on the same log (in either case, named on
# the command line or typed at the prompt) refuses to start, names the process
# that holds the log and changes no file; when
# the first copy dies the kernel releases the lock and the log opens again.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log LOCK
first=$(pgrep -n -f "$E2E_BIN LOCK")

snapshot() { (cd "$E2E_DIR" && ls -l --time-style=full-iso LOCK.* && md5sum LOCK.*); }
before=$(snapshot)

# second NAME: runs another copy in a tmux server of its own; its exit status
# lands in second.code, its standard error in second.err.
runs=0
second_tmux() { tmux -L "$E2E_SERVER-second$runs" -f /dev/null "$@"; }
trap 'second_tmux kill-server 2>/dev/null || true; e2e_cleanup' EXIT
second() {
    rm -f "$E2E_DIR/second.code"
    second_tmux kill-server 2>/dev/null || true
    runs=$((runs + 1))
    second_tmux new-session -d -x 80 -y 25 \
        "cd '$E2E_DIR'; stty -g > second.stty.before; TESKALO_COM1=trace:'$E2E_DIR/second.trace' '$E2E_BIN' $1 2>'$E2E_DIR/second.err'; status=\$?; stty -g > second.stty.after; echo \$status > '$E2E_DIR/second.code'; sleep 600"
}
wait_second() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [ -f "$E2E_DIR/second.code" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the second copy did not end"
        sleep 0.05
    done
    [ "$(cat "$E2E_DIR/second.code")" = "$1" ] || e2e_fail "second copy: status $(cat "$E2E_DIR/second.code")"
}

for name in LOCK lock; do
    second $name
    wait_second 1
    grep -q "in use by another teskalo, process $first" "$E2E_DIR/second.err" ||
        e2e_fail "message: $(cat "$E2E_DIR/second.err")"
    [ "$(snapshot)" = "$before" ] || e2e_fail "the second copy changed a file"
done
# A name typed at the prompt: refused alike once it is typed, before any file
# of the log is looked at, and the terminal is given back as it was.
second ""
deadline=$((SECONDS + E2E_TIMEOUT))
until second_tmux capture-pane -p | grep -qF "Enter file name (max. 8 char) :"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the second copy did not ask for the log name"
    sleep 0.05
done
second_tmux send-keys -t 0 -l "lock"
second_tmux send-keys -t 0 Enter
wait_second 1
grep -q "in use by another teskalo, process $first" "$E2E_DIR/second.err" ||
    e2e_fail "message at the prompt: $(cat "$E2E_DIR/second.err")"
[ "$(snapshot)" = "$before" ] || e2e_fail "the second copy changed a file after the prompt"
cmp -s "$E2E_DIR/second.stty.before" "$E2E_DIR/second.stty.after" ||
    e2e_fail "terminal modes not restored after the refusal at the prompt"

# The first copy goes on working.
e2e_text "QA2XY"; e2e_keys Enter Enter Enter
e2e_text "JO60AA"; e2e_keys Enter
e2e_wait_row 10 "JO60AA"

kill -KILL "$first"
e2e_wait_exit 137
second LOCK
deadline=$((SECONDS + E2E_TIMEOUT))
until second_tmux capture-pane -p | grep -qF " H E L P "; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the log did not open after its holder died: $(cat "$E2E_DIR/second.err")"
    sleep 0.05
done
