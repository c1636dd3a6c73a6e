#!/usr/bin/env bash
# The program as a person uses it: the real tallinor binary on an X server of its own
# (Xvfb, started by tests/ui/run-on-xvfb.sh), on the simulated module, driven by xdotool
# with the pointer and the keyboard. window_shot_check reads the screenshots: sampled
# pixels of the main window, and the text a dialog's control shows (the control rendered
# with each candidate text and compared). The screenshots are kept, cropped to their
# window.
#
#   real_window.sh session|locked-sim|window-manager <tallinor> <window_shot_check> <folder for the screenshots>
#
# session     The window gets ready (signal bars, radio picture, the caption "Connect");
#             Connect, and the log's packet-service line and the wider caption "Disconnect";
#             Disconnect, and "Connect" again. The configuration dialog: a new APN and user
#             name typed, OK, Cancel; opened again it shows them as the module now holds them.
#             The information dialog shows the device and its revision; Escape hides it.
# locked-sim  The simulated SIM asks for PIN1 (TALLINOR_SIM_PIN1=locked): the lock shows and
#             Connect is disabled. In the PIN dialog a wrong PIN drops the verify retries from
#             3 to 2; the right one (the simulated module's "1234") verifies the SIM: its box is
#             confirmed, the retries are 3 again; Escape hides the dialog, the lock has gone
#             and Connect connects.
# window-manager
#             Under a window manager (openbox), with the SIM locked: the PIN, information and
#             configuration dialogs are transient for the main window, the PIN dialog's box
#             for the PIN dialog; each asks to stay out of the task bar and for a frame with a
#             close button only (xprop reads what the program asked for, and what the window
#             manager then allows). The right PIN's box is closed with Enter; Escape then
#             hides the PIN dialog and the program goes on. The screenshots show the screen.
# All end with the close button: the program must end with status 0.
#
# Each run has its own working folder (the log, and the settings file beside a link to the
# binary) and its own X server, so several runs may go at once; the files are published
# into the folder at the end, named <scenario>-*.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  [ $# -eq 4 ] && { [ "$1" = session ] || [ "$1" = locked-sim ] || [ "$1" = window-manager ]; } ||
    { echo "usage: $0 session|locked-sim|window-manager <tallinor> <window_shot_check> <folder>" >&2; exit 2; }
  for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (bash tools/deps.sh installs it)" >&2; exit 1; }
  done
  mkdir -p "$4"
  rm -f "$4/$1"-*
  # An X server of its own, on a display number the server itself finds free.
  exec bash "$(dirname "$0")/../ui/run-on-xvfb.sh" bash "$0" --inside "$1" "$(realpath "$2")" \
    "$(realpath "$3")" "$(realpath "$4")"
fi

scenario=$2 program=$3 check=$4 out=$5
started=$SECONDS
work=$(mktemp -d)
shots=$work/shots
mkdir -p "$shots" "$work/runtime"
chmod 700 "$work/runtime"
publish() {
  cp -f "$work/corvane_log.txt" "$shots/log.txt" 2>/dev/null || true
  local file
  for file in "$shots"/*; do
    [ -f "$file" ] || continue
    cp -f "$file" "$out/.$scenario-$$-${file##*/}" && mv -f "$out/.$scenario-$$-${file##*/}" "$out/$scenario-${file##*/}"
  done
}
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  publish
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
# The settings file lies beside the executable: a link of its own keeps it in this folder.
ln "$program" tallinor 2>/dev/null || cp "$program" tallinor
export XDG_RUNTIME_DIR=$work/runtime
unset TALLINOR_SIMULATOR TALLINOR_SIM_PIN1

