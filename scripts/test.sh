#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the main tree (gcc, AddressSanitizer + UBSan on the non-UI code), all CTest suites;
#   2. the fuzz tree (clang, libFuzzer), each fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh
if [ -x scripts/fetch-fonts.sh ]; then bash scripts/fetch-fonts.sh; fi

jobs=$(nproc)
# ccache keys on paths relative to the clone, so a fresh clone in another
# folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
build="$root/build/test"
# Light optimisation and line tables only: the sanitizers still see
# everything and asserts stay on, at half the compile time of -O2 -g.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVARNOQ_SANITIZE=ON
cmake --build "$build" -j "$jobs"

for hook in scripts/test-services/*.sh; do
  [ -e "$hook" ] && source "$hook"
done

export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600

fuzz="$root/build/fuzz"
if ls fuzz/*_fuzzer.cpp >/dev/null 2>&1; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVARNOQ_FUZZ=ON
  cmake --build "$fuzz" -j "$jobs"
  ctest --test-dir "$fuzz" --output-on-failure -j "$jobs"
fi
