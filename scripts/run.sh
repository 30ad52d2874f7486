#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without a
# display (a server, a container) it starts a virtual one with Xvfb.
# A second start finds everything installed and built and shows the window
# at once: setup checks a stamp of its package list, the build folder is
# configured once (ninja configures again by itself when a CMake file
# changes) and the build does nothing when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if [ -x scripts/fetch-fonts.sh ]; then bash scripts/fetch-fonts.sh; fi

export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
build=build/release
if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNOQ_TESTS=OFF -DVARNOQ_BENCHMARKS=OFF
fi
cmake --build "$build" -j "$(nproc)"

# Starts Xvfb on the given display (empty: the first free one) and sets
# xvfb_display once the server accepts connections; fails after 15 s.
start_xvfb() {
  local ready
  ready=$(mktemp)
  # -displayfd: the server writes its display number to fd 3 when it is ready.
  Xvfb ${1:+":$1"} -displayfd 3 -screen 0 1920x1080x24 3>"$ready" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do
    if [ -s "$ready" ]; then
      xvfb_display=$(head -n1 "$ready")
      rm -f "$ready"
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  rm -f "$ready"
  return 1
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb_pid=""
  xvfb_display=""
  start_xvfb 99 || start_xvfb "" || {
    echo "Layar virtual Xvfb tidak bisa dijalankan (tidak menjawab dalam 15 detik). Periksa paket xvfb atau jalankan dari sesi desktop." >&2
    exit 1
  }
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
  export DISPLAY=":$xvfb_display"
  echo "Tidak ada layar: layar virtual Xvfb berjalan di $DISPLAY (lihat dengan VNC atau tangkapan layar)."
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
"$build/bin/varnoq" "$@"
