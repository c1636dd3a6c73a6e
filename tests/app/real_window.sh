#!/usr/bin/env bash
# The program as a person uses it: the real tallinor binary on an X server of its own
# (Xvfb, started by tests/ui/run-on-xvfb.sh), on the simulated module, driven by xdotool
# with the pointer and the keyboard, and by the simulated module's test interface (a named
# pipe, TALLINOR_SIM_CONTROL; after each line the scenario waits until the module has
# answered that it has carried it out). window_shot_check reads the screenshots: sampled
# pixels of the main window, the text a dialog's control shows (the control rendered with
# each candidate text and compared), and a message box's text (the program's box made with
# each candidate text and compared). The screenshots are kept, cropped to their window.
#
#   real_window.sh <scenario> <tallinor> <window_shot_check> <folder for the screenshots>
#
# session       The window gets ready (signal bars, radio picture, the caption "Connect");
#               Connect, and the log's packet-service line and the wider caption "Disconnect";
#               Disconnect, and "Connect" again. The configuration dialog: a new APN and user
#               name typed, OK, Cancel; opened again it shows them as the module now holds them.
#               The information dialog shows the device and its revision; Escape hides it.
# locked-sim    The simulated SIM asks for PIN1 (TALLINOR_SIM_PIN1=locked): the lock shows and
#               Connect is disabled. In the PIN dialog the right PIN (the simulated module's
#               "1234"), typed in Persian digits as a Persian keyboard types it, verifies the
#               SIM: its box is confirmed, the retries are 3; Escape hides the dialog, the lock
#               has gone and Connect connects.
# wrong-pin     A locked SIM and a wrong PIN: a box names the PIN as wrong and the 2 tries left,
#               once; the dialog shows 2 retries. A second wrong PIN: 1 try left. A third uses
#               the last try: its box says too that the PIN is now blocked and the PUK is
#               needed, and the dialog asks for the PUK.
# replug        Connected, the module is pulled out: the window shows no module; plugged in
#               again after a pause it is ready again and connects. Pulled out and plugged in
#               at once (within the detach wait): ready again, and it connects.
# drop-reconnect  Connected, the network ends the call: "Connect"; the module brings a call up
#               by itself: "Disconnect"; Disconnect ends that call, without an error box.
# refused-start The module refuses the start (Call Failed): a box says so; confirmed, the
#               button reads "Connect" again. Refused with "No Effect" though no call is up: no
#               box, and "Connect" again once the module has said that none is. Then it connects.
#               The module reads its pipe 1.5 s late (TALLINOR_SIM_CONTROL_DELAY), so that
#               Connect, clicked before the refusal had been taken, would connect: the
#               scenario's wait for the module's answer is tried.
# configuration-unplugged  The configuration dialog open, an APN with a blank is refused in a
#               box; once it is closed the APN has the focus with its text selected, so what is
#               typed next replaces it. The module is pulled out: Apply says in a box that no
#               module is connected; the dialog keeps what was typed and Apply stays enabled (a
#               second press says so again). The dialog opened again without the module, the
#               module, slow to tell its profile, is plugged in: AutoConnect and OK are enabled
#               now; OK says in a box that the module's settings are still being read and saves
#               nothing; once they are read, OK saves.
# abort-double-click  A slow start (the module holds it): the caption reads "Abort"; a double
#               click on it aborts the start once and starts no new one: "Connect" again, and
#               when the module lets go of held starts no call comes up.
# own-call      A slow start (the module holds it), and meanwhile the module brings a call up by
#               itself: let go, the start is refused with "No Effect", the module's word for a
#               call already up. The window asks the module and shows that call, "Disconnect",
#               with no box; Disconnect ends it, with no box either.
# status-while-starting  A slow start, and meanwhile the module brings a call up by itself and
#               the network ends it: "Abort" stays throughout. Abort aborts the start: "Connect",
#               no box, and no call comes up when the module lets go of held starts.
# lost-start    The module carries a start out but its answer is lost: "Abort" stays. Abort is
#               refused, the module knowing no such start: a box says so, once; the window asks
#               the module and shows its call, "Disconnect". Disconnect ends it, with no box.
# no-service    Ready, the module loses service: the bars show no signal and the radio picture
#               goes, Connect stays; service back (UMTS): the bars and the picture come back.
# size-limit    Under a file-size limit (ulimit -f 16, for the program's process alone), beside a
#               settings file that the save at close would grow past it: started with a log
#               already above the limit (below the log's own cap), the window gets ready, the
#               close button ends the program with status 0, and the settings file and the log are
#               as they were, no temporary left beside the settings file. Started again with a
#               small log: the same, and the log tells that the settings could not be written
#               (error 223, in the system's words).
# window-manager  Under a window manager (openbox), with the SIM locked: the PIN, information and
#               configuration dialogs are transient for the main window, the PIN dialog's box
#               for the PIN dialog; each asks to stay out of the task bar and for a frame with a
#               close button only (xprop reads what the program asked for, and what the window
#               manager then allows). The right PIN's box is closed with Enter; Escape then
#               hides the PIN dialog and the program goes on. The screenshots show the screen.
# Each ends with the close button: the program must end with status 0.
#
# Each run has its own working folder (the log, the settings file beside a link to the
# binary, the module's pipe) and its own X server, so several runs may go at once; the
# screenshots, the log and the program's output are published into the folder at the end,
# named <scenario>-*. Should the program end before its scenario is done, its whole output
# shows in the test's output.
set -euo pipefail

