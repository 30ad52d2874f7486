#!/usr/bin/env bash
# Installs every Debian package that the build, the application and the tests need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-multimedia-dev qt6-tools-dev qt6-l10n-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qttest qml6-module-qtqml
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtcore qml6-module-qtmultimedia
  libqt6svg6 libqt6opengl6-dev libgl-dev libvulkan-dev libxkbcommon-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libzip-dev libqrencode-dev libpng-dev
  qtkeychain-qt6-dev libcups2-dev cups cups-client cups-bsd libzxing-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  python3 python3-fonttools python3-brotli
  xvfb xauth fonts-dejavu-core fontconfig
  dbus gnome-keyring
)

# A stamp of the package list, written after a check that found everything:
# while it matches and the package database has not changed since, there is
# nothing to look at (a second start spends no time here).
stamp_dir="$(cd "$(dirname "$0")/.." && pwd)/build"
stamp="$stamp_dir/.setup-packages"
want=$(printf '%s\n' "${PACKAGES[@]}" | sha256sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && [ ! /var/lib/dpkg/status -nt "$stamp" ] \
   && command -v npm >/dev/null 2>&1; then
  exit 0
fi

# One query for the whole list: installed packages print "install ok installed".
missing=()
declare -A installed=()
while read -r name state; do
  [ "$state" = "installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

# npm fetches the embedded fonts; a machine that already has Node.js keeps its own.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

mkdir -p "$stamp_dir"
echo "$want" > "$stamp"