say() { echo "$((SECONDS - started)) s: $*"; }
fail() { echo "FAIL ($scenario, after $((SECONDS - started)) s): $*" >&2; exit 1; }
log_has() { [ -f corvane_log.txt ] && tr -d '\r' < corvane_log.txt | grep -qF -- "$1"; }
log_count() { if [ -f corvane_log.txt ]; then tr -d '\r' < corvane_log.txt | grep -cF -- "$1" || true; else echo 0; fi; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended: $(tail -n 20 program.out)"; }
# Waits up to 20 s for a line of the log.
await_log() {
  for _ in $(seq 100); do log_has "$1" && return 0; alive; sleep 0.2; done
  fail "the log lacks: $1"
}
# Waits up to 20 s until the log holds a text at least <count> times.
await_log_count() {
  for _ in $(seq 100); do [ "$(log_count "$1")" -ge "$2" ] && return 0; alive; sleep 0.2; done
  fail "the log holds \"$1\" $(log_count "$1") times, not $2"
}

# The visible window of a title, if any.
find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
# Waits up to 20 s for a visible window of the title; sets `found`.
await_window() {
  found=
  for _ in $(seq 100); do
    found=$(find_window "$1")
    [ -n "$found" ] && return 0
    alive
    sleep 0.2
  done
  fail "no window named $1 appeared"
}
await_hidden() {
  for _ in $(seq 100); do [ -z "$(find_window "$1")" ] && return 0; sleep 0.2; done
  fail "the window $1 did not go"
}
# Sets X Y WIDTH HEIGHT of a window.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
# The dialogs' geometry in pixels, read once: the client sizes and the controls' rectangles.
declare -A size_of rect_of
while read -r dialog what a b c d; do
  if [ "$what" = size ]; then size_of[$dialog]="$a $b"; else rect_of[$dialog:$what]="$a $b $c $d"; fi
done < <("$check" rects)
[ -n "${size_of[102]:-}" ] || fail "window_shot_check gave no geometry"
# Sets RX RY RW RH: a control's rectangle in its dialog's client area (template <dialog>).
control_rect() {
  [ -n "${rect_of[$1:$2]:-}" ] || fail "no control $2 in dialog $1"
  read -r RX RY RW RH <<< "${rect_of[$1:$2]}"
}
# The window has its template's size: sized_as <window> <dialog>.
sized_as() {
  geometry "$1"
  [ "$WIDTH $HEIGHT" = "${size_of[$2]}" ] || fail "the window of dialog $2 is ${WIDTH}x${HEIGHT}, not ${size_of[$2]/ /x}"
}
click_control() {  # <window> <dialog> <control>
  control_rect "$2" "$3"
  xdotool mousemove --window "$1" $((RX + RW / 2)) $((RY + RH / 2)) click 1
}
# Clicks into an edit, selects what it holds and types the text over it.
type_into() {  # <window> <dialog> <control> <text>
  click_control "$1" "$2" "$3"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 40 -- "$4"
}
# A key pressed over a window (the pointer moved into it first).
key_over() {  # <window> <key>
  geometry "$1"
  xdotool mousemove --window "$1" $((WIDTH / 2)) 4
  xdotool key "$2"
}
# Takes screenshots of a window until it looks as asked: await_look <name> <window> <check...>.
# The check runs with the screenshot's file and the window's place in it (0 0); the last
# report shows on failure. The screenshot is kept.
await_look() {
  local name=$1 window=$2 report=
  shift 2
  geometry "$window"
  for _ in $(seq 40); do
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$name.png"
    if report=$("$@" "$shots/$name.png" 0 0 2>&1); then
      printf '%s\n' "$report" > "$shots/$name.txt"
      return 0
    fi
    alive
    sleep 0.5
  done
  printf '%s\n' "$report" | tee "$shots/$name.txt" >&2
  fail "the window never looked as $name asks"
}
# Checks for await_look.
main_window() {  # <least caption width> <most caption width> [lock] <shot> <x> <y>
  local least=$1 most=$2 lock=
  shift 2
  [ "$1" = lock ] && { lock=lock; shift; }
  "$check" main "$1" "$2" "$3" "$least" "$most" $lock
}
shows() {  # <dialog> <control> <expected> <others...> [-- <dialog> ...]... <shot> <x> <y>
  local shot=${*: -3:1} x=${*: -2:1} y=${*: -1:1}
  "$check" text "$shot" "$x" "$y" "${@:1:$(($# - 3))}"
}

# The caption's width, as main_window measured it for <name>.
caption_of() { awk '/^caption/ { print $2 }' "$shots/$1.txt"; }

# Starts the program and waits for its window; sets pid and main.
start() {
  ./tallinor > program.out 2>&1 &
  pid=$!
  await_window Tallinor
  main=$found
  sized_as "$main" 102
  say "window $main"
}

# Ends the program with its close button and checks its exit status.
close_program() {
  click_control "$main" 102 1113
  local status=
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
}

# Starts openbox, with its default settings, and waits until it manages the screen.
start_window_manager() {
  command -v openbox >/dev/null && command -v xprop >/dev/null ||
    fail "openbox or xprop is missing (bash tools/deps.sh installs them)"
  XDG_CONFIG_HOME=$work/wm-config XDG_CACHE_HOME=$work/wm-cache openbox --sm-disable > openbox.out 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended: $(tail -n 5 openbox.out)"
    sleep 0.2
  done
  fail "openbox did not take the screen"
}

# An owned window under the window manager: owned <window> <owner> <name>. Transient for
# its owner, out of the task bar, and its frame asks for moving and closing only (the
# Motif hints' functions, 0x24) with a title, border and system menu (decorations 0x1a);
# the window manager allows neither resizing nor maximising.
owned() {
  local props
  props=$(xprop -id "$1" WM_TRANSIENT_FOR _NET_WM_STATE _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS)
  printf '%s\n' "$props" > "$shots/$3.xprop"
  grep -q "^WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$2")\$" <<< "$props" ||
    fail "$3 is not transient for its owner: $props"
  grep -q "^_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_SKIP_TASKBAR" <<< "$props" ||
    fail "$3 does not ask to stay out of the task bar: $props"
  grep -q "^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, " <<< "$props" ||
    fail "$3 asks for another frame than a close button: $props"
  grep "^_NET_WM_ALLOWED_ACTIONS" <<< "$props" | grep -q "_NET_WM_ACTION_CLOSE" ||
    fail "$3 cannot be closed: $props"
  ! grep "^_NET_WM_ALLOWED_ACTIONS" <<< "$props" | grep -q "_NET_WM_ACTION_RESIZE\|_NET_WM_ACTION_MAXIMIZE" ||
    fail "$3 may be resized or maximised: $props"
}
# Waits up to 20 s until the window manager says the window is the active one.
await_active() {  # <window> <name>
  for _ in $(seq 100); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0; alive; sleep 0.2; done
  fail "$2 did not become the active window (the active one is $(xdotool getactivewindow 2>/dev/null))"
}
# The whole screen, window manager's frames and all: screen_shot <name>.
screen_shot() { import -window root "$shots/$1.png"; }

