#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The whole game played through real X keyboards: for each national layout (cz, de, pl, sk,
# us) a pupil registers by typing in the new-game window and wins games at levels 55 and 60,
# every character sent as the key events of that layout. The layouts run side by side, each
# on its own X server with a window manager.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ci/lib/xserver.sh
trap stop_x_servers EXIT

work=$(mktemp -d)
trap 'stop_x_servers; rm -rf "$work"' EXIT

layouts=(cz:cs_CZ.UTF-8:0 de:de_DE.UTF-8:1 pl:pl_PL.UTF-8:2 sk:sk_SK.UTF-8:3 us:en_US.UTF-8:4)
pids=()
displays=()
seed=${BRICKWALL_KEYBOARD_SEED:-$(date +%s)}
echo "keyboard test seed: $seed (BRICKWALL_KEYBOARD_SEED repeats a run)"
for entry in "${layouts[@]}"; do
  IFS=: read -r layout locale lan <<<"$entry"
  start_x_server --wm
  displays+=("$X_DISPLAY")
  python3 tests/desktop/play_on_layout.py --display "$X_DISPLAY" --layout "$layout" --locale "$locale" \
    --lan "$lan" --program build/brickwall --helper build/tests/desktop/e2e_helper \
    --work "$work/$layout" --seed "$((seed + lan))" >"$work/$layout.json" 2>"$work/$layout.err" &
  pids+=("$!")
done

# A game is lost when no key comes for 2.4 s; on a machine loaded by other work a run can miss
# that, so a failed layout gets one more run alone before the stage fails.
failed=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" && continue
  IFS=: read -r layout locale lan <<<"${layouts[$i]}"
  echo "--- $layout failed, running it once more alone:"
  cat "$work/$layout.err"
  rm -rf "${work:?}/$layout"
  if ! python3 tests/desktop/play_on_layout.py --display "${displays[$i]}" --layout "$layout" --locale "$locale" \
      --lan "$lan" --program build/brickwall --helper build/tests/desktop/e2e_helper \
      --work "$work/$layout" --seed "$((seed + lan))" >"$work/$layout.json" 2>"$work/$layout.err"; then
    failed=1
    echo "--- $layout failed again:"
    cat "$work/$layout.err"
    tail -n 20 "$work/$layout/game.log" 2>/dev/null || true
  fi
done

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
print(f"{'layout':<7}{'games won':>10}{'key set':>9}{'chars typed':>13}{'by dead key':>13}{'key presses':>13}  not typeable")
for layout in ["cz", "de", "pl", "sk", "us"]:
    path = os.path.join(work, layout + ".json")
    text = open(path, encoding="utf-8").read().strip() if os.path.exists(path) else ""
    if not text:
        print(f"{layout:<7}{'FAILED':>10}")
        continue
    r = json.loads(text)
    missing = " ".join(r["missing"]) or "none"
    print(f"{layout:<7}{r['gamesWon']:>10}{r['keySet']:>9}{r['charactersTyped']:>13}{r['byDeadKey']:>13}{r['keyPresses']:>13}  {missing}")
PY
exit "$failed"
