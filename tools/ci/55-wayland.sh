#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The game on a Wayland compositor, beside the X stages: sway with its headless back-end (no
# screen, no X server), the game started with no X display, a pupil registered and a whole
# Czech game played through wtype (dead keys included), every window read from the
# accessibility bus (0 controls without a name, 0 that cannot take the focus), the stored result
# decoded; then the game started as an X program on sway's Xwayland. Sway refuses to run as root: as root the stage runs as an ordinary user
# (BRICKWALL_CI_UID, 65534 by default), who must be able to read the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in sway wtype dbus-run-session setpriv; do
  command -v "$tool" >/dev/null || { echo "55-wayland: $tool is missing (tools/install-deps.sh --tests)" >&2; exit 1; }
done
# python3-pyatspi is Debian's: its python, whatever else PATH holds.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "55-wayland: python3-pyatspi is missing" >&2; exit 1; }
[[ -x build/brickwall && -x build/tests/desktop/e2e_helper ]] ||
  { echo "55-wayland: build the game and e2e_helper first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run" "$work/home"
run=()
if [[ $(id -u) -eq 0 ]]; then
  uid=${BRICKWALL_CI_UID:-65534}
  chown -R "$uid:$uid" "$work"
  run=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
fi

seed=${BRICKWALL_WAYLAND_SEED:-$(date +%s)}
echo "wayland stage seed: $seed (BRICKWALL_WAYLAND_SEED repeats a run)"
status=0
# The whole game natively on Wayland; then the start as an X program on sway's Xwayland.
for mode in wayland xwayland; do
  echo "=== $mode"
  switch=()
  [[ $mode == xwayland ]] && switch=(--xwayland)
  result=0
  "${run[@]}" env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" LANG=C.UTF-8 \
    dbus-run-session -- /usr/bin/python3 tests/desktop/play_on_wayland.py --program "$PWD/build/brickwall" \
    --helper "$PWD/build/tests/desktop/e2e_helper" --work "$work/$mode" --seed "$seed" "${switch[@]}" || result=$?
  if [[ $mode == wayland ]]; then
    for tree in "$work"/wayland/tree-*.txt; do
      [[ -f "$tree" ]] || continue
      echo "--- $(basename "$tree" .txt)"
      cat "$tree"
    done
  fi
  if [[ $result -ne 0 ]]; then
    status=$result
    echo "--- game.log"; tail -n 20 "$work/$mode/game.log" 2>/dev/null || true
    echo "--- sway.log"; tail -n 20 "$work/$mode/sway.log" 2>/dev/null || true
  fi
done
exit "$status"
