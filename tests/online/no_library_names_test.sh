#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when one of the given libraries or programs defines a name of libcurl's own: a program
# that links both would run whichever the linker picks, and which one it picks changes with the
# order of the link line.
#   no_library_names_test.sh FILE...
set -u
symbols=$(nm --defined-only "$@") || { echo "nm could not read $*"; exit 1; }
found=$(printf '%s\n' "$symbols" | grep -w 'curl_[a-z_]*')
if [ -n "$found" ]; then
  echo "libcurl's names defined here:"
  echo "$found"
  exit 1
fi
