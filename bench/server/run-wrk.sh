#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Load on the results server with wrk: 100 connections sending distinct valid results, then
# the rows in the database compared with the 200 answers.
#   bench/server/run-wrk.sh [sqlite|postgresql ADDRESS] [seconds]
# PostgreSQL: the database must exist and be empty; its results table is counted with psql.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=${BRICKWALL_SERVER:-$here/../../build/brickwall-server}
kind=${1:-sqlite}
if [[ $kind == postgresql ]]; then address=$2; seconds=${3:-30}; else seconds=${2:-30}; fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
if [[ $kind == postgresql ]]; then
  database=(--database "$address")
else
  database=(--data-dir "$work")
fi
"$server" --listen 127.0.0.1:0 --rate-limit 0 --no-access-log "${database[@]}" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 100); do grep -q "listening" "$work/out" 2>/dev/null && break; sleep 0.05; done
port=$(grep -o 'port [0-9]*' "$work/out" | cut -d' ' -f2)

wrk -t2 -c100 -d"${seconds}s" --latency -s "$here/results.lua" "http://127.0.0.1:$port" | tee "$work/wrk"
# The server's own processor time: on a shared machine a steadier measure than requests per second.
ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
echo "server cpu seconds: $(echo "$ticks / $(getconf CLK_TCK)" | bc -l | cut -c1-6)"
kill -TERM "$pid"; wait "$pid" || true

answered=$(sed -n 's/^answered 200: //p' "$work/wrk")
if [[ $kind == postgresql ]]; then
  rows=$(psql -At "$address" -c "SELECT COUNT(*) FROM results")
else
  rows=$(sqlite3 "$work/results.sqlite" "SELECT COUNT(*) FROM results")
fi
echo "rows stored: $rows, answered 200: $answered, lost: $((answered - rows))"
