#!/usr/bin/env bash
# Three positions of one log, each in a directory and a tmux window of its
# own, share their contacts through a nats-server that the test starts on
# 127.0.0.1 with a free port and a store of its own, and stops by its pid:
# dupes and partial calls of another position, the server gone while a
# position logs, a position killed and started without the server, talk
# lines, the station's totals, a value planted in the bucket by hand.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

command -v nats-server >/dev/null || e2e_skip "nats-server is not installed"
NETPUT="$(dirname "$E2E_BIN")/teskalo-netput"
[ -x "$NETPUT" ] || e2e_fail "no $NETPUT: build the teskalo-netput target"

NATS_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
NATS_URL="nats://127.0.0.1:$NATS_PORT"
NATS_PID=""

nats_start() {
    nats-server -js -a 127.0.0.1 -p "$NATS_PORT" -sd "$E2E_DIR/store" >>"$E2E_DIR/nats.log" 2>&1 &
    NATS_PID=$!
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until (exec 3<>"/dev/tcp/127.0.0.1/$NATS_PORT") 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || e2e_fail "nats-server did not start"
        sleep 0.05
    done
}
nats_stop() {
    [ -n "$NATS_PID" ] || return 0
    kill "$NATS_PID" 2>/dev/null || true
    wait "$NATS_PID" 2>/dev/null || true
    NATS_PID=""
}
trap 'nats_stop; e2e_cleanup' EXIT

now_ms() { date +%s%3N; }

# pos_start NAME: starts (or starts again) position NAME on the log APRIL in
# $E2E_DIR/NAME, keying on a trace device; the following e2e_* act on it.
pos_start() {
    local dir="$E2E_DIR/$1" term=screen-256color
    infocmp tmux-256color >/dev/null 2>&1 && term=tmux-256color
    mkdir -p "$dir"
    [ -f "$dir/APRIL.PAR" ] ||
        printf '%s\r\n' QA1AB JO59JW "" "" "" 1020 "" "" "" "" "" "" "" "" "" "" 32 0 0 FALSE TRUE \
            >"$dir/APRIL.PAR"
    cat >"$dir/run.sh" <<RUN
cd '$dir' || exit 1
ESCDELAY=25 TERM=$term TESKALO_COM1=trace:'$dir/key.trace' TESKALO_NET=$NATS_URL \
    TESKALO_POSITION=$1 '$E2E_BIN' APRIL 2>'$dir/stderr'
echo \$? > '$dir/exit.code'
sleep 600
RUN
    rm -f "$dir/exit.code"
    if ! e2e_tmux has-session 2>/dev/null; then
        e2e_tmux new-session -d -x 80 -y 25 -n "$1" "bash '$dir/run.sh'"
        e2e_tmux set -g status off
    elif e2e_tmux list-windows -F '#W' | grep -qx "$1"; then
        e2e_tmux respawn-pane -k -t ":$1" "bash '$dir/run.sh'"
    else
        e2e_tmux new-window -d -n "$1" "bash '$dir/run.sh'"
    fi
    at "$1"
}
at() { E2E_PANE=":$1"; POS_DIR="$E2E_DIR/$1"; }

# The header shows the link up with nothing left to send.
wait_synced() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        local rows
        rows=$(e2e_screen | sed -n 5,6p)
        if [[ $rows == *"NET UP"* && $rows != *OUT* ]]; then return 0; fi
        sleep 0.05
    done
    e2e_fail "the link never came up with an empty outbox"
}

records() { echo $(($(stat -c %s "$POS_DIR/APRIL.$1" 2>/dev/null || echo 0) / 56)); }
# wait_records BAND N: waits until the band log holds N contacts.
wait_records() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [ "$(records "$1")" = "$2" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "APRIL.$1 never held $2 contacts"
        sleep 0.01
    done
}

