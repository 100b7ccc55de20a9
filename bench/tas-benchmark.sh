#!/usr/bin/env bash
# Imports every TAS_Benchmark instance below FOLDER and plans what imports with
# the search planner at the slot length the importer chose, then prints the
# counts and times as Markdown:
#
#   bench/tas-benchmark.sh BUILD FOLDER [TIME_LIMIT]
#
# BUILD is a build folder with cli/vivivu-import and cli/vivivu-plan; FOLDER
# holds the instances' .json files (in any depth); TIME_LIMIT is the search
# planner's limit in seconds (default 10). An instance "fits the grid" when
# the slot length chosen divides every period and holds the largest frame. Per
# instance lines go to stderr as they finish.
set -uo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 64
fi
build=$1 folder=$2 limit=${3:-10}
importer=$build/cli/vivivu-import
planner=$build/cli/vivivu-plan
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nanoseconds() { date +%s%N; }
milliseconds() { echo $((($2 - $1) / 1000000)); }

files=0 imported=0 fitting=0 planned=0 infeasible=0 limited=0 other=0
planTimes=() importTimes=() largest="" largestSize=0
while IFS= read -r file; do
  files=$((files + 1))
  size=$(stat -c %s "$file")
  if [ "$size" -gt "$largestSize" ]; then largest=$file largestSize=$size; fi
  run=$work/run
  rm -rf "$run" && mkdir "$run"
  start=$(nanoseconds)
  "$importer" -C "$run" --json "$file" >"$run/report.json" 2>/dev/null
  status=$?
  importTimes+=("$(milliseconds "$start" "$(nanoseconds)")")
  if [ $status -ne 0 ]; then
    echo "$file: not imported (exit $status)" >&2
    continue
  fi
  imported=$((imported + 1))
  grep -q '"warnings": \[\]' "$run/report.json" && fitting=$((fitting + 1))
  slot=$(grep -o '"us": [0-9]*' "$run/report.json" | head -1 | grep -o '[0-9]*$')
  start=$(nanoseconds)
  "$planner" -C "$run" --planner search --time-limit "$limit" --json >"$run/outcome.json" 2>/dev/null
  elapsed=$(milliseconds "$start" "$(nanoseconds)")
  planTimes+=("$elapsed")
  result=$(grep -o '"result": -\{0,1\}[0-9]*' "$run/outcome.json" | head -1 | grep -o -- '-\{0,1\}[0-9]*$')
  kind=$(grep -o '"kind": "[a-z_]*"' "$run/outcome.json" | head -1 | cut -d'"' -f4)
  if [ "$result" = 0 ]; then
    planned=$((planned + 1)) verdict=planned
  elif [ "$result" = -3 ] && [ "$kind" = limit ]; then
    limited=$((limited + 1)) verdict="time limit"
  elif [ "$result" = -3 ]; then
    infeasible=$((infeasible + 1)) verdict="proven infeasible ($kind)"
  else
    other=$((other + 1)) verdict="result $result"
  fi
  echo "$file: slot $slot us, $verdict, ${elapsed} ms" >&2
done < <(find "$folder" -name '*.json' | LC_ALL=C sort)

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR + 1) / 2)]; else print "-"}'; }
slowest() { printf '%s\n' "$@" | sort -n | tail -1; }

# The largest instance's import, the fastest of five.
best=""
for _ in 1 2 3 4 5; do
  rm -rf "$work/largest" && mkdir "$work/largest"
  start=$(nanoseconds)
  "$importer" -C "$work/largest" "$largest" >/dev/null 2>&1
  elapsed=$(milliseconds "$start" "$(nanoseconds)")
  if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
done

echo "| Instances | Imported | Fit the grid | Planned | Proven infeasible | Time limit (${limit} s) | Other | Median plan | Slowest plan | Median import | Largest import |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
echo "| $files | $imported | $fitting | $planned | $infeasible | $limited | $other | $(median "${planTimes[@]}") ms | $(slowest "${planTimes[@]}") ms | $(median "${importTimes[@]}") ms | $best ms ($(basename "$largest"), $((largestSize / 1024)) KiB) |"
