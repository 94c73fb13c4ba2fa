#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when the shared results room includes a header of the game, or the results server one
# beyond that room: the server builds without the game's core, so a header-only piece of the
# game would slip into it unnoticed by the linker. The generated version header and the
# header-only basics of base/ belong to both.
#   room_includes_test.sh SOURCE_DIR   (the folder that holds results/ and server/)
set -u
src=$1
[ -d "$src/results" ] && [ -d "$src/server" ] || { echo "no results/ and server/ in $src"; exit 1; }
found=$( (grep -rHn '#include "' "$src/results" | grep -v -E '#include "(results/|base/|brickwallversion\.h")';
  grep -rHn '#include "' "$src/server" | grep -v -E '#include "(server/|results/|base/|brickwallversion\.h")') )
if [ -n "$found" ]; then
  echo "includes outside the room:"
  echo "$found"
  exit 1
fi
