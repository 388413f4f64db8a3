#!/usr/bin/env bash
# In a real xterm with its default resources (Alt sets the eighth bit): the
# program asks for Esc before Alt keys, so Alt-3 changes the band and Alt-X
# quits; "ø" and "ü" typed are letters (refused in the call), no Alt keys.
# Xvfb on a free display, keys typed with xdotool; what the program writes is
# recorded by script(1) between xterm and the program, and waited for.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
for tool in xterm Xvfb xdotool script; do
    command -v "$tool" >/dev/null || e2e_skip "$tool missing (xterm, xvfb, xdotool)"
done

# The log made in tmux first, so the xterm run starts on the main screen.
E2E_ENV="TESKALO_COM1=trace:$E2E_DIR/key.trace"
e2e_new_log XT
e2e_keys M-x; e2e_wait "Are you sure ?"; e2e_text "Y"; e2e_wait_exit 0

display=""
for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=$n; break; }
done
[ -n "$display" ] || e2e_skip "no free X display"
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
xterm_pid=""
trap 'kill $xterm_pid $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null; e2e_cleanup' EXIT
export DISPLAY=":$display"
deadline=$((SECONDS + E2E_TIMEOUT))
until xdotool getmouselocation >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || e2e_fail "Xvfb did not start"
    sleep 0.05
done

typescript="$E2E_DIR/xterm.out"
rm -f "$E2E_DIR/xt.code"
cat > "$E2E_DIR/xrun.sh" <<RUN
cd '$E2E_DIR' || exit 1
TESKALO_COM1=trace:'$E2E_DIR/key.trace' ESCDELAY=25 script -qfec "'$E2E_BIN' XT" '$typescript'
echo \$? > '$E2E_DIR/xt.code'
RUN
LC_ALL=C.UTF-8 xterm -geometry 80x25 -title TESKALOXT -e bash "$E2E_DIR/xrun.sh" &
xterm_pid=$!
wid=$(xdotool search --sync --name TESKALOXT | head -1)
xdotool windowfocus --sync "$wid" 2>/dev/null || true

# x_wait TEXT: waits until the program has written TEXT.
x_wait() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [ -f "$typescript" ] && LC_ALL=C grep -qaF -- "$1" "$typescript"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "xterm never got '$1'"
        sleep 0.05
    done
}
x_key() { xdotool key --clearmodifiers "$@"; }
x_wait " H E L P "; x_key Escape; sleep 0.1
x_wait " GMT OK? "; x_key Escape; sleep 0.1
x_wait "TESKALO LOG"
x_key alt+3
x_wait "432"
xdotool type "øü"
xdotool type "QA9ZZZ"; x_key Return Return Return
xdotool type "JO60AA"; x_key Return
deadline=$((SECONDS + E2E_TIMEOUT))
until [ -f "$E2E_DIR/XT.432" ] && grep -qaF "QA9ZZZ" "$E2E_DIR/XT.432"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "QA9ZZZ not logged on 432 MHz (Alt-3 or a letter lost)"
    sleep 0.05
done
x_key alt+x
x_wait "Are you sure ?"
x_key y
deadline=$((SECONDS + E2E_TIMEOUT))
until [ -f "$E2E_DIR/xt.code" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "Alt-X did not quit"
    sleep 0.05
done
[ "$(cat "$E2E_DIR/xt.code")" = 0 ] || e2e_fail "exit status $(cat "$E2E_DIR/xt.code")"
LC_ALL=C grep -qaF $'\e[?1036r' "$typescript" || e2e_fail "metaSendsEscape not given back at quit"
