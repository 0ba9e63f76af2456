#!/usr/bin/env bash
# tools/screen-tour.sh [--hostile] [OUTPUT_DIR]: pictures of every screen of the application
# against the demo service, offscreen (signed out, signed in with filled lists, a new
# consultant's empty ones, each kind of alert), and OUTPUT_DIR/index.html showing them side by
# side. Each picture's layout faults are printed as "finding" lines. --hostile: every text a
# person reads in the service's replies (the records and the profile) is a hostile one (long,
# unbroken, mixed scripts, right-to-left marks, empty), each field getting each kind in turn.
# Default folder: build/screen-tour.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build}
mode=()
if [[ ${1:-} == --hostile ]]; then
    mode=(--hostile)
    shift
fi
out=$(realpath -m "${1:-$build/screen-tour}")
cmake --build "$build" --target screen-tour >&2
rm -rf "$out"
mkdir -p "$out"
QTWEBENGINE_DISABLE_SANDBOX=1 "$here/with-keyring.sh" "$build/tests/screen-tour" "${mode[@]}" "$out"
