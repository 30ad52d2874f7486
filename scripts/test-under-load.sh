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
root=$(pwd)
runs=${1:-3}

bash scripts/setup.sh
if ! command -v stress-ng >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends stress-ng
fi
if [ -x scripts/fetch-fonts.sh ]; then bash scripts/fetch-fonts.sh; fi

jobs=$(nproc)
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
build="$root/build/test"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVARNOQ_SANITIZE=ON
cmake --build "$build" -j "$jobs"

for hook in scripts/test-services/*.sh; do
  [ -e "$hook" ] && source "$hook"
done
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software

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
