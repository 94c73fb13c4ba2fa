#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# brickwall-server's backup command while the server takes results from 100 wrk connections
# and from sender.py, which notes each result answered 200 by name as the answer comes. Just
# before the backup starts, the names answered so far and the rows committed so far are taken;
# the copy must open, pass PRAGMA integrity_check, hold every one of those names and at least
# those rows.
#   bench/server/backup-under-load.sh [seconds of load before the backup]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=${BRICKWALL_SERVER:-$here/../../build/brickwall-server}
before=${1:-5}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

"$server" --listen 127.0.0.1:0 --rate-limit 0 --no-access-log --data-dir "$work" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 100); do grep -q "listening" "$work/out" 2>/dev/null && break; sleep 0.05; done
port=$(grep -o 'port [0-9]*' "$work/out" | cut -d' ' -f2)

wrk -t2 -c100 -d"$((before + 10))s" -s "$here/results.lua" "http://127.0.0.1:$port" >"$work/wrk" 2>&1 &
wrk_pid=$!
python3 "$here/sender.py" "http://127.0.0.1:$port" 4 "$work/answered" &
sender_pid=$!
sleep "$before"

# Everything answered up to here is committed: the server answers a result only after that.
cp "$work/answered" "$work/answered-before"
rows_before=$(sqlite3 "file:$work/results.sqlite?mode=ro" "SELECT COUNT(*) FROM results")
start=$EPOCHREALTIME
"$server" --data-dir "$work" backup "$work/copy.sqlite"
took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
rows_live_after=$(sqlite3 "file:$work/results.sqlite?mode=ro" "SELECT COUNT(*) FROM results")

wait "$wrk_pid" || true
kill -TERM "$pid"; wait "$pid" || true
wait "$sender_pid" || true

integrity=$(sqlite3 "$work/copy.sqlite" "PRAGMA integrity_check")
rows_copy=$(sqlite3 "$work/copy.sqlite" "SELECT COUNT(*) FROM results")
sed -i '/^$/d' "$work/answered-before"
named=$(wc -l <"$work/answered-before")
missing=$(printf 'CREATE TEMP TABLE answered (surname TEXT);\n.import %s answered\nSELECT COUNT(*) FROM answered a WHERE NOT EXISTS (SELECT 1 FROM results r WHERE r.surname = a.surname);\n' \
  "$work/answered-before" | sqlite3 "$work/copy.sqlite")
sed -n 's/^answered 200: /wrk answered 200 in all: /p; s/^accepted\/s: /wrk accepted\/s: /p' "$work/wrk"
echo "backup took ${took}s under load; rows committed before it: $rows_before, in the copy: $rows_copy, live just after: $rows_live_after"
echo "integrity_check of the copy: $integrity; named results answered before the backup: $named, missing from the copy: $missing"
[[ $integrity == ok && $missing -eq 0 && $named -gt 0 && $rows_copy -ge $rows_before && $rows_copy -le $rows_live_after ]]
