#!/usr/bin/env bash
# tools/with-keyring.sh CMD...: runs CMD in a private D-Bus session with an unlocked
# gnome-keyring (a fresh keyring in a temporary folder), offscreen.
set -euo pipefail
exec dbus-run-session -- bash -euo pipefail -c '
    export XDG_DATA_HOME=$(mktemp -d)
    export XDG_RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$XDG_RUNTIME_DIR"
    printf "broker-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    export QT_QPA_PLATFORM=offscreen
    "$@"
' bash "$@"
