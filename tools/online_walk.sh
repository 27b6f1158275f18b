#!/usr/bin/env bash
# Walks a new player's first launch online with the mouse in a real X window, against the
# game's own service started on the loopback with TLS: the intro, the consent and the creator;
# at the account offer a sign-up (the accept box unticked first: refused, nothing sent), the
# saved session checked with the service; a career race to its results, whose places are the
# service's beside a rival made beforehand through its HTTP API; the leaderboards per track by
# country, world and friends; the tracks screen's pack card downloaded through a slow relay
# (a picture mid-way, then the map's card installed); and the update banner of a newer release
# on the menu. It runs its own Xvfb (no window manager), service, relay and a game on a fresh
# data directory with --ui-log, whose lines say where each control lies; it clicks there,
# checks the files the game saved and what the service holds, and takes a picture of the
# window at each step.
#
#   tools/online_walk.sh [--game BINARY] [--server BINARY] SHOTS_DIR
#
# Exits 0 when every step came, 1 when one did not (saying which, with what the game and the
# service printed), 2 on a bad command line and 77 when Xvfb, xdotool, ImageMagick's import,
# curl or the service's binary is missing.
set -euo pipefail

walk=online_walk
walk_usage="online_walk.sh [--game BINARY] [--server BINARY] SHOTS_DIR"
# Every step waits this long at most; the whole walk takes about a minute and a half.
STEP_TIMEOUT=25
# Whatever happens to this script, the game, the service and the relay end by themselves
# after this.
LIFETIME=140
# The race ends a few metres out on this share of the tank.
FUEL=0.03
# The window shows the canvas's base size (1280x720) at three quarters.
WINDOW=960x540
# The driver's name in the creator, and the account the walk makes at the offer.
NAME=Rita
NICK=Rita_Walks
EMAIL=rita@walk.example
PASSWORD="drive far 2026"
# The rival the service knows before the game starts, with a best far beyond the walk's race.
RIVAL_NICK=Tomas
RIVAL_EMAIL=tomas@walk.example
RIVAL_COUNTRY=PT
RIVAL_DIST=4321
# The pack the tracks screen offers, and the pace of its download (bytes a second): its card
# shows the download going for a few seconds.
PACK_ID=ribeira
PACK_RATE=12000
# The release the service announces, newer than the game's.
RELEASE_CODE=99
RELEASE_NAME=9.9.0

# shellcheck source=tools/ui_walk.sh
source "$(dirname "$0")/ui_walk.sh"
server="$here/build/tarvenza-server"
walk_options=(server)
read_walk_options "$@"
require_tools Xvfb xdotool xwininfo import python3 curl chromium
if [[ ! -x $server ]]; then
  echo "$walk: no service binary at $server (the tarvenza-server target builds it); skipped"
  exit "$SKIP"
fi
ready_walk

service="$work/service"
service_out="$work/service.out"
service_pid=""
relay_pid=""
walk_cleanup() {
  stop_process "$relay_pid"
  stop_process "$service_pid"
}
walk_report() {
  echo "---- the service's output"
  cat "$service_out" 2>/dev/null || true
}

# ---- The service: TLS on a free loopback port, a pack behind a slow relay, a release ---------
step="the service"
mkdir -m 700 "$service"
timeout -k 5 "$LIFETIME" "$server" --data-dir="$service" --port=0 >"$service_out" 2>&1 &
service_pid=$!
for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
  port=$(sed -n -E 's|^SERVER listening on https://127\.0\.0\.1:([0-9]+)$|\1|p' "$service_out")
  [[ -n $port ]] && break
  kill -0 "$service_pid" 2>/dev/null || fail "the service quit at its start"
  sleep 0.1
done
[[ -n $port ]] || fail "the service named no port within $STEP_TIMEOUT s"
base="https://127.0.0.1:$port"
authority="$service/tls/ca.pem"

