# shellcheck shell=bash disable=SC2034,SC2153,SC2154 # the walk sets and reads its own settings
# Sourced by the walks that play the game by mouse in a real X window: the command line, the
# private Xvfb, the game started on a fresh data directory with --ui-log (whose lines say where
# each control lies), the waits for its lines and controls, the clicks, the pictures, the
# saved files, and the clean-up of whatever the walk started.
#
# The walk sets before sourcing: `walk` (its name in messages), `STEP_TIMEOUT` (seconds a step
# may take), `LIFETIME` (seconds after which everything it started ends by itself), `WINDOW`
# (WxH) and `FUEL` (the share of the tank its races start on). It may define `walk_cleanup`
# (run first on exit) and `walk_report` (run on a failure, after the game's output).

SKIP=77
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game="$here/build/tarvenza"
shots=""
work=$(mktemp -d)
data="$work/data"
out="$work/game.out"
err="$work/game.err"
xvfb_pid=""
game_pid=""
window=""
step="starting"

# Reads the command line: `--game BINARY`, `--NAME VALUE` for each NAME the walk lists in
# `walk_options` (setting the variable NAME), and the pictures' folder, which it empties of
# earlier pictures. `walk_usage` is the line a wrong command line prints.
walk_options=()
read_walk_options() {
  local name
  while (($#)); do
    case $1 in
      --game) game=$2; shift 2 ;;
      --*) name=${1#--}
           [[ " ${walk_options[*]} " == *" $name "* ]] ||
             { echo "$walk: unknown option $1" >&2; exit 2; }
           printf -v "$name" '%s' "$2"; shift 2 ;;
      *) [[ -z $shots ]] || { echo "$walk: one folder only" >&2; exit 2; }
         shots=$1; shift ;;
    esac
  done
  [[ -n $shots ]] || { echo "usage: $walk_usage" >&2; exit 2; }
}

# Checks the game binary and readies the pictures' folder.
ready_walk() {
  [[ -x $game ]] || { echo "$walk: no game binary at $game" >&2; exit 2; }
  mkdir -p "$shots"
  rm -f "$shots"/[0-9][0-9]-*.png
}

# Skips the walk (77) when one of these programs is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$walk: $tool is not installed (tools/setup.sh installs it); skipped"
      exit "$SKIP"
    fi
  done
}

