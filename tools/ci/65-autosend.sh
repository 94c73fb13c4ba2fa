#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Every finished game sent by itself, end to end: a pupil whose Game.ini asks for it wins a game
# under Xvfb while the results server is down; the game waits in the data folder's send queue;
# the server is started; the next start of the game sends it; the server lists it once, and one
# more start sends nothing again.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ci/lib/xserver.sh

work=$(mktemp -d)
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  stop_x_servers
  rm -rf "$work"
}
trap cleanup EXIT

# The body of a GET; fails on any error.
get() {
  python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1], timeout=10).read().decode("utf-8-sig"))' "$1" 2>/dev/null
}

fail() {
  echo "autosend: FAILED: $*" >&2
  tail -n 20 "$work/pupil/game.log" 2>/dev/null >&2 || true
  exit 1
}

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
server="http://127.0.0.1:$port"
mkdir -p "$work/pupil/Data" "$work/server"
cat >"$work/pupil/Data/Game.ini" <<INI
<?xml version="1.0" encoding="UTF-8"?>
<settings>
  <language><default>4</default></language>
  <match><default>false</default><id></id></match>
  <connection>
    <server>$server</server>
    <autosend>true</autosend>
    <proxy></proxy><timeout>1</timeout><login></login><passwd></passwd>
  </connection>
</settings>
INI

start_x_server --wm
pupil=(python3 tests/desktop/autosend_game.py --display "$X_DISPLAY" --program build/brickwall
       --helper build/tests/desktop/e2e_helper --work "$work/pupil")
queue="$work/pupil/Data/SendQueue.dat"

# 1. The server is down: the game ends, its send fails, and it waits in the queue.
"${pupil[@]}" play --seed "${BRICKWALL_AUTOSEND_SEED:-$(date +%s)}" ${BRICKWALL_SCREENSHOT_DIR:+--screenshots "$BRICKWALL_SCREENSHOT_DIR"} \
  >"$work/played.json" || fail "the game could not be played"
score=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["score"])' "$work/played.json")
surname=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["surname"])' "$work/played.json")
[[ -f "$queue" ]] || fail "no send queue after a game with the server down"
[[ $(wc -l <"$queue") -eq 1 ]] || fail "the queue holds $(wc -l <"$queue") games, not 1"
[[ $(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["sendFailed"])' "$work/played.json") == True ]] \
  || fail "the failed send left no word on stderr"
echo "autosend: server down, game of score $score queued"

# 2. The server comes up; the next start of the game sends the queue.
build/brickwall-server --listen "127.0.0.1:$port" --data-dir "$work/server" --full-names \
  2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
  get "$server/healthz" >/dev/null && break
  sleep 0.1
done
get "$server/healthz" >/dev/null || fail "brickwall-server did not start"
"${pupil[@]}" start --wait 30 >"$work/started.json" || fail "the game could not be started again"
[[ ! -f "$queue" ]] || fail "the queue was not sent at the next start"

# 3. One more start: nothing is left to send, and the server lists the game once.
"${pupil[@]}" start --wait 2 >/dev/null || fail "the game could not be started a third time"
csv=$(get "$server/results.csv?lang=EN&period=all") || fail "no list from the server"
listed=$(grep -c ",$surname," <<<"$csv" || true)
[[ "$listed" -eq 1 ]] || fail "the server lists the game $listed times:"$'\n'"$csv"
grep ",$surname," <<<"$csv" | grep -q ",$score," || fail "the listed score is not $score:"$'\n'"$csv"
echo "autosend: sent at the next start, listed once: $(grep ",$surname," <<<"$csv")"
