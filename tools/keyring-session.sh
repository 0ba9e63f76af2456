#!/usr/bin/env bash
# tools/keyring-session.sh KEYRING_DIR PASSWORD CMD...: run inside a private D-Bus session
# (dbus-run-session). Starts gnome-keyring's secret store with its keyrings in KEYRING_DIR
# (created when missing), its login keyring unlocked with PASSWORD (made with it the first
# time), runs CMD and stops the store; exits with CMD's status. A keyring file made with another
# password stays locked.
set -euo pipefail
keyring_dir=$1 password=$2
shift 2
mkdir -p "$keyring_dir"
chmod 700 "$keyring_dir"
runtime=$(mktemp -d)
out=$(printf "%s" "$password" |
    XDG_DATA_HOME=$keyring_dir XDG_RUNTIME_DIR=$runtime \
        gnome-keyring-daemon --unlock --components=secrets)
keyring_pid=$(printf "%s\n" "$out" | sed -n "s/^GNOME_KEYRING_PID=//p")
# The daemon is not our child: after the kill it is waited for (2 s at most), so that it writes
# nothing into the keyring folder once the caller removes it.
stop_keyring() {
    if [ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null; then
        for _ in $(seq 20); do
            kill -0 "$keyring_pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -rf "$runtime"
}
trap stop_keyring EXIT
# The daemon answers before it owns its bus name and has its login collection; asking for the
# collection earlier would make the bus start a second, locked keyring. Wait (5 s).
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
status=0
"$@" || status=$?
exit "$status"
