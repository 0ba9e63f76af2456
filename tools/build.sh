#!/usr/bin/env bash
# tools/build.sh [build-dir] [extra cmake args...]: configures (once) and builds; BUILD_TARGETS
# (blank-separated) builds only those.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
# Ninja's automoc dependencies miss headers that a merge or checkout adds; dropping the stamps
# makes automoc look again (it only regenerates what changed).
find "$dir" -path '*_autogen/timestamp' -delete
# shellcheck disable=SC2086
cmake --build "$dir" --parallel "$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
