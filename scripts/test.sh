#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the main tree (gcc, AddressSanitizer + UBSan on the non-UI code), all CTest suites;
#   2. the fuzz tree (clang, libFuzzer), each fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-tree.sh

ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600

fuzz="$root/build/fuzz"
if ls fuzz/*_fuzzer.cpp >/dev/null 2>&1; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVARNOQ_FUZZ=ON
  cmake --build "$fuzz" -j "$jobs"
  ctest --test-dir "$fuzz" --output-on-failure -j "$jobs"
fi