# contact CALL LOC: logs a contact from an empty entry row (reports as preset).
contact() {
    e2e_text "$1"; e2e_keys Enter Enter Enter
    e2e_text "$2"; e2e_keys Enter
}

# net_popup_shows TEXT: opens the NET popup until it shows TEXT (it is drawn
# once when opened); leaves it open.
net_popup_shows() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        e2e_text NET; e2e_keys Enter
        e2e_wait " N E T "
        if e2e_screen | grep -qF -- "$1"; then return 0; fi
        e2e_esc
        sleep 0.2
    done
    e2e_fail "the NET popup never showed '$1'"
}

# popup_totals LABEL: "QSOs POINTS LOC" of the popup row of a position or of
# "(station)" (the first such row) or "ALL".
popup_totals() {
    e2e_screen | grep -oE -- " $1 +[0-9]+ +[0-9]+ +[0-9]+" | head -1 |
        awk '{print $(NF - 2), $(NF - 1), $NF}'
}
# panel_totals: "QSOs POINTS LOC" as the statistics panel shows them.
panel_totals() {
    e2e_screen | awk 'NR >= 7 && NR <= 10 { q += $(NF - 1) } NR == 12 { p = $NF } NR == 15 { l = $NF }
                      END { print q, p, l }'
}
squares() { tr ' ' '\n' <<<"$*" | sort -u | grep -c .; }

nats_start
for p in A B C; do
    pos_start $p
    e2e_past_startup
    e2e_wait_row 6 "NET UP"
done
at C; e2e_keys M-3; e2e_wait "BAND  - 432MHz"

# A contact of A is a partial call and a dupe at B within a second.
at A; contact QA9AAA JO70FD; wait_records 144 1
t0=$(now_ms)
# The CHK list is drawn again when A's contact arrives after the keys.
at B; e2e_text QA9
e2e_wait_row 19 "QA9AAA A"
e2e_text AAA; e2e_keys Enter
e2e_wait "QA9AAA 59  144M JO70FD SSB 1114 by A"
took=$(($(now_ms) - t0))
[ "$took" -lt 1000 ] || e2e_fail "the dupe showed only after $took ms"
e2e_wait_row 10 "QA9AAA███"
e2e_keys Enter Enter; e2e_text JO70FD; e2e_keys Enter; wait_records 144 1
contact QA8BBB JO61AA; wait_records 144 2
at C; contact QA7CCC JN79AA; wait_records 432 1

# Talk from A reaches B and C.
at A; e2e_text TALK; e2e_keys Enter
e2e_wait " TALK to the other positions "
e2e_text "QA9AAA on 432.210"; e2e_keys Enter
for p in B C; do at $p; e2e_wait_row 25 "A: QA9AAA on 432.210"; done

# The server goes while A logs five contacts and revises one: the band log
# never waits for the network, the contacts wait in the outbox.
nats_stop
at A; e2e_wait_row 6 "NET DOWN"
e2e_text TALK; e2e_keys Enter; e2e_wait " TALK to the other positions "
e2e_text "anyone?"; e2e_keys Enter
e2e_wait_row 25 "the link is down, the line was not sent"
for i in 1 2 3 4 5; do
    e2e_text "QA${i}XX"; e2e_keys Enter Enter Enter; e2e_text "JO7${i}AA"
    t=$(now_ms); e2e_keys Enter; wait_records 144 $((i + 1))
    took=$(($(now_ms) - t))
    [ "$took" -lt 500 ] || e2e_fail "contact $i took $took ms to reach the band log"
done
e2e_keys Up Up Up Enter Enter Enter; e2e_text JO60AA; e2e_keys Enter  # QA3XX moves to JO60
e2e_wait_row 5 "OUT 6"; e2e_wait_row 6 "NET DOWN"
[ "$(records 144)" = 6 ] || e2e_fail "the revision changed the number of contacts"

