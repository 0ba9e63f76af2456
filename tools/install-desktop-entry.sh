#!/usr/bin/env bash
# tools/install-desktop-entry.sh [build-dir]: installs the application's desktop entry with its
# three quick actions for the current user (~/.local/share/applications) and the action icons
# (~/.local/share/icons/hicolor/48x48/apps), pointing Exec at the binary, built (and the folder
# configured) first. build-dir: default build.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-build}")
./tools/need-build.sh "$dir" brokerapp
bin="$dir/app/brokerapp"
data=${XDG_DATA_HOME:-$HOME/.local/share}
apps="$data/applications"
icons="$data/icons/hicolor/48x48/apps"
mkdir -p "$apps" "$icons"
for n in 01 02 03; do
    install -m 0644 "resources/images/qx_discover_icon_$n.png" "$icons/"
done
install -m 0644 resources/images/loading_logo.png "$icons/brokerapp.png"
# Exec keys take a quoted absolute path; a path with a blank stays one argument.
sed "s|^Exec=brokerapp|Exec=\"$bin\"|" app/brokerapp.desktop >"$apps/brokerapp.desktop"
chmod 0644 "$apps/brokerapp.desktop"
command -v update-desktop-database >/dev/null && update-desktop-database "$apps" || true
echo "installed $apps/brokerapp.desktop"
