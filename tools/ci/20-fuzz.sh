#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds every libFuzzer target (fuzz/) with clang in build-fuzz/ and runs each for a short,
# fixed time from its committed corpus (BRICKWALL_FUZZ_SECONDS, default 20). New inputs go to
# a scratch folder; the committed corpora are only read. A crash fails the stage and prints
# the input that caused it.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${BRICKWALL_FUZZ_SECONDS:-20}

if [[ ! -f build-fuzz/build.ninja ]]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    -DBRICKWALL_FUZZ=ON -DBUILD_TESTING=OFF -DBRICKWALL_BENCH=OFF "${launcher[@]}" >/dev/null
fi
cmake --build build-fuzz --target fuzzers

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
for fuzzer in $(find build-fuzz -name 'fuzz_*' -type f -perm -u+x | sort); do
  name=${fuzzer##*/fuzz_}
  mkdir -p "$work/$name/new" "$work/$name/crash"
  corpus=()
  [[ -d "fuzz/corpus/$name" ]] && corpus=("fuzz/corpus/$name")
  if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$work/$name/crash/" "$work/$name/new" "${corpus[@]}" >"$work/$name/log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")
    cov=$(grep -o 'cov: [0-9]*' "$work/$name/log" | tail -1)
    echo "fuzz_$name: ${runs:-?} runs in ${seconds}s, $cov, no failure"
  else
    failed=1
    echo "fuzz_$name FAILED:"
    tail -n 60 "$work/$name/log"
    for input in "$work/$name/crash/"*; do
      [[ -f "$input" ]] && { echo "input (base64):"; base64 "$input"; }
    done
  fi
done
exit "$failed"
