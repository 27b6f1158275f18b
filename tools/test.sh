#!/usr/bin/env bash
# Builds everything and runs every test headless, ending with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --preset release -j "$(nproc)" --timeout 300
