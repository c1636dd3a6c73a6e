#!/usr/bin/env bash
# Runs a test program on Qt's X11 platform, under an Xvfb display server of its own.
#   run-on-xvfb.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
program="$1"
shift
dir=$(mktemp -d)
# -displayfd writes the display number once the server takes connections: the server
# picks a number no other server holds. -noreset: by default the server resets when its last
# client leaves and drops a client whose connection it took meanwhile, so a program started
# just as another one ended (real_window.sh: window_shot_check, then the program) could find
# no display on a server that answers again a moment later.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 1 300); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$dir/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$dir/display")"
export QT_QPA_PLATFORM=xcb
# A display of its own and no desktop session: no D-Bus session bus either (and no
# attempt to start one).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-session-bus"
"$program" "$@"