# Calls the service's API at $1 with the JSON body on standard input (where a token stays out
# of the process list) and keeps its reply in `reply`; fails on any status but 200.
reply=""
api() {
  reply=$(curl -sS --fail-with-body --max-time 10 --cacert "$authority" \
            -H 'Content-Type: application/json' --data-binary @- "$base/api/v1/$1" 2>&1) ||
    fail "POST /api/v1/$1 answered: $reply"
}
# Keeps in `named` how many players the service finds by the name $1, searching as the rival.
named=0
find_players() {
  api friends/search <<<"{\"token\": \"$rival_token\", \"q\": \"$1\"}"
  named=$(python3 -c 'import json, sys
print(sum(r["name"] == sys.argv[1] for r in json.load(sys.stdin)["results"]))' "$1" <<<"$reply")
}
# The field $1 of the JSON object on standard input, as text.
field() { python3 -c 'import json, sys; print(json.load(sys.stdin)[sys.argv[1]])' "$1"; }

# The first career track, where the menu's Play goes on a first launch (the endless map of
# the core pack that comes first), and its English name.
first_track=$(python3 - "$here/content/core" <<'EOF'
import json, os, sys
core = sys.argv[1]
pack = json.load(open(os.path.join(core, "pack.json")))
maps = [json.load(open(os.path.join(core, m["file"]))) for m in pack["maps"]]
first = min((m.get("order", 100), m["id"]) for m in maps if m.get("endless"))[1]
print(first, next(m for m in pack["maps"] if m["id"] == first)["name"]["en"])
EOF
)
first_track_name=${first_track#* }
first_track=${first_track%% *}

# A map pack of its own: a track on the hills with its own sky, hills and far line, as the
# pack tool makes it.
pack_source="$work/pack/$PACK_ID"
mkdir -p "$pack_source/maps" "$pack_source/art"
cp "$here/assets/paint/campo_sky.jpg" "$pack_source/art/sky.jpg"
cp "$here/assets/paint/campo_mid.webp" "$pack_source/art/mid.webp"
cp "$here/assets/paint/campo_far.webp" "$pack_source/art/far.webp"
python3 - "$here/content/core/maps/douro.json" "$pack_source" "$PACK_ID" <<'EOF'
import json, os, sys
template, folder, pack_id = sys.argv[1:]
name = {"en": "Ribeira Run", "pt": "Corrida da Ribeira", "fr": "Course de la Ribeira"}
track = json.load(open(template))
art = f"content/{pack_id}/art"
track.update(id=pack_id, name=name, theme="campo", order=20, unlock_stars=0, seed=4242)
track["art"].update(sky=f"{art}/sky.jpg", mid=f"{art}/mid.webp", far=f"{art}/far.webp")
json.dump(track, open(os.path.join(folder, "maps", f"{pack_id}.json"), "w"), indent=1)
pack = {"schema": 2, "id": pack_id, "version": 1, "type": "map", "name": name,
        "maps": [{"id": pack_id, "file": f"maps/{pack_id}.json", "name": name}]}
json.dump(pack, open(os.path.join(folder, "pack.json"), "w"), indent=1)
EOF
relay_port_file="$work/relay.port"
timeout -k 5 "$LIFETIME" python3 "$here/tools/slow_relay.py" "$port" "$PACK_RATE" "$LIFETIME" \
  >"$relay_port_file" &
relay_pid=$!
for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
  [[ -s $relay_port_file ]] && break
  sleep 0.1
done
relay_port=$(head -n1 "$relay_port_file")
[[ $relay_port =~ ^[0-9]+$ ]] || fail "the relay named no port"
mkdir -p "$service/content" "$service/releases"
pack_entry=$(python3 "$here/tools/pack_tool/pack_tool.py" "$pack_source" "$service/content" \
               --url="https://127.0.0.1:$relay_port/content") || fail "the pack tool failed"
pack_file="$PACK_ID-1.pck"
pack_size=$(field size <<<"$pack_entry")
# The manifest names the pack for its card, in the languages of the pack's own record.
python3 - "$pack_source/pack.json" "$service/content/manifest.json" "$pack_entry" <<'EOF'
import json, sys
record_file, manifest_file, entry = sys.argv[1:]
entry = json.loads(entry)
entry["name"] = json.load(open(record_file))["name"]
json.dump({"packs": [entry]}, open(manifest_file, "w"), indent=1)
EOF
printf '{"version_code": %d, "version_name": "%s", "url": "%s/download"}\n' \
  "$RELEASE_CODE" "$RELEASE_NAME" "$base" >"$service/releases/version.json"

# ---- The rival: an account, a best on the first track, a friend code -----------------------
step="the rival's account"
api account/signup <<<"{\"name\": \"$RIVAL_NICK\", \"email\": \"$RIVAL_EMAIL\",
  \"password\": \"$PASSWORD\", \"accept_terms\": true, \"country\": \"$RIVAL_COUNTRY\"}"
rival_token=$(field token <<<"$reply")
api score <<<"{\"token\": \"$rival_token\", \"map\": \"$first_track\", \"dist\": $RIVAL_DIST}"
api friends/list <<<"{\"token\": \"$rival_token\"}"
rival_code=$(field code <<<"$reply")
[[ $rival_code =~ ^[A-Z0-9]{8}$ ]] || fail "the rival's friend code reads \"$rival_code\""

# Waits for a line matching $2 after line $1 of the game's output, which may lie before the
# mark (a reply that came before the controls it waited beside settled), and keeps it in
# `found_line`; the mark moves past it when it lies beyond.
found_line=""
await_line_since() {
  local held=$mark
  mark=$1
  await_line "$2"
  found_line=$(line_at_mark)
  ((mark > held)) || mark=$held
}

# The shop takes payments through the service's checkout page, at the address it is reached,
# and sells the catalogue's paid hats under their product codes.
python3 - "$here/content/core/character.json" "$base" >"$service/service.json" <<'EOF'
import json, sys
catalogue, base = sys.argv[1:]
hats = json.load(open(catalogue))["hat"]
products = {h["price"]["paid"]: [f"hat:{h['id']}"] for h in hats if "paid" in h.get("price", {})}
print(json.dumps({"shop": {"payments": True}, "public_url": base, "products": products}))
EOF

# ---- The game, pointed at the service ---------------------------------------------------------
# The system's browser opener is a stand-in that writes down each address the game opens.
opened="$work/opened"
: >"$opened"
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
open_xvfb_display
start_game --service-url="$base" --ca-file="$authority" \
  --content-url="$base/content/manifest.json"

# ---- The first run: the intro, the consent, the creator ----------------------------------------
step="the intro"
pass_intro
step="the consent"
await_controls '\|Continue$' '^Intro\|'
click '\|I accept the Terms'
sleep 0.4
click '\|Continue '
step="the creator's gender step"
await_controls '\|Girl$'
step="the creator"
create_girl "$NAME"

# ---- The account offer: a sign-up, refused without the accept box, then made --------------
step="the account offer after the creator"
await_controls '\|Play as a guest$' '^Save\|'
shot account_offer
type_into '^name\|' "$NICK"
type_into '^email\|' "$EMAIL"
type_into '^password\|' "$PASSWORD"
sleep 0.3
shot account_typed
# The consent just given ticks the box from the start: unticked, the form sends nothing.
step="the sign-up without the accept box"
click '^accept\|'
sleep 0.3
click '^go\|'
sleep 1
shot account_refused
find_players "$NICK"
((named == 0)) || fail "the sign-up was sent without the accept box"
step="the sign-up"
click '^accept\|'
sleep 0.3
click '^go\|'
await_line '^ACCOUNT signup request$'
await_line '^ACCOUNT signup -> '
[[ $(line_at_mark) =~ ^ACCOUNT\ signup\ -\>\ 200 ]] || fail "the sign-up answered: $(line_at_mark)"
sleep 0.3
shot account_created
step="the menu after the sign-up"
await_controls '\|Leaderboards$' '^(go|accept)\|'
expect_saved "\"$NICK\"" tarvenza.cfg player_name
[[ $(saved tarvenza.cfg token) =~ ^\"[0-9a-f]{64}\"$ ]] || fail "the profile holds no session"
country=$(saved tarvenza.cfg country | tr -d '"')
# The service knows the player by the saved session (which stays out of every line printed).
api account/update < <(python3 - "$data/tarvenza.cfg" <<'EOF'
import json, sys, tomllib
print(json.dumps({"token": tomllib.load(open(sys.argv[1], "rb"))["settings"]["token"]}))
EOF
)
[[ $(field name <<<"$reply") == "$NICK" && $(field country <<<"$reply") == "$country" ]] ||
  fail "the service knows the saved session as $reply"
find_players "$NICK"
((named == 1)) || fail "the service finds $named players named $NICK"

# ---- The update banner of the newer release --------------------------------------------------
step="the update banner"
grep -q -E '^-\|Download ' <<<"$controls" || fail "no update banner on the menu: $controls"
shot update_banner

# ---- A career race to its results, placed behind the rival -----------------------------------
step="the race from the menu's Play"
race_from=$mark
race_to_results '\|Play ' race
[[ $track == "$first_track" ]] || fail "the menu's Play raced $track, not $first_track"
# The service may place the run before or after the results come up.
await_line_since "$race_from" '^RACE ranks '
ranks=$(sed -E 's/^RACE ranks //' <<<"$found_line")
want_country=1
[[ $country != "$RIVAL_COUNTRY" ]] || want_country=2
[[ $(field world_rank <<<"$ranks") == 2 && $(field country_rank <<<"$ranks") == "$want_country" ]] ||
  fail "the results place the run $ranks, not world 2 and country $want_country"
sleep 0.5
shot race_ranked
click '\|Menu '
await_controls '\|Leaderboards$' '\|(Retry|Menu)$'

# ---- The leaderboards of the track: by country, by world, among friends --------------------
step="the leaderboards"
click '\|Leaderboards '
await_controls '\|Per track$'
sleep 0.5
shot ranking
step="the track's national board"
asked=$mark
click '\|Per track '
await_controls "\\|$first_track_name\$"
await_line_since "$asked" "^NET GET /api/v1/leaderboard/$first_track 200\$"
sleep 0.5
shot ranking_track_national
# The other scopes' boards have the same controls: the listing does not change.
step="the track's world board"
click '\|World '
await_line "^NET GET /api/v1/leaderboard/$first_track 200\$"
sleep 0.5
shot ranking_track_world
step="the track's board among friends"
click '\|Friends '
await_line '^NET POST /api/v1/friends/leaderboard 200$'
sleep 0.5
shot ranking_track_friends

# ---- A friend: the rival's code typed on the friends screen, the request accepted there -----
step="the friends screen"
await_controls '\|Manage friends$'
asked=$mark
click '\|Manage friends '
await_controls '^CodeField\|'
await_line_since "$asked" '^NET POST /api/v1/friends/list 200$'
sleep 0.5
shot friends
step="the rival's code"
type_into '^CodeField\|' "$rival_code"
sleep 0.3
# The code's own Add: no search has been made, so no player found offers another.
click '\|Add '
await_line '^NET POST /api/v1/friends/request 200$'
await_line '^NET POST /api/v1/friends/list 200$'
sleep 0.5
shot friend_requested
# The rival, on its own device, finds the request and accepts it.
step="the rival accepting"
api friends/list <<<"{\"token\": \"$rival_token\"}"
player_pid=$(python3 -c 'import json, sys
print(next(p["pid"] for p in json.load(sys.stdin)["incoming"] if p["name"] == sys.argv[1]))' \
               "$NICK" <<<"$reply") || fail "the rival got no request from $NICK: $reply"
api friends/respond <<<"{\"token\": \"$rival_token\", \"pid\": \"$player_pid\", \"accept\": true}"
api friends/list <<<"{\"token\": \"$rival_token\"}"
python3 -c 'import json, sys
sys.exit(not any(p["name"] == sys.argv[1] for p in json.load(sys.stdin)["friends"]))' \
  "$NICK" <<<"$reply" || fail "the rival and $NICK are not friends: $reply"
# Back on the boards the two share the friends board.
step="the friends board with the rival"
asked=$mark
click '^Back\|'
await_controls '\|Manage friends$' '^CodeField\|'
await_line_since "$asked" '^NET POST /api/v1/friends/leaderboard 200$'
sleep 0.5
shot ranking_friends_with_rival
click '^Back\|'
await_controls '\|Tracks$' '^Back\|'

# ---- The tracks: the pack's card downloaded, its map's card installed ----------------------
step="the tracks screen"
click '\|Tracks '
await_controls '^Button\|Download( |$)' '\|Tracks$'
shot tracks_pack
cards_before=$(grep -c '^-|Play ' <<<"$controls" || true)
step="the pack's download"
# The pack's card comes after the tracks' cards, beyond the window's edge.
scroll_into_view '^Button\|Download( |$)'
shot tracks_pack_card
click '^Button\|Download( |$)'
# The download grows the pack's part file as its bytes come.
part="$data/packs/$pack_file.part"
for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
  got=$(stat -c %s "$part" 2>/dev/null || echo 0)
  ((got > pack_size / 4)) && break
  sleep 0.1
done
((got > pack_size / 4 && got < pack_size)) || fail "no download under way: $got of $pack_size B"
shot pack_downloading
step="the pack's installation"
await_line "^CONTENT instalado $PACK_ID v1 "
await_controls '^Back\|' '^Button\|'
[[ -f $data/packs/$pack_file ]] || fail "no $pack_file among the installed packs"
[[ $(sha256sum <"$data/packs/$pack_file") == "$(sha256sum <"$service/content/$pack_file")" ]] ||
  fail "the installed $pack_file differs from the service's"
cards=$(grep -c '^-|Play ' <<<"$controls" || true)
((cards == cards_before + 1)) || fail "$cards cards can be played after the install, not $((cards_before + 1))"
sleep 0.5
shot pack_installed
click '^Back\|'
await_controls '\|Tracks$' '^Back\|'

# ---- A paid hat: the creator's buy bar, the checkout paid in a browser, the hat then owned --
step="the creator's hats"
click '\|Driver '
await_controls '^hat:crown\|'
click '^hat:crown\|'
await_controls '\|Buy '
sleep 0.3
shot creator_paid_hat
step="the checkout"
opened_before=$(wc -l <"$opened")
click '\|Buy '
for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
  (($(wc -l <"$opened") > opened_before)) && break
  sleep 0.1
done
checkout=$(tail -n1 "$opened")
[[ $checkout == "$base/api/v1/shop/pay?order="* ]] || fail "the game opened \"$checkout\", no checkout"
sleep 0.3
shot checkout_opened
# The player pays in the browser, away from the game's window.
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
page=$(timeout 60 python3 "$here/tests/server/press_button.py" "$checkout" '#confirm') ||
  fail "the checkout page could not be paid in Chromium: $page"
[[ $page == *'id="done"'* ]] || fail "the checkout page answered: $page"
step="the hat arriving with the window's focus"
asked=$mark
xdotool windowfocus "$window"
await_line_since "$asked" '^NET GET /api/v1/account/items 200$'
await_controls '^Save\|' '\|Buy '
sleep 0.3
shot creator_hat_owned
click '^Save\|'
await_controls '\|Leaderboards$' '^Save\|'
expect_saved '"crown"' tarvenza.cfg character hat

echo "$walk: the online walk by mouse passed ($shots_taken pictures in $shots)"
