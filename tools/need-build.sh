#!/usr/bin/env bash
# tools/need-build.sh DIR TARGET...: brings TARGETs up to date in the build folder DIR,
# configuring DIR first when it holds no build (warnings as errors, Release, as the tests'
# build), so that a tool that runs a built program works on a fresh clone. Everything it prints
# goes to standard error: the calling tool's standard output stays its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(realpath -m "$1")
shift
if [ ! -f "$dir/build.ninja" ]; then
    echo "$dir holds no build: configuring it and building $* (the first time takes a while)" >&2
fi
BUILD_TARGETS="$*" "$here/build.sh" "$dir" -DBROKER_WERROR=ON -DCMAKE_BUILD_TYPE=Release >&2
