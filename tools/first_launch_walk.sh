#!/usr/bin/env bash
# Walks a new player's first launch with the mouse in a real X window, as a player would: the
# intro clicked away, the consent's Continue pressed without its terms box (refused), the box
# ticked and Continue again, the creator's gender step, a name typed, Save, the menu's Play, a
# race on a nearly dry tank to its results, the results' way to the garage; there the engine's
# next level bought with the welcome coins, a paint beyond what is left (refused), the garage's
# Play for a second race and the results' Menu; the tracks (a Play on the open cards only),
# the daily challenge's race and its saved best, the profile, and the settings: French, the
# music a step down, and the menu in French. It runs its own Xvfb (no window manager) and a
# game on a fresh data directory with --ui-log, whose lines say where each control lies; it
# clicks there, checks the files the game saved, and takes a picture of the window at each
# step.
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

# Every step waits this long at most; the whole walk takes about a minute.
STEP_TIMEOUT=15
# Whatever happens to this script, the game and the server end by themselves after this.
LIFETIME=90
# The race ends a few metres out on this share of the tank.
FUEL=0.03
# The name the walk gives its driver.
NAME=Rita
# The window shows the canvas's base size (1280x720) at three quarters: the screens lay out as
# in a 720p window, with about half the pixels to draw each frame.
WINDOW=960x540
CANVAS_SCALE=0.75
# The settings' volume sliders move in twentieths; their knob is this wide on the canvas.
VOLUME_STEP=0.05
SLIDER_KNOB=34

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

# shellcheck source=tools/xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
open_xvfb_display

# A fresh data directory is a first launch; the interface speaks English for the texts below.
mkdir -m 700 "$data"
LC_ALL=en_US.UTF-8 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LP_NUM_THREADS=2 \
  timeout -k 5 "$LIFETIME" "$game" --data-dir="$data" --service-url= --content-url= --ui-log \
    --size="$WINDOW" --fuel="$FUEL" >"$out" 2>"$err" &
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
  track=$(sed -n "${mark}p" "$out" | sed -E 's/^RACE started //')
  sleep 0.5
  shot "$2"
  await_line '^RACE results fuel'
  xdotool keyup --window "$window" Right
  await_controls '\|Garage$'
  expect_saved "$((runs_before + 1))" stats.json runs
  shot "$2_results"
}

# How many career tracks the saved stars open: those whose unlock_stars the total reaches. A
# fresh data directory has only the core pack, whose other maps the tracks screen does not list.
open_tracks() {
  python3 - "$here/content/core" "$data/career2d.json" <<'EOF'
import json, os, sys
core, career_file = sys.argv[1:]
career = json.load(open(career_file)) if os.path.exists(career_file) else {}
pack = json.load(open(os.path.join(core, "pack.json")))
maps = [json.load(open(os.path.join(core, m["file"]))) for m in pack["maps"]]
def stars(m):
    entry = career.get(m["id"], {})
    if m.get("endless"):
        return sum(entry.get("best_dist", 0) >= d for d in m.get("stars", [])[:3])
    return sum(bool(s) for s in entry.get("stars", [])[:3])
held = sum(stars(m) for m in maps)
print(sum(1 for m in maps if m.get("endless") and m.get("unlock_stars", 0) <= held))
EOF
}

# The English text of a translation key.
english_text() {
  python3 - "$here/locale/en.txt" "$1" <<'EOF'
import sys
for line in open(sys.argv[1], encoding="utf-8"):
    key, sep, text = line.partition("=")
    if sep and key.strip() == sys.argv[2]:
        print(text.strip())
EOF
}

# Prints the texts of the last listing that English words otherwise than French (a text with
# a value in it known by what comes before the value); true when there is one.
english_left() {
  python3 - "$here/locale" "$controls" <<'EOF'
import re, sys
def table(language):
    texts = {}
    for line in open(f"{sys.argv[1]}/{language}.txt", encoding="utf-8"):
        line = line.strip()
        key, sep, text = line.partition("=")
        if sep and not line.startswith("#"):
            texts[key.strip()] = text.strip()
    return texts
english, french = table("en"), table("fr")
french_texts = set(french.values())
whole, leads = set(), []
for key, text in english.items():
    if french.get(key) == text or text in french_texts:
        continue
    value = text.find("%")
    if value < 0:
        whole.add(text)
    elif value >= 4:
        leads.append(text[:value])
left = []
for line in sys.argv[2].splitlines():
    m = re.match(r"^[^|]*\|(.*?)(?: -?\d+){6}$", line)
    if m and (m.group(1) in whole or any(m.group(1).startswith(l) for l in leads)):
        left.append(m.group(1))
print(", ".join(left))
sys.exit(0 if left else 1)
EOF
}

# Presses the slider matching $1 where its knob stands for the share $2 of its range.
slide() {
  local at
  at=$(grep -m1 -E "$1" <<<"$controls" |
       awk -v share="$2" -v knob="$SLIDER_KNOB" -v scale="$CANVAS_SCALE" '{
         left = $(NF - 5); w = $(NF - 3); y = $NF; knob *= scale
         printf "%d %d", left + knob / 2 + share * (w - knob) + 0.5, y }') || true
  [[ -n $at ]] || fail "no slider /$1/ among: $controls"
  # shellcheck disable=SC2086 # the two numbers of the point
  xdotool mousemove --window "$window" $at click 1
}

