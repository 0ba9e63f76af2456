#!/usr/bin/env bash
# tools/monkey.sh [EVENTS] [SEEDS] [CHAOS] [TEST_FUNCTION...]: the random-use run of the whole
# application for as long as asked: EVENTS per seed (default 10000), SEEDS a comma list (default
# a new random one), CHAOS the share of spoilt replies (default 0.2); TEST_FUNCTIONs (as QtTest
# takes them: "randomUse", "randomUse:seed 5") run only those of the test. Builds the test first
# in BUILD_DIR (default build). A failure prints the seed, the whole trace and the command that
# replays it step for step (the same build folder, EVENTS, CHAOS and test functions, the seeds of
# its run up to the failing one). A seed has no time limit.
# BROKER_MONKEY_TRACE=1 and BROKER_MONKEY_FORCE (see docs/sandbox.md) pass through.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build}
events=${1:-10000}
seeds=${2:-$((RANDOM * 32768 + RANDOM))}
chaos=${3:-0.2}
shift "$(($# < 3 ? $# : 3))"
"$here/need-build.sh" "$build" app_tst_monkey
echo "monkey: seeds $seeds, $events events each, chaos $chaos${*:+, test functions: $*}"
cd "$build"
BROKER_MONKEY_SEEDS=$seeds BROKER_MONKEY_EVENTS=$events BROKER_MONKEY_CHAOS=$chaos \
    QTWEBENGINE_DISABLE_SANDBOX=1 BROKER_TEST=1 QTEST_FUNCTION_TIMEOUT=604800000 \
    "$here/with-keyring.sh" tests/app_tst_monkey -maxwarnings 0 "$@"
