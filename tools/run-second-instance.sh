#!/usr/bin/env bash
# Starts a second application window against the demo that tools/run-demo.sh is running, as
# another person: its own settings, data (message histories, databases) and keyring, kept under
# ~/.local/state/loanbroker-demo-second (PROFILE_DIR). Sign in there with the other demo account
# and the two windows chat through the sandbox. PORT=8765 by default.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8765}
profile=${PROFILE_DIR:-${XDG_STATE_HOME:-$HOME/.local/state}/loanbroker-demo-second}
if [ ! -x build-app/app/brokerapp ]; then
    echo "Build and start the demo first: tools/run-demo.sh"
    exit 1
fi
mkdir -p "$profile/config" "$profile/data" "$profile/cache"
chmod 700 "$profile"
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
XDG_CONFIG_HOME=$profile/config XDG_DATA_HOME=$profile/data XDG_CACHE_HOME=$profile/cache \
    BROKER_API_BASE="http://127.0.0.1:$port/" \
    dbus-run-session -- ./tools/keyring-session.sh "$profile/keyring" broker-demo-second \
    ./build-app/app/brokerapp "$@"
