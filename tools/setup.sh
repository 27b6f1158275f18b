#!/usr/bin/env bash
# Installs what building, running and testing Tarvenza needs on Debian 12.
# Idempotent and quiet: when everything is present it prints nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libepoxy-dev
  libopenal-dev libvorbis-dev libogg-dev
  nlohmann-json3-dev libzstd-dev libssl-dev libphysfs-dev
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libsodium-dev libtomlplusplus-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core clang-format
  xvfb xauth xdotool imagemagick librsvg2-bin webp sox mesa-utils libgl1-mesa-dri desktop-file-utils
  libegl1 libegl-mesa0 libopenal1
  clang libfuzzer-14-dev libclang-rt-14-dev
  python3 chromium libpq-dev postgresql nginx-light
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm fetches the font; a machine may already have it from another Node.js build.
command -v npm >/dev/null || missing+=(npm)

if ((${#missing[@]})); then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The game's font, Fredoka, comes from the npm registry; DejaVu Sans stands in without it.
FONT=assets/fonts/Fredoka.ttf
if [[ ! -s $FONT ]]; then
  mkdir -p assets/fonts
  tmp=$(mktemp -d)
  if (cd "$tmp" && npm pack --silent @expo-google-fonts/fredoka >/dev/null 2>&1 && tar xzf ./*.tgz) &&
     cp "$tmp"/package/400Regular/Fredoka_400Regular.ttf "$FONT" 2>/dev/null; then
    :
  else
    cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$FONT"
    echo "setup: Fredoka unavailable from npm; DejaVu Sans stands in as $FONT"
  fi
  rm -rf "$tmp"
fi
