#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The wrk load run (run-wrk.sh: 100 connections, SQLite) on two server programs, taking turns so
# that both meet the same load on the machine, and their figures side by side.
#   bench/server/compare-wrk.sh BEFORE_BINARY AFTER_BINARY [seconds] [rounds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
before=$1
after=$2
seconds=${3:-20}
rounds=${4:-2}

run() {
  BRICKWALL_SERVER=$1 "$here/run-wrk.sh" sqlite "$seconds" 2>&1 |
    awk '/^accepted\/s:/ {accepted=$2} /^p50:/ {p50=$2; p99=$5} /^rows stored:/ {gsub(",", ""); stored=$3; answered=$6; lost=$8}
         /^server cpu seconds:/ {cpu=$4}
         END {printf "%s %s %s %s %s %s %.1f\n", accepted, answered, stored, lost, p50, p99, cpu * 1e6 / stored}'
}

# lost: answered 200 but not stored (negative: stored results whose answers came after wrk stopped counting).
printf "%-6s %-7s %12s %10s %10s %6s %9s %9s %16s\n" round server accepted/s answered stored lost "p50 ms" "p99 ms" "cpu µs/result"
for round in $(seq "$rounds"); do
  for which in before after; do
    binary=$before
    [[ $which == after ]] && binary=$after
    read -r accepted answered stored lost p50 p99 cpu < <(run "$binary")
    printf "%-6s %-7s %12s %10s %10s %6s %9s %9s %16s\n" "$round" "$which" "$accepted" "$answered" "$stored" "$lost" "$p50" "$p99" "$cpu"
  done
done