if [ "$scenario" = window-manager ]; then
  start_window_manager
  export TALLINOR_SIM_PIN1=locked
  start
  xprop -id "$main" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the main window asks to stay out of the task bar"
  await_log "Pin1 status = Ping is enable, not verified"
  await_look locked "$main" main_window 0 0 lock

  click_control "$main" 102 1282
  await_window "Verify/Unblock Pin"
  pin_dialog=$found
  owned "$pin_dialog" "$main" pin-dialog
  type_into "$pin_dialog" 220 1296 1234
  click_control "$pin_dialog" 220 1112
  await_window Information
  box=$found
  owned "$box" "$pin_dialog" pin-box
  screen_shot pin-box
  say "the PIN dialog and its box are owned"
  # The keys go where the keyboard is, as a person's would.
  xdotool key Return
  await_hidden Information
  await_log "Pin1 status = Pin is enabled, verified"
  await_active "$pin_dialog" "the PIN dialog"
  xdotool key Escape
  await_hidden "Verify/Unblock Pin"
  await_look unlocked "$main" main_window 20 200
  alive
  say "Enter closed the box, Escape the PIN dialog; the program goes on"

  click_control "$main" 102 1283
  await_window Information
  information=$found
  owned "$information" "$main" information
  screen_shot information
  xdotool key Escape
  await_hidden Information

  click_control "$main" 102 1281
  await_window Configuration
  configuration=$found
  owned "$configuration" "$main" configuration
  screen_shot configuration
  click_control "$configuration" 219 2
  await_hidden Configuration
  say "the information and configuration dialogs are owned"

  close_program
  echo "PASS ($scenario) in $((SECONDS - started)) s; screenshots in $out"
  exit 0
fi

