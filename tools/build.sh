#!/usr/bin/env bash
# Set-up, then an incremental Release build into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -- --quiet
