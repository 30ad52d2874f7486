#!/usr/bin/env bash
# The program at rest: CPU time of the real program over 60 s untouched on
# the screens a script can reach, started as scripts/run.sh starts it
# (Xvfb 1920x1080x24, the xcb platform), with a data folder of its own.
#   bash bench/idle-cpu.sh [program] [seconds]
# program: build/release/bin/varnoq by default. Screens: the first screen of
# a new user (sign-in or sign-up), the demo store's checkout home after
# "Coba mode demo", and the session page ("Pilih kasir") from the rail's
# avatar. Target: at most 2 % of one core on each. The clicks are at the
# places of the 1280 x 720 window as the window manager-less Xvfb shows it
# (top-left at 10, 10); a screenshot of each screen is kept beside the
# figures to show it was reached. Needs Xvfb, xdotool and xwd.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/bin/varnoq}")
seconds=${2:-60}
work=$(mktemp -d /tmp/varnoq-idle.XXXXXX)
echo "data and screenshots: $work"
mkdir -p "$work/data" "$work/config" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"

ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb=$!
app=""
trap 'kill $app $xvfb 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 300); do [ -s "$ready" ] && break; sleep 0.05; done
display=":$(head -n1 "$ready")"

env -i PATH="$PATH" HOME="$work" DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/data" \
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
  "$program" >"$work/program.log" 2>&1 &
app=$!

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$app/stat"; }
# Leaves the screen alone for a while to settle, then for `seconds`.
measure() {
  DISPLAY=$display xdotool mousemove 1900 1060
  sleep 15
  xwd -display "$display" -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$work/$1.png" || true
  local a b t0 t1
  a=$(cpu); t0=$(date +%s.%N)
  sleep "$seconds"
  b=$(cpu); t1=$(date +%s.%N)
  python3 -c "d = ($b - $a) / $ticks; w = $t1 - $t0; print(f'$1: {d:.2f} s of CPU over {w:.1f} s = {100 * d / w:.2f} % of one core')"
}
click() { DISPLAY=$display xdotool mousemove "$1" "$2" click 1; }

measure first-screen
click 649 650   # "Coba mode demo"
measure demo-checkout-home
click 58 47     # the rail's avatar: the session page
measure session-page
