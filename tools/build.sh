#!/usr/bin/env bash
# tools/build.sh [build-dir] [extra cmake args...]: configures (once) and builds; BUILD_TARGETS
# (blank-separated) builds only those. Two runs on one build folder (two tools started at once)
# take turns: the second waits for the first, then finds its work done. CMAKE_BUILD_PARALLEL_LEVEL,
# else BROKER_JOBS, sets how many compilers run at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
mkdir -p "$dir"
# Held until this script ends; cmake and the compilers get no copy of it (one left running
# would keep it).
exec 9>"$dir/.build.lock"
if ! flock -n 9; then
    echo "build.sh: another build is running in $dir; waiting for it to end" >&2
    flock 9
fi
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null 9>&-
fi
# Ninja's automoc dependencies miss headers that a merge or checkout adds; dropping the stamps
# makes automoc look again (it only regenerates what changed).
find "$dir" -path '*_autogen/timestamp' -delete
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-${BROKER_JOBS:-$(nproc)}}
# shellcheck disable=SC2086
cmake --build "$dir" --parallel "$jobs" ${BUILD_TARGETS:+--target $BUILD_TARGETS} 9>&-
