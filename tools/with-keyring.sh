#!/usr/bin/env bash
# tools/with-keyring.sh CMD...: runs CMD in a private D-Bus session with an unlocked
# gnome-keyring (a fresh keyring in a temporary folder), offscreen; exits with CMD's status.
set -euo pipefail
exec dbus-run-session -- bash -euo pipefail -c '
    tmp=$(mktemp -d)
    keyring_pid=""
    cleanup() {
        [ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null || true
        rm -rf "$tmp"
    }
    trap cleanup EXIT
    export XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run
    mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    out=$(printf "broker-test" | gnome-keyring-daemon --unlock --components=secrets)
    keyring_pid=$(printf "%s\n" "$out" | sed -n "s/^GNOME_KEYRING_PID=//p")
    # The daemon answers before its login collection exists; wait for it (5 s at most).
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.freedesktop.secrets \
            /org/freedesktop/secrets/collection/login org.freedesktop.DBus.Properties.Get \
            string:org.freedesktop.Secret.Collection string:Locked >/dev/null 2>&1 && break
        sleep 0.1
    done
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    "$@"
' bash "$@" 2> >(grep -v "Failed to set fd limit" >&2)