scenarios="session locked-sim wrong-pin replug drop-reconnect refused-start configuration-unplugged"
scenarios+=" abort-double-click own-call status-while-starting lost-start no-service size-limit window-manager"
if [ "${1:-}" != "--inside" ]; then
  [ $# -eq 4 ] && [[ " $scenarios " == *" $1 "* ]] ||
    { echo "usage: $0 ${scenarios// /|} <tallinor> <window_shot_check> <folder>" >&2; exit 2; }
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
# The program runs in the locale the test was given (tools/test.sh's address run gives it
# tr_TR.UTF-8); the harness's own tools (grep, awk, xdotool, import, window_shot_check) read
# and match in the C locale, whichever the program's is.
program_locale=${LC_ALL-}
export LC_ALL=C
started=$SECONDS
work=$(mktemp -d)
shots=$work/shots
mkdir -p "$shots" "$work/runtime"
chmod 700 "$work/runtime"
publish() {
  cp -f "$work/corvane_log.txt" "$shots/log.txt" 2>/dev/null || true
  cp -f "$work/program.out" "$shots/program.out" 2>/dev/null || true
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
unset TALLINOR_SIMULATOR TALLINOR_SIM_PIN1 TALLINOR_SIM_CONTROL_DELAY
# The simulated module's test interface.
mkfifo "$work/control"
export TALLINOR_SIM_CONTROL=$work/control

say() { echo "$((SECONDS - started)) s: $*"; }
# Fails, naming the windows then shown (kept as failure.png, the whole screen).
fail() {
  local id titles=
  for id in $(visible_windows); do titles+=" \"$(xdotool getwindowname "$id" 2>/dev/null || true)\""; done
  import -window root "$shots/failure.png" 2>/dev/null || true
  echo "FAIL ($scenario, after $((SECONDS - started)) s): $*; windows shown:${titles:- none}" >&2
  exit 1
}
log_has() { [ -f corvane_log.txt ] && tr -d '\r' < corvane_log.txt | grep -qF -- "$1"; }
log_count() { if [ -f corvane_log.txt ]; then tr -d '\r' < corvane_log.txt | grep -cF -- "$1" || true; else echo 0; fi; }
# The program's whole output (standard output and error, program.out), on standard error:
# a program that ended says why in the test's output.
show_program_output() {
  { echo "--- the program's output ---"; cat program.out 2>/dev/null || true; echo "--- end of the program's output ---"; } >&2
}
# How long a wait for the program, the X server or the window manager goes on before the
# scenario fails, in seconds, and in the 0.2 s steps of most waits. It only ends a run that has
# gone wrong, and is no measure of the program's speed: on two processors loaded with some 28
# other processes and a disk busy with flushes, the AddressSanitizer build took up to 7 s to
# show its window, and 3 s to log a line or end.
wait_bound=60
wait_steps=$((wait_bound * 5))
# Fails when the program has ended before the scenario is done.
alive() {
  kill -0 "$pid" 2>/dev/null && return 0
  local status
  set +e; wait "$pid"; status=$?; set -e
  pid=
  show_program_output
  fail "the program ended early, with status $status"
}
# Waits (up to the bound) for a line of the log.
await_log() {
  for _ in $(seq "$wait_steps"); do log_has "$1" && return 0; alive; sleep 0.2; done
  fail "the log lacks: $1"
}
# Waits (up to the bound) until the log holds a text at least <count> times.
await_log_count() {
  for _ in $(seq "$wait_steps"); do [ "$(log_count "$1")" -ge "$2" ] && return 0; alive; sleep 0.2; done
  fail "the log holds \"$1\" $(log_count "$1") times, not $2"
}

# The visible window of a title, if any.
find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
# Waits (up to the bound) for a visible window of the title; sets `found`.
await_window() {
  found=
  for _ in $(seq "$wait_steps"); do
    found=$(find_window "$1")
    [ -n "$found" ] && return 0
    alive
    sleep 0.2
  done
  fail "no window named $1 appeared"
}
await_hidden() {
  for _ in $(seq "$wait_steps"); do [ -z "$(find_window "$1")" ] && return 0; sleep 0.2; done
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
# Two clicks on one spot within the double-click time are a double click, whose second press
# the Connect button takes as nothing: a click comes at least 600 ms after the one before
# (Qt's double-click time is 400 ms), as a person's next click does after reading the window.
last_click_ms=0
click_control() {  # <window> <dialog> <control> [xdotool click options, e.g. --repeat 2]
  control_rect "$2" "$3"
  local wait=$((last_click_ms + 600 - $(date +%s%3N)))
  [ "$wait" -le 0 ] || sleep "$(printf '0.%03d' "$wait")"
  xdotool mousemove --window "$1" $((RX + RW / 2)) $((RY + RH / 2)) click "${@:4}" 1
  last_click_ms=$(date +%s%3N)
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
main_window() {  # <least caption width> <most caption width> [lock|offline|no-service] <shot> <x> <y>
  local least=$1 most=$2 look=
  shift 2
  [ "$1" = lock ] || [ "$1" = offline ] || [ "$1" = no-service ] && { look=$1; shift; }
  "$check" main "$1" "$2" "$3" "$least" "$most" $look
}
shows() {  # <dialog> <control> <expected> <others...> [-- <dialog> ...]... <shot> <x> <y>
  local shot=${*: -3:1} x=${*: -2:1} y=${*: -1:1}
  "$check" text "$shot" "$x" "$y" "${@:1:$(($# - 3))}"
}

# The caption's width, as main_window measured it for <name>.
caption_of() { awk '/^caption/ { print $2 }' "$shots/$1.txt"; }

# The file-size limit the program runs under (ulimit -f, in units of 1024 bytes), when a
# scenario sets one: set in the program's own process only, so that the harness's files
# (the screenshots, the copies it compares with) are not held to it.
file_limit=
# Starts the program and waits for its window; sets pid and main. The module counts the
# lines of its pipe from 1 again.
start() {
  lines_told=0
  (
    [ -z "$file_limit" ] || ulimit -f "$file_limit"
    LC_ALL=$program_locale exec ./tallinor
  ) > program.out 2>&1 &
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
  for _ in $(seq "$wait_steps"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      set +e; wait "$pid"; status=$?; set -e
      break
    fi
    sleep 0.2
  done
  [ -n "$status" ] || fail "the program did not end after its close button"
  pid=
  [ "$status" = 0 ] || { show_program_output; fail "exit status $status"; }
}

# Starts openbox, with its default settings, and waits until it manages the screen.
start_window_manager() {
  command -v openbox >/dev/null && command -v xprop >/dev/null ||
    fail "openbox or xprop is missing (bash tools/deps.sh installs them)"
  XDG_CONFIG_HOME=$work/wm-config XDG_CACHE_HOME=$work/wm-cache openbox --sm-disable > openbox.out 2>&1 &
  wm_pid=$!
  for _ in $(seq "$wait_steps"); do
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
# Waits (up to the bound) until the window manager says the window is the active one.
await_active() {  # <window> <name>
  for _ in $(seq "$wait_steps"); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0; alive; sleep 0.2; done
  fail "$2 did not become the active window (the active one is $(xdotool getactivewindow 2>/dev/null))"
}
# The whole screen, window manager's frames and all: screen_shot <name>.
screen_shot() { import -window root "$shots/$1.png"; }

scenario_window_manager() {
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
}

# A line to the simulated module's test interface, and a wait (up to the bound) for the module's
# answer on standard error ("simulated module: line <n> taken: <line>", n counting the lines
# of the run): the module has carried the command out by then, so that what the scenario
# does next comes after it. A line the module skipped fails at once. Called in the
# scenario's own shell, never in a subshell, so that the count of lines told goes on.
tell_module() {
  alive
  timeout "$wait_bound" bash -c 'printf "%s\n" "$1" > "$2"' _ "$*" "$work/control" ||
    fail "the module's pipe took no: $*"
  lines_told=$((lines_told + 1))
  local answer=
  for _ in $(seq $((wait_steps * 4))); do
    answer=$(grep -m 1 "^simulated module: line $lines_told " program.out || true)
    [ -n "$answer" ] && break
    alive
    sleep 0.05
  done
  [ -n "$answer" ] || { show_program_output; fail "the module did not answer line $lines_told ($*)"; }
  [ "$answer" = "simulated module: line $lines_told taken: $*" ] || {
    show_program_output
    fail "the module answered line $lines_told ($*) with: $answer"
  }
  say "module: $*"
}

# The visible windows with a title.
visible_windows() { xdotool search --onlyvisible --name . 2>/dev/null || true; }
# Waits (up to the bound) for a visible window other than the ones given; sets `found`.
await_other_window() {
  local id
  found=
  for _ in $(seq "$wait_steps"); do
    for id in $(visible_windows); do
      [[ " $* " == *" $id "* ]] && continue
      found=$id
      return 0
    done
    alive
    sleep 0.2
  done
  fail "no new window appeared"
}
# No window other than the ones given shows within <seconds>: no_other_window <seconds> <window...>.
no_other_window() {
  local seconds=$1 id
  shift
  for _ in $(seq $((seconds * 5))); do
    for id in $(visible_windows); do
      [[ " $* " == *" $id "* ]] && continue
      shot unexpected "$id"
      fail "an unexpected window showed: $(xdotool getwindowname "$id" 2>/dev/null)"
    done
    sleep 0.2
  done
}
await_gone() {  # <window>
  for _ in $(seq "$wait_steps"); do visible_windows | grep -qx "$1" || return 0; sleep 0.2; done
  fail "the window $1 did not go"
}
# A screenshot of a window: shot <name> <window>.
shot() {
  geometry "$2"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"
}
# A message box of the title and icon that shows the expected text rather than any of the
# others (window_shot_check box); the screenshot and the comparison are kept.
await_box() {  # <name> <box> <title> <icon> <expected text> <other text>...
  local name=$1 box=$2 title=$3
  shift 3
  local shown
  shown=$(xdotool getwindowname "$box" 2>/dev/null || true)
  [ "$shown" = "$title" ] || { shot "$name" "$box"; fail "the box $name is titled \"$shown\", not \"$title\""; }
  await_look "$name" "$box" box_as "$title" "$@"
  say "box $name: $2"
}
box_as() {  # <caption> <icon> <texts...> <shot> <x> <y>
  local shot=${*: -3:1}
  "$check" box "$shot" "${@:1:$(($# - 3))}"
}
confirm_box() {  # <box>
  key_over "$1" Return
  await_gone "$1"
}

# The window ready: sets connect_width, the width of the caption "Connect".
await_ready() {  # <shot name>
  await_look "$1" "$main" main_window 20 200
  connect_width=$(caption_of "$1")
}
# Connect pressed: the module's connected indication (the <n>th) and the wider caption.
connect_session() {  # <shot name> <n>
  click_control "$main" 102 1277
  await_log_count "indRCP->GetConnectionStatus() = 2" "$2"
  await_look "$1" "$main" main_window $((connect_width + 8)) 200
}
# The caption "Connect", enabled.
await_connect() {  # <shot name>
  await_look "$1" "$main" main_window $((connect_width - 2)) $((connect_width + 2))
}

scenario_session() {
  start
  await_ready ready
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
}

# Starts with the SIM locked and opens the PIN dialog; sets pin_dialog and retries.
open_locked_pin_dialog() {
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
}

scenario_locked_sim() {
  open_locked_pin_dialog
  # The right PIN, typed on a Persian keyboard in its own digits: its box is confirmed, the
  # SIM is verified and the retries are 3. The layout stays until the PIN has been taken:
  # xdotool finds the digits on its keys (xdotool's own remapping of a key for each character
  # races the program's reading of the keyboard), and xdotool reads them in UTF-8.
  click_control "$pin_dialog" 220 1296
  setxkbmap -layout ir
  LC_ALL=C.UTF-8 xdotool type --delay 40 -- "۱۲۳۴"
  click_control "$pin_dialog" 220 1112
  await_window Information
  setxkbmap -layout us
  box=$found
  shot pin-verified-box "$box"
  confirm_box "$box"
  await_log "Pin1 status = Pin is enabled, verified"
  await_look pin-verified "$pin_dialog" shows \
    220 1218 "Status: Pin Enabled, Verified" "Status: Pin Enabled, Not Verified" -- \
    220 1220 "${retries[0]}" "${retries[1]}" "${retries[2]}" "${retries[3]}"
  say "right PIN: verified, 3 retries left"
  key_over "$pin_dialog" Escape
  await_hidden "Verify/Unblock Pin"

  await_ready unlocked
  say "unlocked: the lock has gone, Connect is enabled"
  connect_session connected 1
  say "connected"
  close_program
}

# The box that tells a wrong PIN: its title, icon and text with the tries left.
wrong_pin_title=Error
wrong_pin_icon=error
wrong_pin_text() {  # <tries left> [what the try left blocked]
  local blocked=${2:+$2$'\n'}
  printf "Error: Verify Pin failed with error 'Incorrect Pin'.\nThe PIN was wrong.\n%sVerify Retries Left: %s\nUnblock Retries Left: 10" \
    "$blocked" "$1"
}
last_try_text="The PIN is now blocked: the PUK is needed to unblock it."
# The box that tells a configuration without a module.
no_module_text="No module is connected: the settings were not saved."
# The box that tells a configuration before the module's profile is read.
still_being_read_text="The module's settings are still being read: nothing was saved. Please try again in a moment."

scenario_wrong_pin() {
  open_locked_pin_dialog
  # Each wrong PIN is told once, in a box that names the PIN as wrong and the tries left.
  for try in 1 2; do
    type_into "$pin_dialog" 220 1296 1111
    click_control "$pin_dialog" 220 1112
    await_other_window "$main" "$pin_dialog"
    box=$found
    await_box "wrong-pin-box-$try" "$box" "$wrong_pin_title" "$wrong_pin_icon" "$(wrong_pin_text $((3 - try)))" \
      "$(wrong_pin_text $((4 - try)))" "$(wrong_pin_text $((2 - try)))"
    confirm_box "$box"
    await_look "wrong-pin-$try" "$pin_dialog" shows \
      220 1220 "${retries[$try]}" "${retries[@]:0:$try}" "${retries[@]:$((try + 1))}" -- \
      220 1218 "Status: Pin Enabled, Not Verified" "Status: Pin Enabled, Verified"
    no_other_window 2 "$main" "$pin_dialog"
    say "wrong PIN: told, $((3 - try)) tries left"
  done
  # The last try: the box tells that the PIN is now blocked, and the dialog asks for the PUK.
  type_into "$pin_dialog" 220 1296 1111
  click_control "$pin_dialog" 220 1112
  await_other_window "$main" "$pin_dialog"
  box=$found
  await_box wrong-pin-box-3 "$box" "$wrong_pin_title" "$wrong_pin_icon" "$(wrong_pin_text 0 "$last_try_text")" \
    "$(wrong_pin_text 0)" "$(wrong_pin_text 1)"
  confirm_box "$box"
  await_look wrong-pin-3 "$pin_dialog" shows \
    220 1220 "${retries[3]}" "${retries[@]:0:3}" -- \
    220 1218 "Status: Pin Blocked" "Status: Pin Enabled, Not Verified" -- 220 1274 "PUK:" "PIN:"
  no_other_window 2 "$main" "$pin_dialog"
  say "last wrong PIN: told that the PIN is now blocked and the PUK is needed"
  key_over "$pin_dialog" Escape
  await_hidden "Verify/Unblock Pin"
  await_look still-locked "$main" main_window 0 0 lock
  close_program
}

scenario_replug() {
  start
  await_ready ready
  connect_session connected 1
  say "connected"

  # Pulled out while connected: the window shows no module once the detach wait is over.
  tell_module unplug
  await_log_count "PopulateDeviceNames size = 0" 1
  await_look unplugged "$main" main_window 0 0 offline
  say "pulled out: no module shown"
  # Plugged in again after that pause: ready again, and it connects.
  tell_module plug
  await_log_count "EnableSelectedState request" 2
  await_ready ready-again
  connect_session connected-again 2
  say "plugged in again after a pause: connected"

  # Pulled out and plugged in again at once, within the detach wait: found again.
  tell_module unplug
  tell_module plug
  await_log_count "EnableSelectedState request" 3
  await_ready ready-at-once
  connect_session connected-at-once 3
  say "plugged in again at once: connected"
  close_program
}

scenario_drop_reconnect() {
  start
  await_ready ready
  connect_session connected 1
  say "connected"

  # The network ends the call (a reason of the network's): the window offers Connect.
  tell_module drop 1011
  await_log_count "indRCP->GetConnectionStatus() = 1" 1
  await_connect dropped
  say "the call dropped: Connect"
  # The module brings a call up by itself, with a handle of its own.
  tell_module reconnect
  await_log_count "indRCP->GetConnectionStatus() = 2" 2
  await_look reconnected "$main" main_window $((connect_width + 8)) 200
  say "the module reconnected: Disconnect"
  # Disconnect ends that call, and nothing is said about it.
  click_control "$main" 102 1277
  await_log_count "indRCP->GetConnectionStatus() = 1" 2
  await_connect disconnected
  no_other_window 3 "$main"
  say "disconnected, no box"
  close_program
}

scenario_refused_start() {
  # Each line the module takes 1.5 s after it was written: only the wait in tell_module keeps
  # the click on Connect after the refusal.
  export TALLINOR_SIM_CONTROL_DELAY=1500
  start
  await_ready ready
  tell_module refuse-start 14
  click_control "$main" 102 1277
  await_other_window "$main"
  box=$found
  await_box refused-box "$box" Error error "Error: WDSStartNetworkInterfaceReq failed with error 'Call Failed'." \
    "Error: WDSStartNetworkInterfaceReq failed with error 'Internal'." \
    "Error: WDSStartNetworkInterfaceReq failed with error 'No Effect'."
  confirm_box "$box"
  await_connect refused
  say "refused: told, Connect again"
  # "No Effect", the module's word for a call already up, though none is: the module is asked.
  tell_module refuse-start 26
  click_control "$main" 102 1277
  await_log "WDSStartNetworkInterfaceReq refused, a call being up already: the module is asked whether a call is up"
  await_connect refused-no-call
  no_other_window 3 "$main"
  say "refused for a call that is not up: no box, Connect again"
  # The button is given back: it connects.
  connect_session connected 1
  say "connected"
  close_program
}

scenario_configuration_unplugged() {
  start
  await_ready ready
  click_control "$main" 102 1281
  await_window Configuration
  configuration=$found
  await_look configuration-opened "$configuration" shows 219 1293 internet "" web.example.org
  # A refused APN: after the box the keys go to the APN, over its selected text.
  type_into "$configuration" 219 1293 "web example.org"
  click_control "$configuration" 219 1
  await_other_window "$main" "$configuration"
  box=$found
  await_box refused-box "$box" Configuration warning "The APN name must not contain spaces or braces." \
    "The user name must not contain spaces or braces." "$no_module_text"
  confirm_box "$box"
  geometry "$configuration"
  xdotool mousemove --window "$configuration" $((WIDTH / 2)) 4
  xdotool type --delay 40 -- web.example.org
  await_look configuration-corrected "$configuration" shows 219 1293 web.example.org "web example.org" \
    "web example.orgweb.example.org"
  say "refused APN: the focus is back in it, its text selected"
  # The module is pulled out while the dialog is open.
  tell_module unplug
  await_log_count "PopulateDeviceNames size = 0" 1
  type_into "$configuration" 219 1293 web.example.org
  # Apply says that nothing was saved; the dialog keeps the text and Apply its use.
  for press in 1 2; do
    click_control "$configuration" 219 1112
    await_other_window "$main" "$configuration"
    box=$found
    await_box "no-module-box-$press" "$box" Configuration warning "$no_module_text" \
      "${no_module_text/ not / }" "The settings were saved."
    confirm_box "$box"
    await_look "configuration-kept-$press" "$configuration" shows 219 1293 web.example.org internet ""
    say "Apply without a module: told ($press)"
  done
  # Opened again without the module, and the module plugged in again: AutoConnect and OK work.
  click_control "$configuration" 219 2
  await_hidden Configuration
  click_control "$main" 102 1281
  await_window Configuration
  configuration=$found
  # The module is slow to tell its profile: until it has, OK saves nothing and says so.
  tell_module hold-profile
  tell_module plug
  await_log_count "EnableSelectedState request" 2
  click_control "$configuration" 219 1271
  click_control "$configuration" 219 1
  await_other_window "$main" "$configuration"
  box=$found
  await_box still-being-read-box "$box" Configuration warning "$still_being_read_text" "$no_module_text" \
    "The settings were saved."
  confirm_box "$box"
  say "OK before the module's profile was read: told, nothing saved"
  tell_module release
  await_log_count "WDSGetProfileSettingsRsp, profile read" 2
  click_control "$configuration" 219 1
  await_log "WDSSetAutoConnectSettingsRspUID QMI_WDS_SET_AUTOCONNECT_SETTINGS_MSG Response"
  # Saved: read back from the module.
  await_log_count "WDSGetProfileSettingsRsp, profile read" 3
  no_other_window 2 "$main" "$configuration"
  say "plugged in again: AutoConnect and OK saved"
  click_control "$configuration" 219 2
  await_hidden Configuration
  close_program
}

# A slow start: the module holds it, Connect is clicked, and the caption reads "Abort".
hold_a_start() {
  tell_module hold-start
  click_control "$main" 102 1277
  await_look aborting "$main" main_window $((connect_width / 2)) $((connect_width - 4))
  say "a slow start: Abort"
}

scenario_abort_double_click() {
  start
  await_ready ready
  hold_a_start
  # A double click on Abort: the first click aborts; the second is no press, though the
  # caption may read "Connect" again by then.
  click_control "$main" 102 1277 --repeat 2 --delay 120
  await_connect aborted
  no_other_window 2 "$main"
  # A second start would be held as well: let go of held starts, and none connects.
  tell_module release
  no_other_window 3 "$main"
  log_has "indRCP->GetConnectionStatus() = 2" && fail "a call came up after the double click on Abort"
  await_connect still-aborted
  say "double click on Abort: aborted once, no new start"
  close_program
}

scenario_own_call() {
  start
  await_ready ready
  hold_a_start
  tell_module reconnect
  await_log_count "indRCP->GetConnectionStatus() = 2" 1
  tell_module release
  no_other_window 3 "$main"
  await_log "WDSStartNetworkInterfaceReq refused, a call being up already: the module is asked whether a call is up"
  await_look own-call "$main" main_window $((connect_width + 8)) 200
  say "the start refused for the module's own call: Disconnect, no box"
  click_control "$main" 102 1277
  await_log_count "indRCP->GetConnectionStatus() = 1" 1
  await_connect disconnected
  no_other_window 3 "$main"
  say "Disconnect ended the module's call, no box"
  close_program
}

scenario_status_while_starting() {
  start
  await_ready ready
  hold_a_start
  tell_module reconnect
  await_log_count "indRCP->GetConnectionStatus() = 2" 1
  tell_module drop 36
  await_log_count "indRCP->GetConnectionStatus() = 1" 1
  await_look still-aborting "$main" main_window $((connect_width / 2)) $((connect_width - 4))
  say "a call up and down while the start waits: Abort stays"
  click_control "$main" 102 1277
  await_connect aborted
  no_other_window 3 "$main"
  tell_module release
  no_other_window 2 "$main"
  [ "$(log_count "indRCP->GetConnectionStatus() = 2")" = 1 ] || fail "a call came up after the abort"
  await_connect still-aborted
  say "Abort aborted the start: Connect, no box, no call"
  close_program
}

scenario_lost_start() {
  start
  await_ready ready
  tell_module lose-start
  click_control "$main" 102 1277
  await_log_count "indRCP->GetConnectionStatus() = 2" 1
  await_look aborting "$main" main_window $((connect_width / 2)) $((connect_width - 4))
  say "the start carried out, its answer lost: Abort"
  click_control "$main" 102 1277
  await_other_window "$main"
  box=$found
  await_box unknown-start-box "$box" Error error "Error: WDSAbortReq failed with error 'Invalid Transaction ID'." \
    "Error: WDSAbortReq failed with error 'No Effect'." \
    "Error: WDSStartNetworkInterfaceReq failed with error 'Call Failed'."
  confirm_box "$box"
  no_other_window 2 "$main"
  await_look the-modules-call "$main" main_window $((connect_width + 8)) 200
  say "Abort refused: told once, the call the module has shows"
  click_control "$main" 102 1277
  await_log_count "indRCP->GetConnectionStatus() = 1" 1
  await_connect disconnected
  no_other_window 3 "$main"
  say "Disconnect ended the call, no box"
  close_program
}

scenario_no_service() {
  start
  await_ready ready
  tell_module service none
  await_log "csAttachState = 2, psAttachState = 2, registrationState = 0"
  await_look no-service "$main" main_window $((connect_width - 2)) $((connect_width + 2)) no-service
  say "no service: no signal, no radio picture, Connect stays"
  tell_module service umts
  await_look service-back "$main" main_window $((connect_width - 2)) $((connect_width + 2))
  say "service back: bars and UMTS again"
  close_program
}

# A settings file and a log that the program meets under a file-size limit: neither is cut,
# nor a temporary left beside the settings file, and the program ends as it should.
scenario_size_limit() {
  file_limit=16
  local limit=$((file_limit * 1024)) earlier i
  # 4 bytes short of the limit, and without DebugPort, which the save at close adds.
  { printf '[Keep]\r\nNote='; head -c $((limit - 19)) /dev/zero | tr '\0' x; printf '\r\n'; } > Tallinor.ini
  [ "$(stat -c %s Tallinor.ini)" -eq $((limit - 4)) ] || fail "the settings file is not 4 bytes short of the limit"
  cp Tallinor.ini settings.before
  # A log already above the limit, well below the 1 MiB beyond which the program empties it.
  earlier='[Corvane]-[Thu Jan  1 00:00:00 2026 ] :an earlier line'
  for i in $(seq 400); do printf '%s %d\r\n' "$earlier" "$i"; done > corvane_log.txt
  [ "$(stat -c %s corvane_log.txt)" -gt "$limit" ] || fail "the log is not above the limit"
  cp corvane_log.txt log.before
  settings_kept() {  # <when>
    cmp -s Tallinor.ini settings.before || fail "$1: the settings file changed"
    ! compgen -G ".Tallinor.ini.*" > /dev/null || fail "$1: a temporary was left: $(compgen -G '.Tallinor.ini.*')"
  }

  start
  await_ready ready-full-log
  close_program
  cp program.out "$shots/program-full-log.out"
  settings_kept "with a full log"
  cmp -s corvane_log.txt log.before || fail "the log above the limit changed"
  say "a full log: ready, closed with status 0, the settings file and the log as they were"

  printf '%s\r\n' "$earlier" > corvane_log.txt
  start
  await_ready ready-small-log
  close_program
  settings_kept "with a small log"
  [ "$(head -n 1 corvane_log.txt)" = "$earlier"$'\r' ] || fail "the log lost its earlier line"
  local told="The settings could not be written to $(pwd -P)/Tallinor.ini"
  told+=" (error 223: The file size exceeds the limit allowed and cannot be saved.)"
  log_has "$told" || fail "the log lacks: $told"
  say "a small log: ready, closed with status 0, the settings file as it was, the log tells why"
}

"scenario_${scenario//-/_}"
# Every line written to the module's pipe was a command, and its settings were taken.
if grep -F "TALLINOR_SIM_CONTROL" program.out >&2; then fail "the module skipped lines or refused a setting"; fi
echo "PASS ($scenario) in $((SECONDS - started)) s; screenshots in $out"
