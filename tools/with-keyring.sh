#!/usr/bin/env bash
# tools/with-keyring.sh CMD...: runs CMD in a private D-Bus session with an unlocked
# gnome-keyring (a fresh keyring in a temporary folder), offscreen; exits with CMD's status.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Set before the bus starts, so a keyring the bus itself might launch also stays in here.
export XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash -euo pipefail -c '
    out=$(printf "broker-test" | gnome-keyring-daemon --unlock --components=secrets)
    keyring_pid=$(printf "%s\n" "$out" | sed -n "s/^GNOME_KEYRING_PID=//p")
    trap "[ -n \"$keyring_pid\" ] && kill $keyring_pid 2>/dev/null || true" EXIT
    # The daemon answers before it owns its bus name and has its login collection; asking for
    # the collection earlier would make the bus start a second, locked keyring. Wait (5 s).
    owned() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
            grep -q "boolean true"
    }
    collection() {
        dbus-send --session --print-reply --dest=org.freedesktop.secrets \
            /org/freedesktop/secrets/collection/login org.freedesktop.DBus.Properties.Get \
            string:org.freedesktop.Secret.Collection string:Locked >/dev/null 2>&1
    }
    for _ in $(seq 50); do owned && break; sleep 0.1; done
    for _ in $(seq 50); do collection && break; sleep 0.1; done
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    "$@"
' bash "$@" 2> >(grep -v "Failed to set fd limit" >&2)
