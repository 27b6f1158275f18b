#!/usr/bin/env bash
# Walks a new player's first launch with the mouse in a real X window, as a player would: the
# intro clicked away, the consent's Continue pressed without its terms box (refused), the box
# ticked and Continue again, the creator's gender step, a name typed, Save, the menu's Play, a
# race on a nearly dry tank to its results, the results' way to the garage and Back to the
# menu. It runs its own Xvfb (no window manager) and a game on a fresh data directory with
# --ui-log, whose lines say where each control lies; it clicks there, checks the files the game
# saved, and takes a picture of the window at each step.
#
#   tools/first_launch_walk.sh [--game BINARY] SHOTS_DIR
#
# Exits 0 when every step came, 1 when one did not (saying which, with what the game printed),
# 2 on a bad command line and 77 when Xvfb, xdotool or ImageMagick's import is missing.
set -euo pipefail

SKIP=77
here=$(cd "$(dirname "$0")/.." && pwd)
game="$here/build/tarvenza"
shots=""
while (($#)); do
  case $1 in
    --game) game=$2; shift 2 ;;
    -*) echo "first_launch_walk: unknown option $1" >&2; exit 2 ;;
    *) [[ -z $shots ]] || { echo "first_launch_walk: one folder only" >&2; exit 2; }
       shots=$1; shift ;;
  esac
done
[[ -n $shots ]] || { echo "usage: first_launch_walk.sh [--game BINARY] SHOTS_DIR" >&2; exit 2; }
for tool in Xvfb xdotool import python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "first_launch_walk: $tool is not installed (tools/setup.sh installs it); skipped"
    exit "$SKIP"
  fi
done
[[ -x $game ]] || { echo "first_launch_walk: no game binary at $game" >&2; exit 2; }
mkdir -p "$shots"
rm -f "$shots"/[0-9][0-9]-*.png

# Every step waits this long at most; the whole walk takes well under a minute.
STEP_TIMEOUT=15
# Whatever happens to this script, the game and the server end by themselves after this.
LIFETIME=90
# The race ends a few metres out on this share of the tank.
FUEL=0.03
# The name the walk gives its driver.
NAME=Rita

work=$(mktemp -d)
data="$work/data"
out="$work/game.out"
err="$work/game.err"
xvfb_pid=""
game_pid=""
step="starting"

finish() {
  if [[ -n $game_pid ]]; then
    kill "$game_pid" 2>/dev/null || true
    for ((n = 0; n < 50; n++)); do
      kill -0 "$game_pid" 2>/dev/null || break
      sleep 0.1
    done
    pkill -KILL -P "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "first_launch_walk: FAILED at \"$step\": $*"
  if [[ -s $out ]]; then
    echo "---- the game's standard output"
    cat "$out"
    echo "---- the game's standard error"
    cat "$err"
  fi
  exit 1
}

# Xvfb picks a free display itself and names it once it accepts connections.
exec 3>"$work/display"
timeout -k 5 "$LIFETIME" Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb named no display within $STEP_TIMEOUT s"
export DISPLAY=":$(head -n1 "$work/display")"

# A fresh data directory is a first launch; the interface speaks English for the texts below.
mkdir -m 700 "$data"
LC_ALL=en_US.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LP_NUM_THREADS=2 \
  timeout -k 5 "$LIFETIME" "$game" --data-dir="$data" --service-url= --content-url= --ui-log --fuel="$FUEL" >"$out" 2>"$err" &
game_pid=$!
window=$(timeout "$STEP_TIMEOUT" xdotool search --sync --onlyvisible --name '^Tarvenza$' \
           2>/dev/null | head -n1) || true
[[ -n $window ]] || fail "no window appeared within $STEP_TIMEOUT s"
# Without a window manager, keys reach the window only once it has the focus.
xdotool windowfocus --sync "$window"

# Where the game's output has been read up to: each wait looks only at what came after.
mark=0
# Waits for a line after the mark matching the extended regular expression $1; moves the mark
# past it.
await_line() {
  local pattern=$1 found n
  for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
    found=$(tail -n +"$((mark + 1))" "$out" | grep -n -m1 -E "$pattern" || true)
    if [[ -n $found ]]; then
      mark=$((mark + ${found%%:*}))
      return 0
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game quit while we waited for /$pattern/"
    sleep 0.1
  done
  fail "no line /$pattern/ within $STEP_TIMEOUT s"
}

