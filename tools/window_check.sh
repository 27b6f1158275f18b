#!/usr/bin/env bash
# Plays a race in a real X window and drives it as a player would, to prove the window works:
# keys drive the car, the pause key pauses and resumes, a click on the on-screen gas pedal
# drives, and the results panel's retry starts the run again. It runs its own Xvfb (no window
# manager), reads the game's RACE lines on standard output, and leaves no process behind.
#
#   tools/window_check.sh [--game BINARY] [--shots DIR]
#
# --shots DIR also saves pictures of the window while driving, paused and on the results.
# Exits 0 when every step went as expected, 1 when one did not (with what the game printed),
# 2 on a bad command line and 77 when Xvfb or xdotool is missing.
set -euo pipefail

SKIP=77
here=$(cd "$(dirname "$0")/.." && pwd)
game="$here/build/tarvenza"
shots=""
while (($#)); do
  case $1 in
    --game) game=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    *) echo "window_check: unknown argument $1" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "window_check: $tool is not installed (tools/setup.sh installs it); skipped"
    exit "$SKIP"
  fi
done
if [[ -n $shots ]] && ! command -v import >/dev/null; then
  echo "window_check: --shots needs ImageMagick's import" >&2
  exit 2
fi
[[ -x $game ]] || { echo "window_check: no game binary at $game" >&2; exit 2; }
[[ -z $shots ]] || mkdir -p "$shots"

# Every step waits this long at most; a whole run takes a few seconds, but a machine busy
# with a parallel build can slow the game's frames several times over.
STEP_TIMEOUT=30
# Whatever happens to this script, the game and the server end by themselves after this.
LIFETIME=150
# The HUD stands the gas pedal (120 x 206) 44 px from the right edge of the canvas and 24 px
# above its bottom: its centre lies this far in from the bottom right corner.
GAS_FROM_RIGHT=104
GAS_FROM_BOTTOM=127
# The game's canvas is 1280 x 720 at its smallest; it grows along the window's longer side.
CANVAS_W=1280
CANVAS_H=720

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
out=""
err=""

