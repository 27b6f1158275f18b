#!/usr/bin/env bash
# Builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "tarvenza: no display found; run build/tarvenza --headless (with --frames=N, --screenshot=FILE) or under xvfb-run."
  exit 1
fi
exec build/tarvenza "$@"
