#!/usr/bin/env bash
# Builds everything and runs every test headless, ending with CTest's summary. Before the
# tests, each fuzz harness runs for a few seconds over its seed corpus (fuzz/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
bash fuzz/run.sh 3
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --preset release -j "$(nproc)" --timeout 300
