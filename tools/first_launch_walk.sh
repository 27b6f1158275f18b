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

walk=first_launch_walk
walk_usage="first_launch_walk.sh [--game BINARY] SHOTS_DIR"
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

# shellcheck source=tools/ui_walk.sh
source "$(dirname "$0")/ui_walk.sh"
read_walk_options "$@"
require_tools Xvfb xdotool import python3
ready_walk
open_xvfb_display
# A fresh data directory is a first launch.
start_game --service-url= --content-url=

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
pass_intro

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
step="the creator"
create_girl "$NAME"
step="the account offer after the creator"
await_controls '\|Play as a guest$' '^Save\|'
shot account_offer
scroll_into_view '\|Play as a guest( |$)'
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
