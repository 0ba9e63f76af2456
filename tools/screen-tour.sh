#!/usr/bin/env bash
# tools/screen-tour.sh [OUTPUT_DIR]: pictures of every screen of the application against the
# demo service, offscreen (signed out, signed in with filled lists, a new consultant's empty
# ones, each kind of alert), and OUTPUT_DIR/index.html showing them side by side. Default
# folder: build/screen-tour.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build}
out=$(realpath -m "${1:-$build/screen-tour}")
cmake --build "$build" --target screen-tour
rm -rf "$out"
mkdir -p "$out"
QTWEBENGINE_DISABLE_SANDBOX=1 "$here/with-keyring.sh" "$build/tests/screen-tour" "$out"
