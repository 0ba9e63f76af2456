#!/usr/bin/env bash
# Builds with warnings as errors and runs every test offscreen each in a private D-Bus
# session with an unlocked gnome-keyring; then a short pass of the application under valgrind
# memcheck (tools/memcheck.sh); then again in an AddressSanitizer + UBSan build.
# SKIP_MEMCHECK=1 skips the memcheck pass, SKIP_SANITIZE=1 the sanitizer run. BROKER_JOBS sets
# how many compilers and tests run at once (default: one per core); CMAKE_BUILD_PARALLEL_LEVEL
# or CTEST_PARALLEL_LEVEL, when set, wins for the builds or for the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CTEST_PARALLEL_LEVEL:-${BROKER_JOBS:-$(nproc)}}

run_suite() {
    ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

# No debug information: it was a third of the compile time, and nobody debugs these builds.
# The tests of a folder are compiled as one unit (BROKER_UNITY_TESTS): each test source was
# mostly the Qt and standard headers, parsed again for every test (docs/build.md). No
# benchmarks: the README's benchmark command builds them itself.
./tools/build.sh build-ci -DBROKER_WERROR=ON -DCMAKE_BUILD_TYPE=Release -DBROKER_UNITY_TESTS=ON \
    -DBROKER_BUILD_BENCH=OFF
run_suite build-ci

if [ "${SKIP_MEMCHECK:-0}" != "1" ]; then
    # A write into freed memory made inside Qt's own code (a widget deleted while its own event
    # is still running) is invisible to the sanitizers; memcheck sees it. Every kind of bar
    # button, then a short random run.
    BUILD_DIR=build-ci ./tools/memcheck.sh "${MEMCHECK_EVENTS:-150}" 1 0.15
fi

if [ "${SKIP_SANITIZE:-0}" != "1" ]; then
    # The sanitizer build runs the layers under the screens (platform, kits, core, ui, sandbox)
    # and the whole-application tests, among them the random-use run that drives every screen;
    # each screen's own tests ran above. Not the web tests (they ran above): each starts Qt
    # WebEngine's Chromium, and takes two CTest slots, so they run one at a time; with the
    # sanitizers that was time CI's 40 minutes had no room for. SANITIZE_ALL=1 runs every test.
    asan_tests='^(platform|kits|core|ui|sandbox|app)_'
    [ "${SANITIZE_ALL:-0}" = "1" ] && asan_tests='.'
    asan_args=(-DBROKER_WERROR=ON -DBROKER_SANITIZE=ON -DBROKER_BUILD_BENCH=OFF
        -DBROKER_UNITY_TESTS=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1")
    # -O0 and line tables only: reports keep file and line. -O1 made the instrumented compile
    # half as long again (a test unit 62 s against 34 s) and the tests no quicker (113 s, 111 s):
    # they spend their time in Qt, which is not instrumented.
    if [ ! -f build-asan/build.ninja ]; then
        cmake -S . -B build-asan -G Ninja "${asan_args[@]}" >/dev/null
    fi
    targets=$(ctest --test-dir build-asan -N -R "$asan_tests" | sed -n 's/^ *Test *#[0-9]*: //p')
    BUILD_TARGETS="$targets" ./tools/build.sh build-asan "${asan_args[@]}"
    # new_delete_type_mismatch: Qt WebEngine's bundled Chromium frees some of its own objects with a
    # sized delete of another size; the report comes from inside the system library, not our code.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -R "$asan_tests"
fi
