#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the screenshots of the game (for its web page and the README) by playing the game on a private X
# server with the US layout: the filled new-game window over the main window, and a game in
# progress. Writes new-game.png and game.png into the folder given (packaging/screenshots).
#   QT_SCALE_FACTOR=1.5 tools/make-screenshots.sh /tmp/shots   at another scale
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-packaging/screenshots}
source tools/ci/lib/xserver.sh
work=$(mktemp -d)
trap 'stop_x_servers; rm -rf "$work"' EXIT

tools/build.sh >/dev/null
X_SCREEN=2560x1600x24 start_x_server --wm
python3 tests/desktop/play_on_layout.py --display "$X_DISPLAY" --layout us --locale en_US.UTF-8 --lan 4 \
  --program build/brickwall --helper build/tests/desktop/e2e_helper --work "$work/game" --seed 7 \
  --screenshots "$out" --only-screenshots >/dev/null
identify -format '%f %wx%h\n' "$out/new-game.png" "$out/game.png"
