#!/usr/bin/env bash
# tools/memcheck.sh [EVENTS] [SEEDS] [CHAOS]: the wallet walk, the bar buttons of every screen
# two screens deep from the tabs and the random-use run of the whole application under valgrind
# memcheck, which sees what the sanitizers cannot: a write into freed memory made inside Qt's
# own libraries (a widget deleted while its own event was still running). EVENTS per seed
# (default 150), SEEDS a comma list (default 1), CHAOS the share of spoilt replies (default
# 0.15). BUILD_DIR (default build) holds the test program; it is built first. MEMCHECK_LOG
# (default BUILD_DIR/memcheck) keeps valgrind's report. The last line is "accesses to freed
# memory: N"; the run fails when N is not 0, on an invalid write from the application's thread,
# or when the tests fail.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(realpath "${BUILD_DIR:-$root/build}")
events=${1:-150}
seeds=${2:-1}
chaos=${3:-0.15}
log=$(realpath -m "${MEMCHECK_LOG:-$build/memcheck}")
mkdir -p "$log"
rm -f "$log"/valgrind.*.log
"$here/need-build.sh" "$build" app_tst_monkey app_tst_closewindow
echo "memcheck: the wallet walk, every bar button two screens deep, then seeds $seeds, $events events each, chaos $chaos"

# The web engine's Chromium, the graphics driver and the loader are not ours (memcheck.supp);
# uninitialised values are not looked for (Mesa and Chromium are full of them, and the faults
# hunted here are freed and invalid memory); no leak check (the test ends without tearing down).
status=0
(
    cd "$build"
    BROKER_MONKEY_SEEDS=$seeds BROKER_MONKEY_EVENTS=$events BROKER_MONKEY_CHAOS=$chaos \
        QTWEBENGINE_DISABLE_SANDBOX=1 BROKER_TEST=1 QTEST_FUNCTION_TIMEOUT=604800000 \
        "$here/with-keyring.sh" valgrind --tool=memcheck --undef-value-errors=no \
        --leak-check=no --num-callers=40 --error-limit=no --show-mismatched-frees=no \
        --suppressions="$here/memcheck.supp" --log-file="$log/valgrind.%p.log" \
        tests/app_tst_monkey -maxwarnings 0 ${MEMCHECK_TESTS:-walletPasswordWalk everyBarButton randomUse}
) || status=$?

# Then the window closed over each filter picker, as a window manager closes it, and the
# application ended as main() ends it (tests/app/tst_closewindow.cpp, in this process).
echo "memcheck: the window closed with the product list's and the transfer list's filter up"
(
    cd "$build"
    BROKER_CLOSE_IN_PROCESS=1 QTWEBENGINE_DISABLE_SANDBOX=1 BROKER_TEST=1 \
        QTEST_FUNCTION_TIMEOUT=604800000 "$here/with-keyring.sh" valgrind --tool=memcheck \
        --undef-value-errors=no --leak-check=no --num-callers=40 --error-limit=no \
        --show-mismatched-frees=no --suppressions="$here/memcheck.supp" \
        --log-file="$log/valgrind.%p.log" tests/app_tst_closewindow -maxwarnings 0 \
        "closeWindow:product filter picker" "closeWindow:transfer filter picker"
) || status=$?

# Each error is a block of the log; "Thread N:" stands before the first error of another thread
# than the one before (the first is thread 1, the application's).
report=$(awk '
    FNR == 1 { thread = 1 }
    { sub(/^==[0-9]+== ?/, "") }
    /^Thread [0-9]+/ { thread = $2 + 0 }
    /^(Invalid (read|write|free)|Mismatched free)/ { kind = $0; block = $0; inerror = 1; next }
    inerror && /^$/ {
        inerror = 0
        freed = block ~ /free.d/
        if (freed || (kind ~ /^Invalid write/ && thread == 1)) {
            count += freed
            bad += 1
            print "thread " thread ": " block "\n"
        }
        next
    }
    inerror { block = block "\n" $0 }
    END { print "FREED " count + 0; print "BAD " bad + 0 }
' "$log"/valgrind.*.log)
freed=$(sed -n 's/^FREED //p' <<<"$report")
bad=$(sed -n 's/^BAD //p' <<<"$report")
sed '/^FREED /d; /^BAD /d' <<<"$report"
if [ "$status" -ne 0 ]; then
    echo "memcheck: the tests failed (exit $status); valgrind's report is in $log"
fi
echo "accesses to freed memory: $freed"
[ "$status" -eq 0 ] && [ "$bad" -eq 0 ]
