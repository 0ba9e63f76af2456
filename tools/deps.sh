#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the application.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config git openssl ca-certificates lld \
    qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-httpserver-dev qt6-websockets-dev \
    qt6-webengine-dev libqt6opengl6-dev libgl-dev libqt6sql6-sqlite \
    libsqlite3-dev libqrencode-dev libzbar-dev qtkeychain-qt6-dev \
    gnome-keyring dbus dbus-x11 fonts-noto-cjk xvfb xauth libxkbcommon-x11-0 valgrind \
    qt6-translations-l10n x11-apps imagemagick \
    libxcb-cursor0 libxcb-icccm4 libxcb-keysyms1 libxcb-shape0 libxcb-xkb1 \
    libxcb-render-util0 libxcb-image0 >/dev/null
