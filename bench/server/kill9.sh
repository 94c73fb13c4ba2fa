#!/usr/bin/env bash
# kill -9 of the results server in the middle of a wrk load, then a restart: every result that
# was answered 200 must be in the database. wrk gives the load; sender.py sends results alongside
# and notes each one answered 200 by name, so the check is by name, not only by count.
#   bench/server/kill9.sh [seconds before the kill]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=${BRICKWALL_SERVER:-$here/../../build/brickwall-server}
before=${1:-8}
work=$(mktemp -d)
trap 'kill -9 "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

start_server() {
  : >"$work/out"
  "$server" --listen "127.0.0.1:${1:-0}" --rate-limit 0 --no-access-log --data-dir "$work" >"$work/out" 2>>"$work/err" &
  pid=$!
  for _ in $(seq 100); do grep -q "listening" "$work/out" 2>/dev/null && break; sleep 0.05; done
  port=$(grep -o 'port [0-9]*' "$work/out" | cut -d' ' -f2)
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
rows=$(sqlite3 "$work/results.sqlite" "SELECT COUNT(*) FROM results")
wrk_answered=$(sed -n 's/^answered 200: //p' "$work/wrk")
named=$(grep -c . "$work/answered" || true)
missing=$(sqlite3 "$work/results.sqlite" <<SQL
CREATE TEMP TABLE answered (surname TEXT);
.import $work/answered answered
SELECT COUNT(*) FROM answered a WHERE a.surname <> '' AND NOT EXISTS (SELECT 1 FROM results r WHERE r.surname = a.surname);
SQL
)
healthy=$(curl -s "http://127.0.0.1:$port/healthz")
echo "killed after ${before}s; rows after restart: $rows; answered 200: wrk $wrk_answered + named $named"
echo "named results answered 200 but missing: $missing; restarted server: $healthy"
[[ $missing -eq 0 && $rows -ge $((wrk_answered + named)) ]]
