#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds and runs every test, then the further CI stages.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --tests
tools/build.sh
export QT_QPA_PLATFORM=offscreen
SECONDS=0
ctest --test-dir build --output-on-failure -j "$(nproc)"
echo "== unit and integration tests took ${SECONDS}s"

# Further stages (sanitizers, fuzzing, packaging, desktop runs): tools/ci/NN-name.sh, in order.
for stage in tools/ci/[0-9]*.sh; do
  [[ -e "$stage" ]] || continue
  echo "== $stage"
  SECONDS=0
  bash "$stage"
  echo "== $stage took ${SECONDS}s"
done
