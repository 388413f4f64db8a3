#!/usr/bin/env bash
# Idle on the entry row the program stays quiet: at most 20 wake-ups a second
# for the whole process with a rig, a rotator and the network, at most 15
# terminal bytes a second with any of them (bench/idle_wakeups.sh measures,
# 10 s per configuration, and starts and stops the servers).
here=$(cd "$(dirname "$0")" && pwd)
for tool in rigctld rigctl rotctld rotctl nats-server; do
    command -v "$tool" >/dev/null || { source "$here/lib.sh"; e2e_skip "$tool missing"; }
done
report=$(bash "$here/../../bench/idle_wakeups.sh" "${E2E_BIN:?}" 10 --check 2>&1) || {
    echo "FAIL: idle figures above target:" >&2
    echo "$report" >&2
    exit 1
}
echo "$report" | grep '^config='
