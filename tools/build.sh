#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures and builds the project into build/.
#   (no argument)  everything: the game, the results server, the tests and the benchmarks
#   --game         only the game, with the game's packages alone; in a build folder that is
#                  already configured for everything, only the game's target is built
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == "--game" ]]; then
  switches=(-DBUILD_TESTING=OFF -DBRICKWALL_SERVER=OFF -DBRICKWALL_BENCH=OFF)
  if [[ -f build/build.ninja ]] && grep -q '^BUILD_TESTING:BOOL=ON' build/CMakeCache.txt; then
    exec cmake --build build --target brickwall
  fi
else
  switches=(-DBUILD_TESTING=ON -DBRICKWALL_SERVER=ON -DBRICKWALL_BENCH=ON)
fi

# Configure when the folder is new or was configured with other switches.
configured=true
[[ -f build/build.ninja ]] || configured=false
for switch in "${switches[@]}"; do
  entry=${switch#-D}
  grep -q "^${entry%%=*}:BOOL=${entry#*=}\$" build/CMakeCache.txt 2>/dev/null || configured=false
done
if ! $configured; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${switches[@]}" "${launcher[@]}"
fi
cmake --build build
