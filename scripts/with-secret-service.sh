#!/usr/bin/env bash
# Runs a command against a Secret Service of its own: a private D-Bus session
# bus with an unlocked GNOME keyring whose files live in a temporary home,
# removed afterwards. The user's own keyring and session are never touched.
set -euo pipefail

if [ "${VARNOQ_IN_PRIVATE_BUS:-}" != 1 ]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  status=0
  HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" VARNOQ_IN_PRIVATE_BUS=1 \
    dbus-run-session -- "$0" "$@" || status=$?
  exit "$status"
fi

mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The keyring's password only unlocks this throw-away keyring.
printf 'varnoq-test' | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
# The daemon owns its bus name once it answers; wait for it briefly.
for _ in $(seq 1 50); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
    break
  fi
  sleep 0.1
done
"$@"
