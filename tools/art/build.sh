#!/usr/bin/env bash
# Regenerates every picture and sound of the game from the generators in tools/art/.
#   bash tools/art/build.sh            # sources, conversions, sounds, contact sheets
# Needs python3, rsvg-convert (librsvg2-bin), cwebp (webp) and ImageMagick's convert.
# The output is the same on every run; the game itself never needs these tools.
set -euo pipefail
cd "$(dirname "$0")/../.."
ART=tools/art
SRC=$ART/src
IM=/usr/bin/convert-im6.q16
[ -x "$IM" ] || IM=/usr/bin/convert

# Pictures with lettering (logo, studio wordmark) use the game's own font, not a system one.
export FONTCONFIG_FILE="$(pwd)/$ART/build/fonts.conf"
mkdir -p "$ART/build"
cat >"$FONTCONFIG_FILE" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$(pwd)/assets/fonts</dir>
  <cachedir>$(pwd)/$ART/build/fontcache</cachedir>
</fontconfig>
EOF

rm -f "$SRC"/manifest_*.tsv
for gen in gen_paint gen_car gen_ui gen_avatar; do
  [ -f "$ART/$gen.py" ] && python3 "$ART/$gen.py"
done

# manifest rows: source (under src/), output path, format, width, height, quality
convert_one() {
  local src=$1 out=$2 kind=$3 w=$4 h=$5 q=$6
  local tmp="$ART/build/$(echo "$out" | tr '/' '_').png"
  mkdir -p "$(dirname "$out")"
  case "$kind" in
    svg) cp "$SRC/$src" "$out" ;;
    png) rsvg-convert -w "$w" -h "$h" "$SRC/$src" -o "$out" ;;
    webp)
      rsvg-convert -w "$w" -h "$h" "$SRC/$src" -o "$tmp"
      # quality 100 means lossless: pictures the game recolours by hue keep their exact colours
      if [ "$q" = 100 ]; then
        cwebp -quiet -lossless -z 9 -metadata none "$tmp" -o "$out"
      else
        cwebp -quiet -q "${q:-80}" -alpha_q 90 -m 6 -metadata none "$tmp" -o "$out"
      fi ;;
    jpg)
      rsvg-convert -w "$w" -h "$h" -b white "$SRC/$src" -o "$tmp"
      "$IM" "$tmp" -strip -interlace none -sampling-factor 4:2:0 -quality "${q:-85}" "$out" ;;
  esac
}
export -f convert_one
export ART SRC IM
cat "$SRC"/manifest_*.tsv | xargs -P 8 -L 1 bash -c 'convert_one "$@"' _

[ -f "$ART/gen_audio.py" ] && python3 "$ART/gen_audio.py"
[ -f "$ART/contact_sheet.py" ] && python3 "$ART/contact_sheet.py"
rm -rf "$ART/build"
echo "art: done"
