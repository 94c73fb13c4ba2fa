#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# kill -9 of the results server in the middle of a wrk load, then a restart: every result that
# was answered 200 must be in the database. wrk gives the load; sender.py sends results alongside
# and notes each one answered 200 by name, so the check is by name, not only by count.
#   bench/server/kill9.sh [seconds before the kill] [postgresql ADDRESS]
# PostgreSQL: the database must exist and be empty.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=${BRICKWALL_SERVER:-$here/../../build/brickwall-server}
before=${1:-8}
address=${3:-}
work=$(mktemp -d)
chmod 755 "$work" # psql's \copy and the server read from here
trap 'kill -9 "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
if [[ -n $address ]]; then database=(--database "$address"); else database=(--data-dir "$work"); fi

start_server() {
  : >"$work/out"
  "$server" --listen "127.0.0.1:${1:-0}" --rate-limit 0 --no-access-log "${database[@]}" >"$work/out" 2>>"$work/err" &
  pid=$!
  for _ in $(seq 100); do grep -q "listening" "$work/out" 2>/dev/null && break; sleep 0.05; done
  port=$(grep -o 'port [0-9]*' "$work/out" | cut -d' ' -f2)
}

# SQL on the database: the number of rows, and of named results missing from them.
query() {
  if [[ -n $address ]]; then
    psql -qAt "$address" -v ON_ERROR_STOP=1 -c "$1" -c "$2" -c "$3"
  else
    printf '%s;\n.import %s answered\n%s;\n' "$1" "$work/answered" "$3" | sqlite3 "$work/results.sqlite"
  fi
}

start_server
wrk -t2 -c100 -d"$((before + 5))s" -s "$here/results.lua" "http://127.0.0.1:$port" >"$work/wrk" 2>&1 &
wrk_pid=$!
python3 "$here/sender.py" "http://127.0.0.1:$port" 8 "$work/answered" &
sender_pid=$!
sleep "$before"
kill -9 "$pid"
wait "$sender_pid" || true
wait "$wrk_pid" || true

start_server "$port"
healthy=$(curl -s "http://127.0.0.1:$port/healthz")
sed -i '/^$/d' "$work/answered"
read -r rows missing < <(query "CREATE TEMP TABLE answered (surname TEXT)" "\\copy answered FROM '$work/answered'" \
  "SELECT (SELECT COUNT(*) FROM results), COUNT(*) FROM answered a WHERE NOT EXISTS (SELECT 1 FROM results r WHERE r.surname = a.surname)" | tr '|' ' ')
wrk_answered=$(sed -n 's/^answered 200: //p' "$work/wrk")
named=$(wc -l <"$work/answered")
echo "killed after ${before}s; rows after restart: $rows; answered 200: wrk $wrk_answered + named $named"
echo "named results answered 200 but missing: $missing; restarted server: $healthy"
[[ $missing -eq 0 && $rows -ge $((wrk_answered + named)) ]]
