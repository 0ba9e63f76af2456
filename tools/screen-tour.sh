#!/usr/bin/env bash
# tools/screen-tour.sh [--hostile | --keyboard] [OUTPUT_DIR]: pictures of every screen of the application
# against the demo service, offscreen (signed out, signed in with filled lists, a new
# consultant's empty ones, each kind of alert), and OUTPUT_DIR/index.html showing them side by
# side. Each picture's layout faults are printed as "finding" lines. --hostile: every text a
# person reads in the service's replies (the records and the profile) is a hostile one (long,
# unbroken, mixed scripts, right-to-left marks, empty), each field getting each kind in turn.
# --keyboard: only the controls Tab never reaches are findings, and any of them fails the run.
# The last line reads "N pictures, layout faults: F, index: ..."; a tour that did not run to its
# end prints no such line, says so on standard error and fails. Default folder:
# build/screen-tour; BUILD_DIR (default build) holds the program, built (and configured) first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build}
mode=()
if [[ ${1:-} == --hostile || ${1:-} == --keyboard ]]; then
    mode=("$1")
    shift
fi
out=$(realpath -m "${1:-$build/screen-tour}")
"$here/need-build.sh" "$build" screen-tour
rm -rf "$out"
mkdir -p "$out"
status=0
QTWEBENGINE_DISABLE_SANDBOX=1 "$here/with-keyring.sh" "$build/tests/screen-tour" "${mode[@]}" "$out" ||
    status=$?
# Its last line counts the layout faults; a tour that ended before it says so where a pipeline
# that reads the findings does not hide it.
if [ "$status" -ne 0 ]; then
    echo "screen-tour: the tour did not run to its end (exit $status): no layout count" >&2
fi
exit "$status"
