#!/usr/bin/env bash
# Builds the fuzz preset and runs every harness (or the ones named) side by side for SECONDS
# each, starting from its seed corpus in fuzz/corpus/<name>/. Inputs that find new paths go
# to build-fuzz/corpus/<name>/, a crashing input to build-fuzz/crashes/<name>-crash-<sha1>.
# Exits non-zero when any harness crashed, leaked, timed out or failed to start.
#   bash fuzz/run.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3}
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -- --quiet

names=("$@")
if ((${#names[@]} == 0)); then
  for dir in fuzz/corpus/*/; do names+=("$(basename "$dir")"); done
fi

out=build-fuzz
mkdir -p "$out/crashes" "$out/logs"
run_one() {
  local name=$1 seconds=$2 out=$3
  mkdir -p "$out/corpus/$name"
  if "$out/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$out/crashes/$name-" \
       "$out/corpus/$name" "fuzz/corpus/$name" >"$out/logs/$name.log" 2>&1; then
    echo "fuzz: $name ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$name.log" |
      grep -o '[0-9]*$') runs in ${seconds}s)"
  else
    echo "fuzz: $name FAILED (log: $out/logs/$name.log)"
    grep -E -m 12 'ERROR|SUMMARY|runtime error|Test unit written|^ *#[0-9]+ 0x' "$out/logs/$name.log" || true
    return 1
  fi
}
export -f run_one
printf '%s\n' "${names[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$out"
