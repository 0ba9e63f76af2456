#!/usr/bin/env bash
# Builds the application, starts the sandbox service in demo mode on 127.0.0.1 and opens the
# application window against it, inside its own D-Bus session with a private gnome-keyring (the
# demo's secret store, kept in ~/.local/state/loanbroker-demo-keyring, so a sign-in is remembered
# across restarts). PORT=8765 by default (the kits' relay takes the port above it). Stops, and
# fails, when there is no display to show the window on (before building) or when the service
# could not start: the application never talks to whatever else answers on that port.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8765}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
    echo "No display found. Run it under a virtual display:"
    echo "    xvfb-run -a -s '-screen 0 1024x768x24' tools/run-demo.sh"
    echo "(it then prints how to take a screenshot of that display from another shell)"
    exit 1
fi

./tools/build.sh build-app -DBROKER_BUILD_TESTS=OFF -DBROKER_BUILD_BENCH=OFF

if [ -n "${DISPLAY:-}" ]; then
    # The display takes only clients that show its key: xvfb-run keeps it in a file of its own.
    echo "A screenshot from another shell:"
    echo "    ${XAUTHORITY:+XAUTHORITY=$(printf %q "$XAUTHORITY") }xwd -root -display $DISPLAY |" \
        "convert xwd:- shot.png"
fi

# The service says when it listens on both its ports, or why it could not, and ends; its log
# goes on to this terminal.
exec 3< <(exec ./build-app/sandbox/sandbox-demo --port "$port" 2>&1)
sandbox_pid=$!
trap 'kill $sandbox_pid 2>/dev/null || true' EXIT
last="it ended without a word"
started=0
while true; do
    status=0
    IFS= read -r -t 60 line <&3 || status=$?
    if [ "$status" -gt 128 ]; then
        last="it did not say it listens within 60 seconds"
        break
    elif [ "$status" -ne 0 ]; then
        break
    fi
    echo "$line"
    last=$line
    if [[ $line == "Kit relay at "* ]]; then
        started=1
        break
    fi
done
if [ "$started" -ne 1 ]; then
    kill "$sandbox_pid" 2>/dev/null || true
    echo "run-demo: the demo service could not start on port $port: $last" >&2
    echo "run-demo: another program may hold port $port or $((port + 1)); PORT=<n> chooses another" >&2
    exit 1
fi
cat <&3 &
exec 3<&-

# The web engine's own sandbox cannot run as root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
keyring_dir=${XDG_STATE_HOME:-$HOME/.local/state}/loanbroker-demo-keyring
BROKER_API_BASE="http://127.0.0.1:$port/" \
    dbus-run-session -- ./tools/keyring-session.sh "$keyring_dir" broker-demo \
    ./build-app/app/brokerapp "$@"
