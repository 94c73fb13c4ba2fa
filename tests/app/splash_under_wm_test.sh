#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Under a real window manager (openbox on Xvfb) a key press skips the splash window: the key,
# sent as a real keyboard event to whatever has the focus, must open the main window long
# before the splash's own 16 s are up. Skips (77) where Xvfb, openbox or xdotool are missing.
set -uo pipefail
game=${1:?usage: splash_under_wm_test.sh path/to/brickwall}

for tool in Xvfb openbox xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh --tests)"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display itself and names it on fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_for 100 test -s "$work/display" || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

HOME="$work" openbox >/dev/null 2>&1 &
pids+=($!)
# An EWMH window manager answers the desktop count.
wait_for 100 xdotool get_num_desktops || { echo "FAIL: openbox did not start"; exit 1; }

QT_QPA_PLATFORM=xcb "$game" --data-dir "$work/data" >"$work/game.log" 2>&1 &
pids+=($!)
wait_for 100 xdotool search --onlyvisible --class brickwall || { echo "FAIL: no splash window"; cat "$work/game.log"; exit 1; }
sleep 0.5 # the window manager has placed and decorated it

if xdotool search --onlyvisible --name 'VERKO' >/dev/null 2>&1; then
  echo "FAIL: the main window is up before any key"
  exit 1
fi
xdotool key space
if wait_for 50 xdotool search --onlyvisible --name 'VERKO'; then
  echo "PASS: a key press skipped the splash"
  exit 0
fi
echo "FAIL: a key press did not skip the splash (focus: $(xdotool getwindowfocus getwindowname 2>&1))"
exit 1
