#!/bin/sh
# Runs the window program on a real X server: Xvfb with a window manager, the xcb platform.
# Finds the window by its caption, checks its client area, presses Enter and sees Calculate write
# the force, closes it with Alt+F4, and expects exit status 0 with nothing on standard error but Qt's own notes.
# Usage: run_on_x_server.sh PROGRAM
set -eu
program=$1
if [ -z "${SMOKE_INSIDE_X:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing" >&2; exit 1; }
  SMOKE_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "$wm" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "smoke test: $*" >&2; [ -s "$work/stderr" ] && cat "$work/stderr" >&2; exit 1; }

openbox >/dev/null 2>&1 &
wm=$!
sleep 1

QT_QPA_PLATFORM=xcb "$program" 2>"$work/stderr" &
app=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tovirel V1\.0$' | head -n 1) ||
  fail "no window captioned 'Tovirel V1.0' appeared"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[ "$geometry" = "700x610" ] || fail "client area is $geometry, not 700x610"

# The force field (eF) of the results frame, in client-area pixels: empty before Calculate.
force_field() { import -window "$window" -crop 73x21+320+488 +repage "$1"; }
xdotool windowactivate --sync "$window"
force_field "$work/before.png"
xdotool key Return
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended after Enter"
force_field "$work/after.png"
! cmp -s "$work/before.png" "$work/after.png" || fail "Enter did not write a force into eF"
xdotool key alt+F4

status=0
timeout 20 sh -c "while kill -0 $app 2>/dev/null; do sleep 0.2; done" || fail "Alt+F4 did not close it"
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"

# Qt may note its own environment (runtime dir, fonts, xcb); anything else is ours.
unexpected=$(grep -Ev '^(qt\.|QStandardPaths|Qt: |This plugin|xkbcommon|QFont|Fontconfig)' "$work/stderr" || true)
[ -z "$unexpected" ] || fail "unexpected standard error output: $unexpected"
echo "smoke test passed: window 700x610, Enter, Alt+F4, exit 0"
