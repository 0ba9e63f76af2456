#!/usr/bin/env bash
# Builds the application, starts the sandbox service in demo mode on 127.0.0.1 and opens the
# application window against it, inside its own D-Bus session with a private gnome-keyring (the
# demo's secret store, kept in ~/.local/state/loanbroker-demo-keyring, so a sign-in is remembered
# across restarts). PORT=8765 by default.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8765}
./tools/build.sh build-app -DBROKER_BUILD_TESTS=OFF -DBROKER_BUILD_BENCH=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
    echo "No display found. Run it under a virtual display:"
    echo "    xvfb-run -a -s '-screen 0 1024x768x24' tools/run-demo.sh"
    echo "(it then prints how to take a screenshot of that display from another shell)"
    exit 1
fi
if [ -n "${DISPLAY:-}" ]; then
    # The display takes only clients that show its key: xvfb-run keeps it in a file of its own.
    echo "A screenshot from another shell:"
    echo "    ${XAUTHORITY:+XAUTHORITY=$(printf %q "$XAUTHORITY") }xwd -root -display $DISPLAY |" \
        "convert xwd:- shot.png"
fi

./build-app/sandbox/sandbox-demo --port "$port" &
sandbox_pid=$!
trap 'kill $sandbox_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break
    sleep 0.1
done
# The web engine's own sandbox cannot run as root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
keyring_dir=${XDG_STATE_HOME:-$HOME/.local/state}/loanbroker-demo-keyring
BROKER_API_BASE="http://127.0.0.1:$port/" \
    dbus-run-session -- ./tools/keyring-session.sh "$keyring_dir" broker-demo \
    ./build-app/app/brokerapp "$@"
