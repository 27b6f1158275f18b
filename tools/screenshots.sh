#!/usr/bin/env bash
# Regenerates the README's pictures in docs/ from the game itself: races driven by the autopilot
# and photographed at chosen frames, the menus' screens, and the car sheet the look tests draw.
# Run it by hand after a change to how the game looks, and look at every picture before
# committing it.
#   bash tools/screenshots.sh            # every picture
#   bash tools/screenshots.sh flip cars  # only these (the names below; "online" for all the
#                                        # online screens)
# Each race starts from a new player's profile in a scratch data directory, so the coins, stars
# and ghosts on screen are a newcomer's and nothing of yours is read or written. Headless frames
# are 1/60 s of game time and a run is a pure function of map, car and pedals, so a frame
# number always shows the same moment; after a change to the maps, the cars or the autopilot,
# pick the frames again.
set -euo pipefail
cd "$(dirname "$0")/.."
parallel=${JOBS:-4}
max_bytes=$((400 * 1024))

# name|frame|the race's options
shots=(
  "race_douro|600|--race=douro --car=rally"
  "race_campo_aberto|900|--race=campo_aberto --car=buggy"
  "race_serra_alta|900|--race=serra_alta --car=jeep"
  "race_noite_escura|900|--race=noite_escura --car=rally"
  "flip|870|--race=daily --date=2026-12-27 --car=buggy"
  "bridge|1365|--race=serra_alta --car=rally"
  "dust|600|--race=serra_alta --car=buggy"
  # The finish at 57 s, the 0.9 s before the panel, its entrance and the coins' count-up.
  "results|3650|--race=campo --car=rally"
  "pause|600|--race=douro --car=rally --pause-at=580"
)
# The menus, on a returning player's profile (two stars on douro and a few runs behind them):
# name|frame|the options
menus=(
  "menu|60|--screen=menu"
  "tracks|60|--screen=maps"
  "garage|60|--screen=garage"
  "daily|60|--screen=daily"
  "profile|60|--screen=profile"
  "settings|60|--screen=settings"
  "creator|90|--screen=menu --overlay=creator"
  "consent|60|--screen=menu --overlay=consent"
  # The studio's emblem half uncovered by its clockwise wipe.
  "intro|30|"
)

# The online screens as a busy service fills them (scripted boards, packs held mid-download
# and a release), from the screen tests' frames at 1280 x 720: "<name>.png" in English and
# "<name>_fr.png" in French.
online=(ranking_country ranking_world ranking_friends ranking_overall daily_board
  pack_downloading garage_pack update_banner)

command -v convert >/dev/null || {
  echo "screenshots: needs ImageMagick's convert (apt-get install imagemagick)" >&2
  exit 1
}
[[ -f build/CMakeCache.txt ]] || cmake --preset release >/dev/null
cmake --build --preset release --target tarvenza look_tests screens_tests -j"$parallel" >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

wanted() {
  local name=$1
  shift
  (($# == 0)) && return 0
  for w in "$@"; do [[ $w == "$name" ]] && return 0; done
  return 1
}

# Full colour when it fits; otherwise 256 colours without dithering, which keeps the flat
# cartoon fills clean and the sky's rays smooth.
publish() {
  local from=$1 to=$2
  convert "$from" -alpha off -strip -define png:compression-level=9 "PNG24:$to"
  if (($(stat -c %s "$to") > max_bytes)); then
    convert "$from" -alpha off -strip +dither -colors 256 "PNG8:$to"
  fi
  echo "screenshots: $to $(($(stat -c %s "$to") / 1024)) KiB"
}

race_shot() {
  local name=$1 frame=$2 options=$3
  mkdir -p "$scratch/data-$name"
  # shellcheck disable=SC2086  # the options are separate words
  build/tarvenza --headless --autopilot --frames="$frame" --data-dir="$scratch/data-$name" --service-url= --content-url= \
    --screenshot="$scratch/$name.png" $options >"$scratch/$name.log" 2>&1 &&
    publish "$scratch/$name.png" "docs/$name.png"
}

# A returning player: two stars on douro, a best daily run and a few runs of figures.
seed_profile() {
  local dir=$1
  mkdir -p "$dir"
  chmod 700 "$dir"
  echo '{"douro":{"best_dist":1620.0}}' >"$dir/career2d.json"
  echo '{"air":84.2,"best_run":1620.0,"coins":2310,"crashes":5,"dist":18450.5,"flips":7,"fuel_outs":6,"max_air":3.4,"runs":12,"time":1412.0,"top_speed":96.4}' >"$dir/stats.json"
}

menu_shot() {
  local name=$1 frame=$2 options=$3
  seed_profile "$scratch/data-$name"
  # shellcheck disable=SC2086  # the options are separate words
  build/tarvenza --headless --frames="$frame" --data-dir="$scratch/data-$name" \
    --screenshot="$scratch/$name.png" $options >"$scratch/$name.log" 2>&1 &&
    publish "$scratch/$name.png" "docs/$name.png"
}

# The sheet's first four rows: the three cars in three paints each, then the jeep with a
# stripe and flames beside the upgraded rally and buggy (the ghosts below are left out). A
# margin of the sheet's sky keeps the jeeps' spare wheels off the edge.
cars_shot() {
  TARVENZA_LOOK_PNG="$scratch/sheet.png" build/tests/look/look_tests \
    --gtest_filter='CarGalleryTest.*' >"$scratch/cars.log" 2>&1 &&
    convert "$scratch/sheet.png" -crop 1320x1000+0+0 +repage -background '#8cb8db' \
      -gravity center -extent 1360x1030 "$scratch/cars.png" &&
    publish "$scratch/cars.png" docs/cars.png
}

online_shots() {
  mkdir -p "$scratch/online"
  TARVENZA_SHOTS="$scratch/online" build/tests/ui/screens/screens_tests \
    --gtest_filter='OnlineShots.*' >"$scratch/online.log" 2>&1 || return 1
  local name shot
  for name in "${online[@]}"; do
    for shot in "$name" "${name}_fr"; do
      publish "$scratch/online/$shot.png" "docs/$shot.png" || return 1
    done
  done
}

# A picture that fails leaves its log beside a mark, so one bad run neither stops the others
# nor passes unseen.
run() {
  local name=$1
  shift
  "$@" || touch "$scratch/$name.failed"
}

for shot in "${shots[@]}"; do
  IFS='|' read -r name frame options <<<"$shot"
  wanted "$name" "$@" || continue
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  run "$name" race_shot "$name" "$frame" "$options" &
done
for shot in "${menus[@]}"; do
  IFS='|' read -r name frame options <<<"$shot"
  wanted "$name" "$@" || continue
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  run "$name" menu_shot "$name" "$frame" "$options" &
done
if wanted cars "$@"; then run cars cars_shot & fi
if wanted online "$@"; then run online online_shots & fi
wait

status=0
for mark in "$scratch"/*.failed; do
  [[ -e $mark ]] || continue
  name=$(basename "$mark" .failed)
  echo "screenshots: $name failed" >&2
  cat "$scratch/$name.log" >&2
  status=1
done
exit $status
