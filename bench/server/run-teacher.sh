#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The teachers' pages as the running server answers them: fills a database with 100 000 results
# of 2 000 pupils in 40 schools (bench_teacher --fill), serves it, asks for a school page, a
# pupil's page and the class plot of one school REQUESTS times each, and prints the median and
# the 90th percentile of the times the server's request log gives (from the request's arrival
# to the last byte handed to the socket).
#   bench/server/run-teacher.sh [sqlite | postgresql ADDRESS] [REQUESTS]
# PostgreSQL: the database must exist; an empty one is filled, a filled one used as found.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BRICKWALL_BUILD:-$here/../../build}
kind=${1:-sqlite}
if [[ $kind == postgresql ]]; then address=$2; requests=${3:-50}; else requests=${2:-50}; fi

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"' EXIT
if [[ $kind == postgresql ]]; then
  database=(--database "$address")
else
  address=$work/results.sqlite
  database=(--data-dir "$work")
fi
"$build/bench/bench_teacher" --fill "$address" --public-url http://server >"$work/links"
path=$(head -1 "$work/links" | sed 's|.*http://server||')
"$build/brickwall-server" --listen 127.0.0.1:0 --rate-limit 0 "${database[@]}" >"$work/out" 2>"$work/log" &
pid=$!
for _ in $(seq 100); do grep -q "listening" "$work/out" 2>/dev/null && break; sleep 0.05; done
base=http://127.0.0.1:$(grep -o 'port [0-9]*' "$work/out" | cut -d' ' -f2)

# The first pupil of the school's page, as its link stands in the school page.
pupil=$(curl -fsS "$base$path?lang=CZ" | grep -o '/pupil?[^"]*' | head -1 | sed 's/&amp;/\&/g')
for page in "$path?lang=CZ" "$path$pupil" "$path/class?lang=CZ"; do
  for _ in $(seq "$requests"); do curl -fsS -o /dev/null "$base$page"; done
done
kill -TERM "$pid"; wait "$pid" || true; pid=

report() {
  grep -E "^GET /school/\[token\]$1 200 " "$work/log" | awk '{ sub("ms", "", $4); print $4 }' | sort -n |
    awk -v name="$2" '{ t[NR] = $1 } END { printf "%-12s %4d requests  median %6.1f ms  90%% %6.1f ms\n", name, NR, t[int((NR + 1) / 2)], t[int(NR * 0.9)] }'
}
echo "$kind, $(head -1 "$work/links" | cut -d' ' -f1-3):"
report "" "school page"
report "/pupil" "pupil page"
report "/class" "class plot"