if [ "$scenario" = session ]; then
  start
  await_look ready "$main" main_window 20 200
  connect_width=$(caption_of ready)
  say "ready, caption $connect_width px wide"

  click_control "$main" 102 1277
  await_log "indRCP->GetConnectionStatus() = 2"
  await_look connected "$main" main_window $((connect_width + 8)) 200
  say "connected, caption $(caption_of connected) px wide"

  click_control "$main" 102 1277
  await_log "send NAS detach qmi msg after stop interface!"
  await_look disconnected "$main" main_window $((connect_width - 2)) $((connect_width + 2))
  say "disconnected"

  # The configuration dialog: the profile read at start-up, then a new APN and user name.
  click_control "$main" 102 1281
  await_window Configuration
  configuration=$found
  sized_as "$configuration" 219
  await_look configuration-opened "$configuration" shows 219 1293 internet "" web.example.org -- 219 1294 "" anna
  type_into "$configuration" 219 1293 web.example.org
  type_into "$configuration" 219 1294 anna
  await_look configuration "$configuration" shows 219 1293 web.example.org internet "" -- 219 1294 anna ""
  click_control "$configuration" 219 1   # OK: applies and stays open
  click_control "$configuration" 219 2   # Cancel
  await_hidden Configuration
  say "configuration: web.example.org and anna applied"

  # Opened again it shows the profile the main window read back from the module after the
  # change; should that answer still be on its way, the dialog shows the old APN and is
  # closed and opened once more.
  apn_shown() {  # <shot> <x> <y>: the APN edit shows the new APN or the old one
    "$check" text "$1" "$2" "$3" 219 1293 web.example.org internet ||
      "$check" text "$1" "$2" "$3" 219 1293 internet web.example.org
  }
  for attempt in $(seq 5); do
    click_control "$main" 102 1281
    await_window Configuration
    configuration=$found
    await_look configuration-reopened "$configuration" apn_shown
    "$check" text "$shots/configuration-reopened.png" 0 0 219 1293 web.example.org internet > /dev/null && break
    [ "$attempt" -lt 5 ] || fail "opened again, the configuration dialog still shows the old APN"
    click_control "$configuration" 219 2
    await_hidden Configuration
  done
  await_look configuration-reopened "$configuration" shows 219 1293 web.example.org internet "" -- \
    219 1294 anna ""
  click_control "$configuration" 219 2
  await_hidden Configuration
  say "configuration: the module holds web.example.org and anna"

  # The information dialog: the device and its revision.
  click_control "$main" 102 1283
  await_window Information
  information=$found
  sized_as "$information" 222
  await_look information "$information" shows \
    222 1288 "Corvane HSPA Wireless Ethernet Adapter" "No Device Detected" "---" -- 222 1286 H6_01.02.07 "---" ""
  key_over "$information" Escape
  await_hidden Information
  say "information: the device and its revision shown"

  close_program
  for line in "PopulateDeviceNames size = 1" "EstablishDevice deviceName = Corvane HSPA Wireless Ethernet Adapter" \
              "EnableSelectedState request" "Pin1 status = Pin is disabled" "indRCP->GetConnectionStatus() = 2" \
              "Valied Data Handle, Stop Interface" "ProcessWDSStopRsp" "send NAS detach qmi msg after stop interface!"; do
    log_has "$line" || fail "the log lacks: $line"
  done
else
  export TALLINOR_SIM_PIN1=locked
  start
  await_log "Pin1 status = Ping is enable, not verified"
  await_look locked "$main" main_window 0 0 lock
  say "locked: the lock shows, Connect is disabled"

  click_control "$main" 102 1282
  await_window "Verify/Unblock Pin"
  pin_dialog=$found
  sized_as "$pin_dialog" 220
  retries=("Verify Retries Left: 3" "Verify Retries Left: 2" "Verify Retries Left: 1" "Verify Retries Left: 0")
  await_look pin-dialog "$pin_dialog" shows \
    220 1218 "Status: Pin Enabled, Not Verified" "Status: Pin Enabled, Verified" "Status: Pin Disabled" -- \
    220 1220 "${retries[@]}" -- 220 1274 "PIN:" "PUK:" "Old PIN:"

  # A wrong PIN: the retries drop, as the PIN status that follows every Submit tells.
  statuses=$(log_count "Pin1 status = ")
  type_into "$pin_dialog" 220 1296 1111
  click_control "$pin_dialog" 220 1112
  await_log_count "Pin1 status = " $((statuses + 1))
  await_look pin-wrong "$pin_dialog" shows \
    220 1220 "${retries[1]}" "${retries[0]}" "${retries[2]}" "${retries[3]}" -- \
    220 1218 "Status: Pin Enabled, Not Verified" "Status: Pin Enabled, Verified"
  say "wrong PIN: 2 retries left"

  # The right PIN: its box is confirmed, the SIM is verified and the retries are back.
  type_into "$pin_dialog" 220 1296 1234
  click_control "$pin_dialog" 220 1112
  await_window Information
  box=$found
  geometry "$box"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/pin-verified-box.png"
  key_over "$box" Return
  await_hidden Information
  await_log "Pin1 status = Pin is enabled, verified"
  await_look pin-verified "$pin_dialog" shows \
    220 1218 "Status: Pin Enabled, Verified" "Status: Pin Enabled, Not Verified" -- \
    220 1220 "${retries[0]}" "${retries[1]}" "${retries[2]}" "${retries[3]}"
  say "right PIN: verified, 3 retries left"
  key_over "$pin_dialog" Escape
  await_hidden "Verify/Unblock Pin"

  await_look unlocked "$main" main_window 20 200
  say "unlocked: the lock has gone, Connect is enabled"
  click_control "$main" 102 1277
  await_log "indRCP->GetConnectionStatus() = 2"
  await_look connected "$main" main_window $(($(caption_of unlocked) + 8)) 200
  say "connected"

  close_program
fi
echo "PASS ($scenario) in $((SECONDS - started)) s; screenshots in $out"
