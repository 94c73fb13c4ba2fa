#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages that are missing.
#   (no argument)  what the game's build and the game need
#   --tests        also the results server's libraries, the test and benchmark libraries and what
#                  the tests and CI stages run (X server, proxies, databases, sanitizers,
#                  packaging validators)
set -euo pipefail

packages=(
  # the game's build and the game
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libgl1-mesa-dev qt6-translations-l10n
  libpugixml-dev libcurl4-openssl-dev libcanberra-dev libcanberra-pulse
  fonts-dejavu-core
)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(
    # the results server
    libmicrohttpd-dev libssl-dev libsqlite3-dev libpq-dev
    # test and benchmark libraries
    libgtest-dev libbenchmark-dev
    # a real X server, a window manager, national keyboard layouts, screenshots
    xvfb xauth xdotool imagemagick openbox x11-xkb-utils x11-utils
    # real peers for the online tests
    tinyproxy postgresql sqlite3 openssl python3 wrk chromium
    # sanitizers and fuzzing
    clang libclang-rt-14-dev libfuzzer-14-dev
    # packaging and its validators
    desktop-file-utils appstream lintian dpkg-dev file fakeroot reuse
    # a Wayland compositor without a screen, its virtual keyboard, the accessibility bus
    sway xwayland wtype qt6-wayland python3-pyatspi at-spi2-core
  )
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "Missing packages and no sudo: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
