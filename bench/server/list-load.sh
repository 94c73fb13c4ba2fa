#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# List pages while results arrive: a server is filled with at least 100 000 results of 2 000
# pupils in 40 schools (SQLite), then results are sent by wrk (100 connections) while school-
# filtered list pages are asked for 20 times a second. Prints the time of a filtered page alone and
# the results' latency with and without the pages.
#   bench/server/list-load.sh [seconds]      BRICKWALL_SERVER names the program (default: build/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=${BRICKWALL_SERVER:-$here/../../build/brickwall-server}
seconds=${1:-15}

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
"$server" --listen 127.0.0.1:0 --rate-limit 0 --no-access-log --data-dir "$work" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 100); do grep -q "listening" "$work/out" 2>/dev/null && break; sleep 0.05; done
base="http://127.0.0.1:$(grep -o 'port [0-9]*' "$work/out" | cut -d' ' -f2)"

until [[ $(sqlite3 "$work/results.sqlite" "SELECT COUNT(*) FROM results") -ge 100000 ]]; do
  wrk -t2 -c50 -d5s -s "$here/fill.lua" "$base" >/dev/null
done
echo "results stored: $(sqlite3 "$work/results.sqlite" "SELECT COUNT(*) FROM results")"

page() { curl -s -o /dev/null -w "%{time_total}\n" "$base/?lang=CZ&period=all&school=$1"; }
# Every school once (no page is cached yet), the median of the times.
for n in $(seq 0 39); do page "Z%C5%A0+%C3%9Avoz+$n+Brno"; done | sort -n | awk '{t[NR]=$1} END {printf "school page alone: median %.1f ms\n", t[int(NR/2)+1]*1000}'

echo "results alone:"
wrk -t2 -c100 -d"${seconds}s" --latency -s "$here/results.lua" "$base" | grep -E "^ +(50|99)%|Requests/sec"
echo "results while 20 school pages a second are asked for:"
(for i in $(seq $((seconds * 20))); do page "Z%C5%A0+%C3%9Avoz+$((i % 40))+Brno" >>"$work/pages" & sleep 0.05; done; wait) &
pages=$!
wrk -t2 -c100 -d"${seconds}s" --latency -s "$here/results.lua" "$base" | grep -E "^ +(50|99)%|Requests/sec"
wait "$pages"
sort -n "$work/pages" | awk '{t[NR]=$1} END {printf "school pages meanwhile: %d, median %.1f ms, slowest %.1f ms\n", NR, t[int(NR/2)+1]*1000, t[NR]*1000}'
