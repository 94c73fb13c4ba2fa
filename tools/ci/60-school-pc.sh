#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A school's PC: a settings file for the whole PC (found through XDG_CONFIG_DIRS) names a local
# brickwall-server and a results folder shared by the PC's pupils. A pupil who never played
# (a fresh home folder, no Game.ini) plays a game through the real X keyboard and sends the
# result; the result must arrive at the server's /results.csv. Run as root, the pupil is a
# numeric user id of its own, and a second pupil id of the same group saves a result too: the
# top-20 window then shows both (a screenshot is kept when BRICKWALL_SCREENSHOTS names a folder).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ci/lib/xserver.sh

work=$(mktemp -d)
chmod 0755 "$work"
server_pid=
window_pid=
cleanup() {
  [[ -n $window_pid ]] && kill "$window_pid" 2>/dev/null
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null
  stop_x_servers
  rm -rf "$work"
}
trap cleanup EXIT

two_pupils=false
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null; then
  two_pupils=true
fi
pupil_a=47111
pupil_b=47112
pupils=47110

# GET URL: the body, or a failure.
get() {
  python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1], timeout=10).read().decode())' "$1"
}

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
build/brickwall-server --listen "127.0.0.1:$port" --data-dir "$work/server" --full-names 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
  get "http://127.0.0.1:$port/healthz" >/dev/null 2>&1 && break
  sleep 0.1
done

mkdir -p "$work/xdg/brickwall" "$work/shared" "$work/home-a" "$work/home-b"
shared_element=
if $two_pupils; then
  chgrp "$pupils" "$work/shared"
  chmod 2775 "$work/shared"
  chown "$pupil_a:$pupil_a" "$work/home-a"
  chown "$pupil_b:$pupil_b" "$work/home-b"
  chmod 0700 "$work/home-a" "$work/home-b"
  shared_element="<results><folder>$work/shared</folder></results>"
fi
cat >"$work/xdg/brickwall/Game.ini" <<INI
<?xml version="1.0" encoding="UTF-8"?>
<settings>
  <language><default>4</default></language>
  <connection><server>http://127.0.0.1:$port</server><timeout>1</timeout></connection>
  $shared_element
</settings>
INI
export XDG_CONFIG_DIRS=$work/xdg

start_x_server --wm
run_as=()
if $two_pupils; then
  run_as=(--run-as "$pupil_a:$pupil_a:$pupils")
  install -d -m 0777 "$work/play"
fi
python3 tests/desktop/play_as_new_pupil.py --display "$X_DISPLAY" --program build/brickwall --home "$work/home-a" \
  --work "$work/play" "${run_as[@]}" ${BRICKWALL_SCREENSHOTS:+--screenshots "$BRICKWALL_SCREENSHOTS"} | tee "$work/play.json"

csv=$(get "http://127.0.0.1:$port/results.csv?lang=EN&period=all")
grep -q "Emily" <<<"$csv" || { echo "FAIL: the result did not arrive; /results.csv:"; echo "$csv"; exit 1; }
echo "/results.csv: $(grep -c Emily <<<"$csv") result of the new pupil"

if $two_pupils; then
  setpriv --reuid "$pupil_b" --regid "$pupil_b" --groups "$pupils" -- env HOME="$work/home-b" \
    sh -c 'umask 022; exec "$@"' sh build/tests/storage/results_writer add "$work/home-b/Data" EN 1 Boris >/dev/null
  list=$(build/tests/storage/results_writer list "$work/home-a/Data" EN)
  grep -q '^Emily ' <<<"$list" && grep -q '^Boris0 ' <<<"$list" || { echo "FAIL: one top list expected: $list"; exit 1; }
  echo "one top-20 for both pupils: $(tr '\n' ' ' <<<"$list")"
  if [[ -n ${BRICKWALL_SCREENSHOTS:-} ]]; then
    setpriv --reuid "$pupil_b" --regid "$pupil_b" --groups "$pupils" -- env HOME="$work/home-b" DISPLAY="$X_DISPLAY" \
      build/tests/online/show_windows topten 4 "$work/home-b/Data" &
    window_pid=$!
    sleep 2
    import -display "$X_DISPLAY" -window root "$BRICKWALL_SCREENSHOTS/shared-top20.png"
  fi
fi
echo "PASS"