nats_start
t0=$(now_ms)
at B; net_popup_shows "others' contacts 7"
took=$(($(now_ms) - t0))
[ "$took" -lt 5000 ] || e2e_fail "B had A's contacts only after $took ms"
[ "$(popup_totals A | cut -d' ' -f1)" = 6 ] || e2e_fail "B knows $(popup_totals A) of A"
e2e_esc
e2e_text QA3XX; e2e_keys Enter
e2e_wait "QA3XX 59  144M JO60AA SSB"
e2e_keys Enter Enter; e2e_text JO60AA; e2e_keys Enter; wait_records 144 3
at A; wait_synced

# B killed and started without the server: the cache still knows A's contacts.
# (It is rewritten within a second of what arrives: wait until it holds them.)
at B
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(grep -c '^A\.2\.' "$POS_DIR/APRIL.NET")" = 6 ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "B's cache never held A's six contacts"
    sleep 0.05
done
kill -9 "$(pgrep -P "$(e2e_tmux display -p -t :B '#{pane_pid}')" -x teskalo)"
E2E_DIR="$POS_DIR" e2e_wait_exit 137
nats_stop
pos_start B
e2e_past_startup
e2e_wait_row 6 "NET DOWN"
e2e_text QA5XX; e2e_keys Enter
e2e_wait "QA5XX 59  144M JO75AA SSB"
e2e_wait_row 19 "by A"
e2e_keys Enter Enter; e2e_text JO75AA; e2e_keys Enter; wait_records 144 4

# The NET popup's totals are the sum of the positions' own statistics; a
# square two positions worked on a band counts once for the station.
nats_start
at B; wait_synced
at C; net_popup_shows "others' contacts 10"
read -r a_q a_p a_l <<<"$(popup_totals A)"
read -r b_q b_p b_l <<<"$(popup_totals B)"
read -r c_q c_p c_l <<<"$(popup_totals C)"
read -r s_q s_p s_l <<<"$(popup_totals '\(station\)')"
read -r all_q all_p all_l <<<"$(popup_totals 'ALL +\(station\)')"
e2e_esc
at A; [ "$a_q $a_p $a_l" = "$(panel_totals)" ] || e2e_fail "A: popup $a_q $a_p $a_l, panel $(panel_totals)"
at B; [ "$b_q $b_p $b_l" = "$(panel_totals)" ] || e2e_fail "B: popup $b_q $b_p $b_l, panel $(panel_totals)"
at C; [ "$c_q $c_p $c_l" = "$(panel_totals)" ] || e2e_fail "C: popup $c_q $c_p $c_l, panel $(panel_totals)"
station_squares=$(squares JO70 JO71 JO72 JO60 JO74 JO75 JO70 JO61 JO60 JO75)
[ "$s_q $s_p $s_l" = "$((a_q + b_q)) $((a_p + b_p)) $station_squares" ] ||
    e2e_fail "144 MHz station row $s_q $s_p $s_l"
[ "$all_q $all_p $all_l" = "$((s_q + c_q)) $((s_p + c_p)) $((s_l + c_l))" ] ||
    e2e_fail "ALL row $all_q $all_p $all_l"

# A malformed value put into the bucket by hand is skipped with a message.
"$NETPUT" "$NATS_URL" TESKALO_APRIL X.2.1 "v=1;garbage" || e2e_fail "teskalo-netput failed"
for p in A B C; do at $p; e2e_wait_row 25 "NET: skipped X.2.1: "; done
at C; net_popup_shows "NET: skipped X.2.1: "
e2e_screen | grep -qF "others' contacts 10" || e2e_fail "the bad value became a contact"
e2e_esc

for p in A B C; do
    at $p
    e2e_keys M-x; e2e_wait "Are you sure"; e2e_keys y
    E2E_DIR="$POS_DIR" e2e_wait_exit 0
    [ ! -s "$POS_DIR/APRIL.OUT" ] || e2e_fail "$p left contacts unsent"
done
