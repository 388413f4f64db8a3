# Helpers for driving the real binary in a private tmux server at 80 x 25.
# Each test sources this, calls e2e_start, sends keys and waits for the screen.

set -euo pipefail

E2E_BIN=${E2E_BIN:?path of the teskalo binary}
E2E_SERVER="teskalo-e2e-$$-${RANDOM}"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/teskalo-e2e.XXXXXX")
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
# The keyer's step model, an awk function to put before a test's own awk
# program: interval i of a key-line trace (t: microseconds, v: line state,
# key-down first) lasts steps[i] keyer steps, with every eleventh tick a clock
# tick between them. Prints a line per interval and returns 1 when one is
# off by more than tol microseconds or has the wrong direction.
E2E_STEP_MODEL_AWK='
function check_steps(t, v, steps, n, tol,    i, d, s, lo, hi, tick, status, bad) {
    tick = 5957e6 / 1193182
    for (i = 1; i <= n; i++) {
        if (v[i] != (i % 2 == 1 ? 1 : 0)) { print "change " i " has the wrong direction"; bad = 1 }
        d = t[i + 1] - t[i]
        s = steps[i]
        lo = (s + int(s / 10)) * tick - tol
        hi = (s + int(s / 10) + 1) * tick + tol
        status = (d >= lo && d <= hi) ? "ok" : "BAD"
        if (status == "BAD") bad = 1
        printf "%s %d steps: %d us (%.0f..%.0f)\n", status, s, d, lo, hi
    }
    return bad
}
'
# The pane the keys go to and the screen is read from; a test with several
# programs (one window each) changes it.
E2E_PANE=${E2E_PANE:-0}

e2e_tmux() { tmux -L "$E2E_SERVER" -f /dev/null "$@"; }

e2e_cleanup() {
    e2e_tmux kill-server 2>/dev/null || true
    if [ "${E2E_KEEP:-}" != "" ]; then echo "kept $E2E_DIR"; return; fi
    # A program still running gets SIGHUP from the server and writes its files
    # on the way out: the directory is removed once it has finished.
    local i
    for i in $(seq 50); do
        rm -rf "$E2E_DIR" 2>/dev/null && return
        sleep 0.1
    done
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# A test that cannot run here (a server or a tool missing) says why and
# exits with 77, which run_all.sh counts as skipped, not passed. Under CI=true
# nothing may be skipped: the test fails instead.
E2E_SKIP_CODE=77
e2e_skip() {
    if [ "${CI:-}" = "true" ]; then
        echo "FAIL: cannot run under CI=true: $*" >&2
        exit 1
    fi
    echo "skip: $*"
    exit "$E2E_SKIP_CODE"
}

# A part of a test that cannot run here: noted, and a failure under CI=true.
e2e_skip_part() {
    if [ "${CI:-}" = "true" ]; then e2e_fail "cannot run under CI=true: $*"; fi
    echo "  (skipped: $*)"
}

e2e_fail() {
    echo "FAIL: $*" >&2
    echo "---- screen ----" >&2
    e2e_screen >&2 || true
    exit 1
}

# e2e_start ARGS...: runs the binary in $E2E_DIR; its exit code lands in $E2E_DIR/exit.code.
e2e_start() {
    rm -f "$E2E_DIR/exit.code"
    local term=screen-256color
    infocmp tmux-256color >/dev/null 2>&1 && term=tmux-256color
    # The command goes through a script so that no shell between tmux and the
    # program expands its exit status early.
    cat > "$E2E_DIR/run.sh" <<RUN
cd '$E2E_DIR' || exit 1
stty -g > '$E2E_DIR/stty.before'
ESCDELAY=25 TERM=$term ${E2E_ENV:-} '$E2E_BIN' $*
status=\$?
stty -g > '$E2E_DIR/stty.after'
echo \$status > '$E2E_DIR/exit.code'
sleep 600
RUN
    if ! e2e_tmux has-session 2>/dev/null; then
        e2e_tmux new-session -d -x 80 -y 25 "bash '$E2E_DIR/run.sh'"
        e2e_tmux set -g status off
    else
        e2e_tmux respawn-pane -k -t "$E2E_PANE" "bash '$E2E_DIR/run.sh'"
    fi
}

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_PANE"; }

# e2e_wait TEXT: waits until the screen shows TEXT.
e2e_wait() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        if e2e_screen | grep -qF -- "$1"; then return 0; fi
        sleep 0.05
    done
    e2e_fail "screen never showed '$1'"
}

# e2e_wait_row ROW TEXT: waits until screen row ROW (1-based) contains TEXT.
e2e_wait_row() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        if e2e_screen | sed -n "${1}p" | grep -qF -- "$2"; then return 0; fi
        sleep 0.05
    done
    e2e_fail "row $1 never showed '$2'"
}

# e2e_wait_exit CODE: waits until the program has ended with CODE.
e2e_wait_exit() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        if [ -f "$E2E_DIR/exit.code" ]; then
            local got
            got=$(cat "$E2E_DIR/exit.code")
            [ "$got" = "$1" ] || e2e_fail "exit code $got, wanted $1"
            return 0
        fi
        sleep 0.05
    done
    e2e_fail "program did not end"
}

# e2e_past_startup: closes the help and the clock confirmation that start-up
# shows, and waits for the main screen.
e2e_past_startup() {
    e2e_wait " H E L P "; e2e_esc
    e2e_wait " GMT OK? "; e2e_esc
    e2e_wait "TESKALO LOG  ver"
}

# e2e_new_log NAME: starts a new log NAME and answers the station setup with
# QA1AB at JO59JW keying on COM1, then gets past start-up to the main screen.
e2e_new_log() {
    e2e_start "$1"
    e2e_wait "C  A  L  L      :"
    e2e_text "QA1AB"; e2e_keys Enter
    e2e_text "JO59JW"; e2e_keys Enter
    e2e_keys Enter Enter Enter
    e2e_wait "1. COM1"
    e2e_keys Enter
    e2e_wait "Enter to accept..."
    e2e_keys Enter
    e2e_past_startup
}

# e2e_terminal_restored: the terminal modes after the program are those before it.
e2e_terminal_restored() {
    cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
        e2e_fail "terminal modes not restored: $(cat "$E2E_DIR/stty.before") / $(cat "$E2E_DIR/stty.after")"
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_PANE" "$@"; }
e2e_text() { e2e_tmux send-keys -t "$E2E_PANE" -l "$1"; }
# A bare Esc must stand alone and be followed by a pause longer than ESCDELAY.
e2e_esc() {
    e2e_tmux send-keys -t "$E2E_PANE" Escape
    sleep 0.1
}

# e2e_cursor: prints "column row" of the cursor, 1-based.
e2e_cursor() {
    e2e_tmux display -p -t "$E2E_PANE" '#{cursor_x} #{cursor_y}' | awk '{print $1 + 1, $2 + 1}'
}

# e2e_wait_cursor COL ROW: waits until the cursor stands there (1-based).
e2e_wait_cursor() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(e2e_cursor)" = "$1 $2" ] && return 0
        sleep 0.05
    done
    e2e_fail "cursor at $(e2e_cursor), wanted $1 $2"
}
