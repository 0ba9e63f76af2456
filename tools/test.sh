#!/usr/bin/env bash
# Builds with warnings as errors and runs every test offscreen inside a private D-Bus session
# with an unlocked gnome-keyring; then again in an AddressSanitizer + UBSan build.
# SKIP_SANITIZE=1 skips the second run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

run_suite() {
    local dir=$1
    dbus-run-session -- bash -euo pipefail -c '
        export XDG_DATA_HOME=$(mktemp -d)
        export XDG_RUNTIME_DIR=$(mktemp -d)
        chmod 700 "$XDG_RUNTIME_DIR"
        printf "broker-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
        export QT_QPA_PLATFORM=offscreen
        ctest --test-dir "$0" --output-on-failure -j "$1"
    ' "$dir" "$jobs"
}

./tools/build.sh build-ci -DBROKER_WERROR=ON
run_suite build-ci

if [ "${SKIP_SANITIZE:-0}" != "1" ]; then
    ./tools/build.sh build-asan -DBROKER_WERROR=ON -DBROKER_SANITIZE=ON -DBROKER_BUILD_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    run_suite build-asan
fi
