#!/usr/bin/env bash
# Fetches the fonts and icons that the UI kit embeds (Plus Jakarta Sans,
# Roboto Mono, Phosphor icons) from the npm registry into third_party/fonts.
# The versions are pinned by third_party/fonts/package-lock.json. Running it
# again does nothing while the installed packages match the lock file.
set -euo pipefail
cd "$(dirname "$0")/../third_party/fonts"

stamp=node_modules/.varnoq-lock.sha256
want=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] \
   && [ -d node_modules/@fontsource/plus-jakarta-sans/files ] \
   && [ -d node_modules/@fontsource/roboto-mono/files ] \
   && [ -d node_modules/@phosphor-icons/core/assets/regular ]; then
  exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
  echo "npm tidak ditemukan: jalankan scripts/setup.sh dulu." >&2
  exit 1
fi

npm ci --no-audit --no-fund --ignore-scripts --loglevel=error
echo "$want" > "$stamp"
