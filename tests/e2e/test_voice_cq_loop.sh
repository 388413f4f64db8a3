#!/usr/bin/env bash
# The voice keyer's CQ loop in SSB, on the trace device of COM1 and an ALSA
# file plugin instead of a sound card: each call keys PTT (RTS) a lead before
# the F1 recording and releases it a tail after it, the calls repeat with the
# loop's pause, the recording arrives sample for sample, the CW key line
# (DTR) never moves, a letter typed stops the loop and Esc cuts a message off.
here=$(cd "$(dirname "$0")" && pwd)
E2E_TIMEOUT=${E2E_TIMEOUT:-20}
source "$here/lib.sh"

trace="$E2E_DIR/key.trace"
mkdir "$E2E_DIR/VOICE"
cat > "$E2E_DIR/asound.conf" <<CONF
pcm.!default {
    type file
    slave.pcm { type null }
    file "$E2E_DIR/played.raw"
    format "raw"
}
CONF
# F1: 0.4 s at 8 kHz; F2: 2 s. A saw, so that a sample lost or repeated shows.
python3 - "$E2E_DIR" <<'PY'
import struct, sys, wave
for name, frames in (("F1", 3200), ("F2", 16000)):
    data = b"".join(struct.pack("<h", (i * 257) % 60000 - 30000) for i in range(frames))
    with wave.open(f"{sys.argv[1]}/VOICE/{name}.WAV", "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000); w.writeframes(data)
    open(f"{sys.argv[1]}/{name}.raw", "wb").write(data)
PY
E2E_ENV="TESKALO_COM1=trace:$trace ALSA_CONFIG_PATH=$E2E_DIR/asound.conf"
e2e_new_log VOICETST
e2e_wait "SPEED     :  VOICE"

ptt_ups() { { grep -s ' RTS 1' "$trace" || true; } | wc -l; }
wait_ptt_ups() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(ptt_ups)" -ge "$1" ] && return 0
        sleep 0.05
    done
    e2e_fail "PTT went up $(ptt_ups) times, wanted $1"
}
wait_ptt_down() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(grep -s ' RTS ' "$trace" | tail -1 | awk '{print $3}')" = "0" ] && return 0
        sleep 0.05
    done
    e2e_fail "PTT stays up"
}

e2e_text "CQCQ1"; e2e_keys Enter
e2e_wait "F1 LOOP   :  ON 1 sec."
wait_ptt_ups 3
wait_ptt_down
cmp -s "$E2E_DIR/played.raw" "$E2E_DIR/F1.raw" || e2e_fail "the CQ call did not arrive sample for sample"
# A letter typed stops the loop: no call follows.
e2e_text "Q"
wait_ptt_down
calls=$(ptt_ups)
sleep 2.5
[ "$(ptt_ups)" = "$calls" ] || e2e_fail "the loop went on after a letter was typed"

# Each call: PTT up at least lead + 0.4 s + tail (54.9 + 400 + 25 ms) and not
# much longer; the pause from PTT down to the next PTT up about a second
# (18 clock ticks, 0.99 s, counted from the end of the call).
grep -q ' DTR ' "$trace" && e2e_fail "the CW key line moved"
report=$(grep ' RTS ' "$trace" | awk '
    { t[NR] = $1; v[NR] = $3 }
    END {
        for (i = 1; i < NR; i += 2) {
            if (v[i] != 1 || v[i + 1] != 0) { print "BAD order at " i; bad = 1; continue }
            on = t[i + 1] - t[i]
            if (on < 479900 || on > 700000) { print "BAD call of " on " us"; bad = 1 }
            else print "call " on " us"
            if (i + 2 < NR && i + 2 < 2 * 3) {
                gap = t[i + 2] - t[i + 1]
                if (gap < 900000 || gap > 1300000) { print "BAD pause of " gap " us"; bad = 1 }
                else print "pause " gap " us"
            }
        }
        exit bad
    }') || e2e_fail "PTT timing: $report"
echo "$report"

# Esc half a second into the 2 s message of F2: PTT down at once, the sound cut off.
e2e_keys BSpace
before=$(ptt_ups)
e2e_keys F2
wait_ptt_ups $((before + 1))
sleep 0.5
e2e_esc
wait_ptt_down
on=$(grep ' RTS ' "$trace" | tail -2 | awk 'NR == 1 { s = $1 } NR == 2 { print $1 - s }')
[ "$on" -lt 1500000 ] || e2e_fail "PTT stayed up $on us after Esc half way"
played=$(stat -c %s "$E2E_DIR/played.raw")
[ "$played" -lt 32000 ] || e2e_fail "the whole F2 message was played ($played bytes)"
cmp -s -n "$played" "$E2E_DIR/played.raw" "$E2E_DIR/F2.raw" || e2e_fail "F2 did not arrive as recorded"

# A key without a recording keys nothing and says so.
before=$(ptt_ups)
e2e_keys F5
e2e_wait "No recording VOICE/F5.WAV"
[ "$(ptt_ups)" = "$before" ] || e2e_fail "F5 without a recording keyed PTT"
e2e_keys M-x
e2e_wait "Are you sure"
e2e_text "y"
e2e_wait_exit 0