# Waits for a settled listing of the controls (see --ui-log) after the mark in which a control
# matches $1 and, when $2 is given, none matches $2; moves the mark past it. Each control of
# it is kept in `controls`, one "NAME|TEXT X Y" line each (X Y its centre in window points).
controls=""
await_controls() {
  local want=$1 unwanted=${2:-} found n
  for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
    found=$(tail -n +"$((mark + 1))" "$out" | awk -v want="$want" -v unwanted="$unwanted" '
      /^UI buttons [0-9]+$/ { left = $3; start = NR; has = 0; bad = 0; list = ""; next }
      left > 0 && /^UI button / {
        left--
        text = $0; sub(/^UI button [-0-9]+ [-0-9]+ [-0-9]+ [-0-9]+ [^ ]+ ?/, "", text)
        list = list sprintf("%s|%s %d %d\n", $7, text, $3 + $5 / 2, $4 + $6 / 2)
        if ($7 "|" text ~ want) has = 1
        if (unwanted != "" && $7 "|" text ~ unwanted) bad = 1
        if (left == 0 && has && !bad) { printf "%d\n%s", NR, list; exit }
      }')
    if [[ -n $found ]]; then
      mark=$((mark + $(head -n1 <<<"$found")))
      controls=$(tail -n +2 <<<"$found")
      return 0
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game quit while we waited for a control /$want/"
    sleep 0.1
  done
  fail "no control /$want/${unwanted:+ without /$unwanted/} showed within $STEP_TIMEOUT s"
}

# Clicks the middle of the control of the last listing matching $1 ("NAME|TEXT").
click() {
  local at
  at=$(grep -m1 -E "$1" <<<"$controls" | awk '{ print $(NF - 1), $NF }') || true
  [[ -n $at ]] || fail "no control /$1/ to click among: $controls"
  # shellcheck disable=SC2086 # the two numbers of the point
  xdotool mousemove --window "$window" $at click 1
}

shots_taken=0
shot() {
  shots_taken=$((shots_taken + 1))
  import -window "$window" "$(printf '%s/%02d-%s.png' "$shots" "$shots_taken" "$1")"
}

# The value at a path of keys in one of the game's files, as JSON ("null" when missing): the
# profile's settings (TOML) or a JSON file.
saved() {
  python3 - "$data/$1" "${@:2}" <<'EOF'
import json, sys, tomllib
path = sys.argv[1]
with open(path, "rb") as f:
    value = tomllib.load(f).get("settings") if path.endswith(".cfg") else json.load(f)
for key in sys.argv[2:]:
    value = value.get(key) if isinstance(value, dict) else None
print(json.dumps(value))
EOF
}
expect_saved() {
  local want=$1 got
  got=$(saved "${@:2}")
  [[ $got == "$want" ]] || fail "${*:2} is saved as $got, not $want"
}

# ---- The intro, clicked away --------------------------------------------------------------
step="the intro"
await_controls '^Intro\|'
shot intro
# The first click ends the studio's splash, the next the opening. The clicks go to a corner,
# where the consent screen that follows has nothing to press.
for ((n = 0; n < STEP_TIMEOUT; n++)); do
  xdotool mousemove --window "$window" 12 708 click 1
  sleep 0.7
  grep -q -E '^UI button .* Continue$' <(tail -n +"$((mark + 1))" "$out") && break
done

# ---- The consent: refused without the terms, then accepted ----------------------------
step="the consent"
await_controls '\|Continue$' '^Intro\|'
shot consent
click '\|Continue '
sleep 0.25
shot consent_refused
sleep 1
[[ $(saved tarvenza.cfg consent terms) != true ]] || fail "Continue went on without the terms"
grep -q -E '^UI button .* Boy$' <(tail -n +"$((mark + 1))" "$out") &&
  fail "the creator opened without the terms"
click '\|I accept the Terms'
sleep 0.4
shot terms_ticked
click '\|Continue '
step="the creator's gender step"
await_controls '\|Girl$'
expect_saved true tarvenza.cfg consent terms
shot gender

# ---- The creator: a girl named, saved ----------------------------------------------------
click '\|Girl '
step="the creator"
await_controls '^NameField\|' '\|(Boy|Girl)$'
click '^NameField\|'
xdotool key --window "$window" --repeat 24 --delay 10 BackSpace
xdotool type --window "$window" --delay 40 "$NAME"
sleep 0.4
shot named
click '^Save\|'
step="the menu after the creator"
await_controls '\|Play$' '^(NameField|Save)\|'
expect_saved "\"$NAME\"" tarvenza.cfg player_name
expect_saved "\"$NAME\"" tarvenza.cfg character name
expect_saved true tarvenza.cfg onboarded
shot menu

# ---- Play: a race on a dry tank to its results -------------------------------------------
step="the race from the menu's Play"
runs_before=$(saved stats.json runs)
click '\|Play '
# The race has no controls for the keys until its results: its listing is empty.
await_line '^UI buttons 0$'
xdotool keydown --window "$window" Right
await_line '^RACE started [a-z0-9_]+$'
track=$(sed -n "${mark}p" "$out" | sed -E 's/^RACE started //')
expect_saved "\"$track\"" tarvenza.cfg last_track
sleep 0.5
shot race
step="the race's results"
await_line '^RACE results fuel'
xdotool keyup --window "$window" Right
await_controls '\|Garage$'
expect_saved "$((runs_before + 1))" stats.json runs
shot results

# ---- The results' Garage, then Back to the menu -------------------------------------------
step="the garage from the results"
click '\|Garage '
await_controls '^Back\|' '\|(Retry|Garage)$'
shot garage
click '^Back\|'
step="the menu from the garage"
await_controls '\|Play$' '^Back\|'
shot menu_again

# The screens' own steps (the garage's first purchase, the tracks, the daily map, the profile,
# the settings' language) join the walk here as each screen is finished.

echo "first_launch_walk: the first launch walked by mouse passed ($shots_taken pictures in $shots)"
