#!/usr/bin/env bash
# Builds with warnings as errors and runs every test offscreen each in a private D-Bus
# session with an unlocked gnome-keyring; then again in an AddressSanitizer + UBSan build.
# SKIP_SANITIZE=1 skips the second run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

run_suite() {
    ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

# No debug information: it was a third of the compile time, and nobody debugs these builds.
./tools/build.sh build-ci -DBROKER_WERROR=ON -DCMAKE_BUILD_TYPE=Release
run_suite build-ci

if [ "${SKIP_SANITIZE:-0}" != "1" ]; then
    # -O1 and line tables only: the sanitizers' advice for speed, and reports keep file and line.
    ./tools/build.sh build-asan -DBROKER_WERROR=ON -DBROKER_SANITIZE=ON -DBROKER_BUILD_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
    # new_delete_type_mismatch: Qt WebEngine's bundled Chromium frees some of its own objects with a
    # sized delete of another size; the report comes from inside the system library, not our code.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi
