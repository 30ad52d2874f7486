#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without a
# display (a server, a container) it starts a virtual one with Xvfb.
# A second start finds everything installed and built and shows the window
# at once: setup checks a stamp of its package list, the build folder is
# configured once (ninja configures again by itself when a CMake file
# changes), the build is not even started while no file is newer than the
# last build, and Xvfb comes up while these checks run.
set -euo pipefail
cd "$(dirname "$0")/.."

# Starts Xvfb on the given display (empty: the first free one) without
# waiting for it; wait_xvfb then sets xvfb_display once the server accepts
# connections, or fails after 15 s.
launch_xvfb() {
  xvfb_ready=$(mktemp)
  # -displayfd: the server writes its display number to fd 3 when it is ready.
  Xvfb ${1:+":$1"} -displayfd 3 -screen 0 1920x1080x24 3>"$xvfb_ready" >/dev/null 2>&1 &
  xvfb_pid=$!
}
wait_xvfb() {
  local ready=$xvfb_ready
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

xvfb_pid=""
xvfb_display=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
headless=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  headless=1
  # Where Xvfb is already installed it comes up while the checks below run.
  if command -v Xvfb >/dev/null 2>&1; then launch_xvfb 99; fi
fi

bash scripts/setup.sh
if [ -x scripts/fetch-fonts.sh ]; then bash scripts/fetch-fonts.sh; fi

export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
build=build/release
if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNOQ_TESTS=OFF -DVARNOQ_BENCHMARKS=OFF
fi
# A stamp written after a build that succeeded: while no file or folder of
# the tree is newer (an edit, a checkout, a file added or removed) and the
# fonts were not fetched again since, there is nothing to build and neither
# cmake nor ninja is started (ninja alone spends most of a second globbing
# the sources again and reading the tree). The fonts' ten thousand files are
# judged by the stamp that fetch-fonts.sh writes after each install.
built="$build/.varnoq-built"
fonts_stamp=third_party/fonts/node_modules/.varnoq-lock.sha256
if [ ! -f "$built" ] || [ "$fonts_stamp" -nt "$built" ] \
   || [ -n "$(find . -path ./build -prune -o -path ./.git -prune -o -path ./third_party/fonts/node_modules -prune \
              -o -newer "$built" -print -quit)" ]; then
  rm -f "$built"
  cmake --build "$build" -j "$(nproc)"
  touch "$built"
fi

if [ -n "$headless" ]; then
  { [ -n "$xvfb_pid" ] && wait_xvfb; } || { launch_xvfb 99; wait_xvfb; } || { launch_xvfb ""; wait_xvfb; } || {
    echo "Layar virtual Xvfb tidak bisa dijalankan (tidak menjawab dalam 15 detik). Periksa paket xvfb atau jalankan dari sesi desktop." >&2
    exit 1
  }
  export DISPLAY=":$xvfb_display"
  # The virtual display has no graphics card: Qt Quick's own software
  # renderer draws the window at once, where OpenGL would first load and set
  # up Mesa's emulation on the processor (most of a second at start).
  export QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}"
  echo "Tidak ada layar: layar virtual Xvfb berjalan di $DISPLAY (lihat dengan VNC atau tangkapan layar)."
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
"$build/bin/varnoq" "$@"
