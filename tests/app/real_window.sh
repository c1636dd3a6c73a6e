#!/usr/bin/env bash
# The program as a person uses it: the real tallinor binary on an X server of its own
# (xvfb-run), on the simulated module, driven by xdotool. Waits for the window and for it to
# be ready (sampled pixels of screenshots: signal bars, radio picture, the caption "Connect"),
# clicks Connect, waits for "Disconnect" (the log's packet-service line and a wider caption),
# clicks it again, waits for "Connect", closes the window with its close button, and checks
# the exit status and that the log holds the session's lines. Screenshots are kept.
#
#   real_window.sh <tallinor> <window_shot_check> <folder for the screenshots>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  [ $# -eq 3 ] || { echo "usage: $0 <tallinor> <window_shot_check> <folder>" >&2; exit 2; }
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (bash tools/deps.sh installs it)" >&2; exit 1; }
  done
  mkdir -p "$3"
  rm -f "$3"/*.png "$3"/corvane_log.txt
  exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" --inside "$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")"
fi

program=$2 check=$3 out=$4
work=$(mktemp -d)
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  cp -f "$work/corvane_log.txt" "$out/" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export QT_QPA_PLATFORM=xcb
unset TALLINOR_SIMULATOR

fail() { echo "FAIL: $*" >&2; exit 1; }
log_has() { [ -f corvane_log.txt ] && tr -d '\r' < corvane_log.txt | grep -qF -- "$1"; }

"$program" > program.out 2>&1 &
pid=$!

# The window, by its title.
wid=
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Tallinor$' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared: $(cat program.out)"
  sleep 0.2
done
[ -n "$wid" ] || fail "no window named Tallinor"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
[ "$WIDTH" = 360 ] && [ "$HEIGHT" = 216 ] || fail "the window is ${WIDTH}x${HEIGHT}, not 360x216"
echo "window $wid at $X,$Y"

# Takes screenshots until the window looks as asked: shot <name> <least caption> <most caption>.
# Prints the caption width it measured.
shot() {
  local name=$1 least=$2 most=$3 measured=
  for _ in $(seq 60); do
    import -window root "$out/$name.png"
    if measured=$("$check" "$out/$name.png" "$X" "$Y" "$least" "$most"); then
      echo "$measured" | awk '/^caption/ { print $2 }'
      return 0
    fi
    sleep 0.5
  done
  echo "$measured" >&2
  fail "the window never looked $name"
}

# Ready: pictures shown, the white caption "Connect".
connect_width=$(shot ready 20 200)
echo "ready, caption $connect_width px wide"

# Connect: the caption becomes "Disconnect", wider.
xdotool mousemove --window "$wid" 114 172 click 1
for _ in $(seq 100); do log_has "indRCP->GetConnectionStatus() = 2" && break; sleep 0.2; done
log_has "indRCP->GetConnectionStatus() = 2" || fail "no connected packet-service status in the log"
disconnect_width=$(shot connected $((connect_width + 8)) 200)
echo "connected, caption $disconnect_width px wide"

# Disconnect: back to "Connect" once the stop is answered.
xdotool mousemove --window "$wid" 114 172 click 1
for _ in $(seq 100); do log_has "send NAS detach qmi msg after stop interface!" && break; sleep 0.2; done
log_has "send NAS detach qmi msg after stop interface!" || fail "the stop was not answered"
shot disconnected $((connect_width - 2)) $((connect_width + 2)) > /dev/null
echo "disconnected"

# The close button ends the program.
xdotool mousemove --window "$wid" 332 26 click 1
status=
for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    set +e; wait "$pid"; status=$?; set -e
    break
  fi
  sleep 0.2
done
[ -n "$status" ] || fail "the program did not end after its close button"
pid=
[ "$status" = 0 ] || fail "exit status $status: $(tail -n 20 program.out)"

for line in "PopulateDeviceNames size = 1" "EstablishDevice deviceName = Corvane HSPA Wireless Ethernet Adapter" \
            "EnableSelectedState request" "Pin1 status = Pin is disabled" "indRCP->GetConnectionStatus() = 2" \
            "Valied Data Handle, Stop Interface" "ProcessWDSStopRsp" "send NAS detach qmi msg after stop interface!"; do
  log_has "$line" || fail "the log lacks: $line"
done
echo "PASS: the real window connected and disconnected; screenshots in $out"