# The game runs under `timeout`, which hands it the signal; one that will not quit is killed.
stop_game() {
  [[ -n $game_pid ]] || return 0
  kill "$game_pid" 2>/dev/null || true
  for ((n = 0; n < 50; n++)); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  pkill -KILL -P "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
finish() {
  stop_game
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "window_check: FAILED: $*"
  if [[ -n $out ]]; then
    echo "---- the game's standard output"
    cat "$out"
    echo "---- the game's standard error"
    cat "$err"
  fi
  exit 1
}

# shellcheck source=tools/xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
open_xvfb_display

# Starts the game on a fresh data directory with these options and finds its window, and how
# its canvas lies in it: `scale` window pixels per canvas pixel, the canvas `canvas_w` wide
# and `canvas_h` high (it grows past the base size along the window's longer side).
window=""
scale=1
canvas_w=$CANVAS_W
canvas_h=$CANVAS_H
start_game() {
  local name=$1
  shift
  out="$work/$name.out"
  err="$work/$name.err"
  mkdir -m 700 "$work/$name.data"
  # The tests' environment asks for offscreen drawing: this one wants the X window. llvmpipe
  # draws on two threads, so the check stays light beside the rest of the tests.
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LP_NUM_THREADS=2 \
    timeout -k 5 "$LIFETIME" "$game" --race=douro --data-dir="$work/$name.data" --service-url= --content-url= "$@" \
    >"$out" 2>"$err" &
  game_pid=$!
  # The display is ours alone: the only window on it is the game's.
  window=$(timeout "$STEP_TIMEOUT" xdotool search --sync --onlyvisible --name '^Tarvenza$' \
             2>/dev/null | head -n1) || true
  [[ -n $window ]] || fail "$name: no window appeared within $STEP_TIMEOUT s"
  # Without a window manager, keys reach the window only once it has the focus.
  xdotool windowfocus --sync "$window"
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window")
  read -r scale canvas_w canvas_h < <(awk -v cw="$CANVAS_W" -v ch="$CANVAS_H" \
    -v w="$(sed -n 's/^WIDTH=//p' <<<"$geometry")" -v h="$(sed -n 's/^HEIGHT=//p' <<<"$geometry")" \
    'BEGIN { s = w / cw; if (h / ch < s) s = h / ch; print s, w / s, h / s }')
}

# Waits for a line of the game's output, after line $2 when given, matching the extended
# regular expression $1; sets `line` to it and `line_no` to its number.
line=""
line_no=0
await() {
  local pattern=$1 after=${2:-0} found n
  for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
    found=$(tail -n +"$((after + 1))" "$out" | grep -n -m1 -E "$pattern" || true)
    if [[ -n $found ]]; then
      line_no=$((after + ${found%%:*}))
      line=${found#*:}
      return 0
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game quit while we waited for /$pattern/"
    sleep 0.1
  done
  fail "no line /$pattern/ within $STEP_TIMEOUT s"
}

shot() {
  [[ -z $shots ]] || import -window "$window" "$shots/$1.png"
}

# The window pixel of a canvas point.
to_window() {
  awk -v x="$1" -v y="$2" -v s="$scale" 'BEGIN { printf "%d %d\n", x * s, y * s }'
}

# Holds a control ($1 presses it, $2 lets go: xdotool commands) until the run has started
# after line $3 and the car has come 2 m, pausing after each 1.5 s to read the distance (a
# slow build steps the race slower than the clock). Leaves the run paused.
metres=0
drive() {
  local press=$1 release=$2 since=$3 began=$SECONDS
  # shellcheck disable=SC2086 # each names an xdotool command with its arguments
  xdotool $press
  await '^RACE started douro$' "$since"
  while true; do
    sleep 1.5
    # shellcheck disable=SC2086
    xdotool $release key Escape
    await '^RACE paused at [0-9]+ m$' "$line_no"
    metres=$(sed -E 's/^RACE paused at ([0-9]+) m$/\1/' <<<"$line")
    ((metres < 2)) || return 0
    ((SECONDS - began < STEP_TIMEOUT)) || fail "the car stood at $metres m on the gas"
    xdotool key Escape
    await '^RACE resumed$' "$line_no"
    # shellcheck disable=SC2086
    xdotool $press
  done
}

# ---- 1. Keys drive the car; 2. the pause key pauses and resumes ---------------------------
start_game keys
# A first second on the gas, for the picture of the car on its way.
xdotool keydown Right
await '^RACE started douro$'
sleep 1
shot driving
xdotool keyup Right
drive "keydown Right" "keyup Right" 0
echo "window_check: the keys drove the car $metres m"
sleep 0.5
shot paused
xdotool key Escape
await '^RACE resumed$' "$line_no"
echo "window_check: the pause key paused and resumed"

# ---- 3. A click held on the on-screen gas pedal drives ---------------------------------
xdotool key r
await '^RACE restart$' "$line_no"
restart_at=$line_no
read -r gx gy < <(awk -v w="$canvas_w" -v h="$canvas_h" -v dx="$GAS_FROM_RIGHT" \
                    -v dy="$GAS_FROM_BOTTOM" 'BEGIN { print w - dx, h - dy }')
read -r px py < <(to_window "$gx" "$gy")
drive "mousemove --window $window $px $py mousedown 1" "mouseup 1" "$restart_at"
echo "window_check: the gas pedal at ($px, $py) drove the car $metres m after the restart"
stop_game

# ---- 4. The results panel's retry restarts ----------------------------------------------
# A nearly dry tank ends the run a few metres out.
start_game results --fuel=0.03
xdotool keydown Right
await '^RACE results fuel, retry at [0-9]+,[0-9]+$'
xdotool keyup Right
results_at=$line_no
read -r rx ry < <(sed -E 's/.*retry at ([0-9]+),([0-9]+)$/\1 \2/' <<<"$line")
read -r px py < <(to_window "$rx" "$ry")
# The panel's column grows in; its buttons wait in place from the start.
sleep 1
shot results
xdotool mousemove --window "$window" "$px" "$py" click 1
await '^RACE restart$' "$results_at"
echo "window_check: the results panel's retry at ($px, $py) restarted the run"
stop_game

echo "window_check: the race in a real window passed"
