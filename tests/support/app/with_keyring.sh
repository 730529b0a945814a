#!/bin/sh
# Runs a command inside a private D-Bus session with an unlocked, empty-password keyring in a
# throw-away home, so keyring tests touch nothing of the developer's own.
#   with_keyring.sh COMMAND [ARGS...]
set -eu
if [ -z "${WITH_KEYRING_INNER:-}" ]; then
  export WITH_KEYRING_INNER=1
  exec dbus-run-session -- "$0" "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home"
eval "$(echo | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
"$@"
