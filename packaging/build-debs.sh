#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the two Debian packages (brickwall, brickwall-server) as a Debian package build
# would: in a folder of its own, without tests or benchmarks, compiled and linked with
# dpkg-buildflags' hardening flags (fortify, stack protector, read-only relocations, bind now).
#   packaging/build-debs.sh [FOLDER]     (default build-deb); the .deb files land in FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-deb}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake has no CPPFLAGS: the preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Build type None, as debhelper sets it: the flags above are all there is.
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DBRICKWALL_BENCH=OFF \
  -DBRICKWALL_SERVER=ON "${launcher[@]}" >/dev/null
nice cmake --build "$folder"
rm -f "$folder"/brickwall_*.deb "$folder"/brickwall-server_*.deb
(cd "$folder" && cpack -G DEB >/dev/null)
ls "$folder"/brickwall_*.deb "$folder"/brickwall-server_*.deb