# Ends a process the walk started (it runs under `timeout`, which hands it the signal), and
# kills it with its children when it will not quit.
stop_process() {
  local pid=$1 n
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || true
  for ((n = 0; n < 50; n++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  pkill -KILL -P "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

finish() {
  stop_process "$game_pid"
  if declare -F walk_cleanup >/dev/null; then walk_cleanup; fi
  stop_process "$xvfb_pid"
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "$walk: FAILED at \"$step\": $*"
  # What the window showed then, beside the step's pictures.
  [[ -z $window ]] || shot failed 2>/dev/null || true
  if [[ -s $out ]]; then
    echo "---- the game's standard output"
    cat "$out"
    echo "---- the game's standard error"
    cat "$err"
  fi
  if declare -F walk_report >/dev/null; then walk_report; fi
  exit 1
}

# shellcheck source=tools/xvfb_display.sh
source "$here/tools/xvfb_display.sh"

# Starts the game on the fresh data directory with these options besides the walk's own, and
# waits for its window, which it gives the focus: without a window manager, keys reach the
# window only then. The interface speaks English for the texts the walks look for.
start_game() {
  mkdir -m 700 "$data"
  LC_ALL=en_US.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    LP_NUM_THREADS=2 timeout -k 5 "$LIFETIME" "$game" --data-dir="$data" --ui-log \
      --size="$WINDOW" --fuel="$FUEL" "$@" >"$out" 2>"$err" &
  game_pid=$!
  window=$(timeout "$STEP_TIMEOUT" xdotool search --sync --onlyvisible --name '^Tarvenza$' \
             2>/dev/null | head -n1) || true
  [[ -n $window ]] || fail "no window appeared within $STEP_TIMEOUT s"
  xdotool windowfocus --sync "$window"
}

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

# The line the last await_line found.
line_at_mark() { sed -n "${mark}p" "$out"; }

# Waits for a settled listing of the controls (see --ui-log) after the mark in which a control
# matches $1 and, when $2 is given, none matches $2; moves the mark past it. Each control of
# it is kept in `controls`, one "NAME|TEXT LEFT TOP W H X Y" line each (X Y its centre, all in
# window points).
controls=""
await_controls() {
  local want=$1 unwanted=${2:-} found n
  for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
    found=$(tail -n +"$((mark + 1))" "$out" | awk -v want="$want" -v unwanted="$unwanted" '
      /^UI buttons [0-9]+$/ { left = $3; start = NR; has = 0; bad = 0; list = ""; next }
      left > 0 && /^UI button / {
        left--
        text = $0; sub(/^UI button [-0-9]+ [-0-9]+ [-0-9]+ [-0-9]+ [^ ]+ ?/, "", text)
        list = list sprintf("%s|%s %d %d %d %d %d %d\n", $7, text, $3, $4, $5, $6,
                            $3 + $5 / 2, $4 + $6 / 2)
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

# Whether the centre of the control of the last listing matching $1 lies in the window.
in_view() {
  grep -m1 -E "$1" <<<"$controls" |
    awk -v size="$WINDOW" '{ split(size, s, "x"); ok = $(NF - 1) > 0 && $(NF - 1) < s[1] &&
                             $NF > 0 && $NF < s[2] } END { exit !ok }'
}
# Turns the mouse wheel over the middle of the window until the control matching $1 is in
# view, each turn waiting for the controls to settle where it left them.
scroll_into_view() {
  local turns
  for ((turns = 0; turns < 8; turns++)); do
    in_view "$1" && return 0
    xdotool mousemove --window "$window" "$((${WINDOW%x*} / 2))" "$((${WINDOW#*x} / 2))" \
      click --repeat 3 --delay 50 5
    await_controls "$1"
  done
  in_view "$1" || fail "no control /$1/ came into view: $controls"
}

# Clicks the text field matching $1, empties it (of up to 24 characters) and types $2.
type_into() {
  click "$1"
  xdotool key --window "$window" --repeat 24 --delay 10 BackSpace
  xdotool type --window "$window" --delay 40 "$2"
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

# Waits until the saved value (as `saved` reads it) is $1.
await_saved() {
  local want=$1 n
  for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
    [[ $(saved "${@:2}") == "$want" ]] && return 0
    sleep 0.1
  done
  fail "${*:2} is saved as $(saved "${@:2}"), not $want, after $STEP_TIMEOUT s"
}

# Waits for the intro and clicks it away: the first click ends the studio's splash, the next
# the opening. The clicks go to a corner, where the consent screen that follows has nothing to
# press.
pass_intro() {
  local n
  await_controls '^Intro\|'
  shot intro
  for ((n = 0; n < STEP_TIMEOUT; n++)); do
    xdotool mousemove --window "$window" 12 "$((${WINDOW#*x} - 12))" click 1
    sleep 0.7
    grep -q -E '^UI button .* Continue$' <(tail -n +"$((mark + 1))" "$out") && break
  done
}

# On the creator's gender step: a girl, named $1, saved.
create_girl() {
  click '\|Girl '
  await_controls '^NameField\|' '\|(Boy|Girl)$'
  type_into '^NameField\|' "$1"
  sleep 0.4
  shot named
  click '^Save\|'
}

# Presses the control matching $1 that starts a race, holds the gas until the dry tank ends
# it, and waits for the results, the run counted; `track` is the map it raced. $2 names the
# pictures.
race_to_results() {
  local runs_before
  runs_before=$(saved stats.json runs)
  click "$1"
  # The race has no controls for the keys until its results: its listing is empty.
  await_line '^UI buttons 0$'
  xdotool keydown --window "$window" Right
  await_line '^RACE started [a-z0-9_]+$'
  track=$(line_at_mark | sed -E 's/^RACE started //')
  sleep 0.5
  shot "$2"
  await_line '^RACE results fuel'
  xdotool keyup --window "$window" Right
  await_controls '\|Garage$'
  expect_saved "$((runs_before + 1))" stats.json runs
  shot "$2_results"
}
