#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without a
# display (a server, a container) it starts a virtual one with Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if [ -x scripts/fetch-fonts.sh ]; then bash scripts/fetch-fonts.sh; fi

export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNOQ_TESTS=OFF -DVARNOQ_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tidak ada layar: menjalankan layar virtual Xvfb di :99 (lihat dengan VNC atau tangkapan layar)."
  Xvfb :99 -screen 0 1920x1080x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=:99
  sleep 1
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
"$build/bin/varnoq" "$@"
