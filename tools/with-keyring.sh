#!/usr/bin/env bash
# tools/with-keyring.sh CMD...: runs CMD in a private D-Bus session with an unlocked gnome-keyring
# (a fresh keyring in a temporary folder), offscreen; exits with CMD's status.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
# A folder the keyring still wrote into is tried once more; what is left of it never changes
# CMD's status.
trap 'rm -rf "$tmp" 2>/dev/null || { sleep 0.5; rm -rf "$tmp" || true; }' EXIT
# Set before the bus starts, so a keyring the bus itself might launch also stays in here.
export XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# An unlock prompt (tests lock the keyring) must never open on a real display: without one it is
# cancelled at once.
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
dbus-run-session -- "$here/keyring-session.sh" "$XDG_DATA_HOME" broker-test "$@" \
    2> >(grep -v "Failed to set fd limit" >&2)
