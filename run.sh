#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds and starts the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh --game
exec build/brickwall "$@"