# ---- The intro, clicked away --------------------------------------------------------------
step="the intro"
await_controls '^Intro\|'
shot intro
# The first click ends the studio's splash, the next the opening. The clicks go to a corner,
# where the consent screen that follows has nothing to press.
for ((n = 0; n < STEP_TIMEOUT; n++)); do
  xdotool mousemove --window "$window" 12 "$((${WINDOW#*x} - 12))" click 1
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
step="the account offer after the creator"
await_controls '\|Play as a guest$' '^Save\|'
shot account_offer
click '\|Play as a guest '
step="the menu after the account offer"
await_controls '\|Play$' '^(NameField|Save)\|'
expect_saved "\"$NAME\"" tarvenza.cfg player_name
expect_saved "\"$NAME\"" tarvenza.cfg character name
expect_saved true tarvenza.cfg onboarded
shot menu

# ---- Play: a race on a dry tank to its results -------------------------------------------
step="the race from the menu's Play"
race_to_results '\|Play ' race
expect_saved "\"$track\"" tarvenza.cfg last_track

# ---- The results' Garage: the engine's next level, and a paint the rest does not cover ----
step="the garage from the results"
click '\|Garage '
await_controls '^Buy\|' '\|(Retry|Garage)$'
shot garage
car=$(saved tarvenza.cfg car | tr -d '"')
coins=$(saved tarvenza.cfg coins)
# The engine's row comes first; its button reads the price of the next level.
price=$(grep -m1 '^Buy|' <<<"$controls" | sed -E 's/^Buy\|([0-9]+) .*/\1/')
[[ $price =~ ^[0-9]+$ ]] || fail "the engine's price reads \"$price\""
((price <= coins)) || fail "the welcome $coins coins do not cover the engine's $price"
step="the engine's next level"
click '^Buy\|'
await_saved "$((coins - price))" tarvenza.cfg coins
expect_saved 2 tarvenza.cfg upgrades "$car" engine
shot engine_bought
step="the paint tab"
click '\|Paint '
await_controls '^-\|400$'
shot paint_tab
# What the engine left is short of the first paint for sale: refused, nothing spent.
step="a paint beyond the balance"
click '^-\|400 '
sleep 0.3
shot paint_refused
expect_saved "$((coins - price))" tarvenza.cfg coins
[[ $(saved tarvenza.cfg paint "$car") =~ ^(null|0)$ ]] || fail "the paint changed without coins"
[[ $(saved tarvenza.cfg owned_paints "$car") == null ]] || fail "a paint was owned without coins"

# ---- The garage's Play: a second race, then the results' Menu ----------------------------
step="the race from the garage's Play"
race_to_results '^Action\|Play ' second_race
expect_saved "\"$track\"" tarvenza.cfg last_track
step="the menu from the results"
click '\|Menu '
await_controls '\|Play$' '\|(Retry|Menu)$'
shot menu_again

# ---- The tracks: a Play on every card the stars open, none on the locked ones ------------
step="the tracks screen"
click '\|Tracks '
await_controls '^Back\|' '\|Tracks$'
shot tracks
playable=$(grep -c '^-|Play ' <<<"$controls" || true)
open=$(open_tracks)
[[ $playable == "$open" ]] || fail "$playable cards can be played, not the $open the stars open"
click '^Back\|'
await_controls '\|Tracks$' '^Back\|'

# ---- The daily challenge: its Play races today's map; the day's best is saved ------------
step="the daily screen"
click '\|Daily challenge '
await_controls '^Back\|' '\|Daily challenge$'
shot daily
today=$(date -u +%F)
step="the daily race"
race_to_results '\|Play ' daily_race
[[ $track == "daily_${today//-/}" ]] || fail "the daily Play raced $track"
click '\|Menu '
await_controls '\|Play$' '\|(Retry|Menu)$'
[[ $(saved daily.json "$today" dist) =~ ^[0-9.]+$ && $(saved daily.json "$today" dist) != 0.0 ]] ||
  fail "no best of $today was saved: $(saved daily.json "$today")"

# ---- The profile, over the three runs ----------------------------------------------------
step="the profile"
click '^PlayerPill\|'
await_controls '^Back\|' '^PlayerPill\|'
expect_saved 3 stats.json runs
shot profile
click '^Back\|'
await_controls '^PlayerPill\|' '^Back\|'

# ---- The settings: French at once, the music a step down, the menu French too ------------
step="the settings"
click '^Settings\|'
await_controls '^Language_fr\|'
shot settings
english_left >/dev/null || fail "the settings showed no English to begin with"
step="the settings in French"
click '^Language_fr\|'
await_controls '^Language_fr\|' "\\|$(english_text LEGAL_TERMS)\$"
expect_saved '"fr"' tarvenza.cfg locale
left=$(english_left) && fail "English left in French: $left"
shot settings_french
step="the music slider"
quieter=$(python3 -c "print(round($(saved tarvenza.cfg music) - $VOLUME_STEP, 2))")
slide '^Music\|' "$quieter"
await_saved "$quieter" tarvenza.cfg music
shot music_down
step="the menu in French"
click '^Back\|'
await_controls '^Settings\|' '^Back\|'
left=$(english_left) && fail "English left on the menu in French: $left"
shot menu_french

echo "first_launch_walk: the first launch walked by mouse passed ($shots_taken pictures in $shots)"
