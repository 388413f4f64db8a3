#!/usr/bin/env bash
# bench/before_after.sh NEW_BUILD_DIR OLD_BUILD_DIR [SECONDS]: the figures of
# BENCHMARKS.md for two builds in one run, one after the other on the same
# machine: the tick bench sending and idle, and the whole program idle on the
# main screen (bench/idle_screen.sh). A build whose tick bench has no modes (the
# engine that ran every tick) is measured once, its wake-ups read from /proc.
set -euo pipefail
new=$(realpath "${1:?usage: before_after.sh NEW_BUILD_DIR OLD_BUILD_DIR [SECONDS]}")
old=$(realpath "${2:?usage: before_after.sh NEW_BUILD_DIR OLD_BUILD_DIR [SECONDS]}")
seconds=${3:-20}
here=$(cd "$(dirname "$0")" && pwd)

switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# The tick bench of a build; without modes, its wake-ups counted from outside.
tickbench() {
    local dir=$1 mode=$2
    if "$dir/teskalo-tickbench" idle 0.01 >/dev/null 2>&1; then
        "$dir/teskalo-tickbench" "$mode" "$seconds" | tail -1
        return
    fi
    "$dir/teskalo-tickbench" "$seconds" > "/tmp/tickbench.$$" &
    local pid=$! s0 s1
    sleep 1
    s0=$(switches "$pid")
    sleep $((seconds - 2))
    s1=$(switches "$pid")
    wait "$pid"
    echo "$(tail -1 "/tmp/tickbench.$$") $(awk -v a="$s0" -v b="$s1" -v s="$((seconds - 2))" \
        'BEGIN { printf "wakeups_per_s=%.2f", (b - a) / s }')"
    rm -f "/tmp/tickbench.$$"
}

echo "new sending: $(tickbench "$new" sending)"
echo "new idle:    $(tickbench "$new" idle)"
echo "old (every tick, nothing keyed): $(tickbench "$old" sending)"
echo "new program idle: $("$here/idle_screen.sh" "$new/teskalo" "$seconds")"
echo "old program idle: $("$here/idle_screen.sh" "$old/teskalo" "$seconds")"
