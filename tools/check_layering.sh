#!/usr/bin/env bash
# Fails when a source file includes a folder above its own: each folder of src/ may include only
# itself and the folders listed before it here, and the tests, tools and benchmarks of a folder
# only that folder and those below it. Folders on one line are siblings and do not include each
# other. The build enforces the same through each module's own headers; this check says which
# line is wrong in words.
set -euo pipefail
cd "$(dirname "$0")/.."

LEVELS=(
  "platform/base"
  "platform/sys"
  "platform/io"
  "platform/net platform/audio platform/input platform/gfx"
  "content"
  "core"
  "physics"
  "world"
  "vehicle"
  "race"
  "look"
  "ui/kit"
  "ads"
  "play online packs"
  "ui/overlays"
  "ui/screens"
  "devmodes"
  "app"
)

declare -A level_of
for i in "${!LEVELS[@]}"; do
  for dir in ${LEVELS[$i]}; do level_of[$dir]=$i; done
done

# The module folder a path under src/ (or tests/) belongs to: the longest listed prefix.
module_of() {
  local path=$1 best=""
  for dir in "${!level_of[@]}"; do
    if [[ $path == "$dir"/* && ${#dir} -gt ${#best} ]]; then best=$dir; fi
  done
  printf '%s' "$best"
}

allowed() {  # allowed FROM TO: FROM may include TO
  local from=$1 to=$2
  [[ $from == "$to" ]] || (( level_of[$to] < level_of[$from] ))
}

status=0
check_tree() {  # check_tree ROOT: every source under ROOT/<module>/ against its module's level
  local root=$1 file rel from line target to
  while IFS= read -r file; do
    rel=${file#"$root"/}
    from=$(module_of "$rel")
    [[ -n $from ]] || continue
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%%\"*}
      to=$(module_of "$target")
      [[ -n $to ]] || continue
      if ! allowed "$from" "$to"; then
        echo "layering: $file includes \"$target\": $from may not include $to"
        status=1
      fi
    done < <(grep -E '^\s*#\s*include\s+"' "$file" || true)
  done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
}

check_tree src
check_tree tests
exit $status
