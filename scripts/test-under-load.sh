#!/usr/bin/env bash
# Runs the whole CTest suite of the test build several times while a CPU
# load runs on every core, and prints the failures of each run: a test that
# passes only on a quiet machine fails here.
#
#   bash scripts/test-under-load.sh [runs]     (3 runs unless told)
#
# Builds the test tree as the test command does (scripts/test.sh) and needs
# Debian's stress-ng, which it installs when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}

if ! command -v stress-ng >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends stress-ng
fi
source scripts/test-tree.sh

stress-ng --cpu "$jobs" --cpu-method matrixprod --quiet &
load=$!
trap 'kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true' EXIT

failed_runs=0
for run in $(seq 1 "$runs"); do
  log="$build/under-load-$run.log"
  start=$(date +%s)
  if ctest --test-dir "$build" -j "$jobs" --timeout 600 --output-on-failure >"$log" 2>&1; then
    result="0 failures"
  else
    failed_runs=$((failed_runs + 1))
    result="failures:"
  fi
  echo "run $run: $(( $(date +%s) - start )) s, load average $(cut -d' ' -f1-3 /proc/loadavg), $result"
  sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' || true
  grep -E 'tests passed|tests failed' "$log" || true
done

echo "$failed_runs of $runs runs had failures"
[ "$failed_runs" -eq 0 ]
