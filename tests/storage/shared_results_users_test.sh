#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Two pupils of one PC, two user ids sharing a group, save into one results folder that the PC's
# settings name, as a school's technician sets it up: the folder belongs to the group and is
# set-group-id, the pupils' umask is the usual 022. Checked:
#   - both pupils' results are in one top list;
#   - none is lost while both save at once (COUNT saves each, 100 unless given);
#   - a pupil killed while holding the lock (its lock file readable only, the hardest case) and
#     a pupil killed in the middle of saving never stop the other pupil's next save;
#   - the same saves at once into a data folder that both use (--data-dir), its group's to write.
# Numeric ids need no accounts. Needs root (to take the two ids) and setpriv; exits 77, which
# the test runner counts as skipped, where either is missing.
#
#   shared_results_users_test.sh RESULTS_WRITER [COUNT [KILLS]]   (KILLS of saves: 5 unless given)
set -euo pipefail

writer=${1:?usage: $0 RESULTS_WRITER [COUNT]}
count=${2:-100}
kills=${3:-5}
if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: taking two user ids needs root"
  exit 77
fi
if ! command -v setpriv > /dev/null; then
  echo "skipped: setpriv (util-linux) is missing"
  exit 77
fi

pupil_a=47101
pupil_b=47102
pupils=47100

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 0755 "$root"
install -m 0755 "$writer" "$root/results_writer" # the build folder may be closed to others
mkdir -p "$root/xdg/brickwall" "$root/shared"
chgrp "$pupils" "$root/shared"
chmod 2775 "$root/shared"
printf '<settings><results><folder>%s</folder></results></settings>\n' "$root/shared" > "$root/xdg/brickwall/Game.ini"
for pupil in "$pupil_a" "$pupil_b"; do
  install -d -m 0700 -o "$pupil" -g "$pupil" "$root/home-$pupil"
done

# run_in DATA_DIR PUPIL COMMAND...: runs the helper as that pupil with that data folder, under the
# PC's settings of $xdg.
xdg=$root/xdg
run_in() {
  local data=$1 pupil=$2
  shift 2
  setpriv --reuid "$pupil" --regid "$pupil" --groups "$pupils" -- \
    env -i PATH=/usr/bin:/bin HOME="$root/home-$pupil" XDG_CONFIG_DIRS="$xdg" QT_QPA_PLATFORM=offscreen \
    sh -c 'umask 022; exec "$@"' sh "$root/results_writer" "$1" "$data" "${@:2}"
}

# as PUPIL COMMAND...: the same with a data folder of the pupil's own.
as() {
  run_in "$root/home-$1/Data" "$@"
}

# The id of the helper running COMMAND for a pupil: found by its path under this test's own
# temporary folder, so no other process can match.
helper_pid() {
  pgrep -n -f "^$root/results_writer $1 " || true
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# Both at once, each in a language of its own so that each sees its own losses.
as "$pupil_a" add CZ "$count" Anna > "$root/a.out" &
first=$!
as "$pupil_b" add DE "$count" Boris > "$root/b.out" &
second=$!
wait "$first" || fail "pupil A: $(cat "$root/a.out")"
wait "$second" || fail "pupil B: $(cat "$root/b.out")"
echo "concurrent saves: $((2 * count)), pupil A $(cat "$root/a.out"), pupil B $(cat "$root/b.out")"

# One top list for both.
as "$pupil_a" add SK 1 Alena > /dev/null
as "$pupil_b" add SK 1 Bohdan > /dev/null
list=$(as "$pupil_a" list SK)
grep -q '^Alena0 ' <<< "$list" && grep -q '^Bohdan0 ' <<< "$list" || fail "one top list expected, got: $list"
echo "one top list: $(tr '\n' ' ' <<< "$list")"

# The shared files belong to the group and the group may replace them; nothing in the homes.
for file in Game-1.dat; do
  [[ $(stat -c %g "$root/shared/$file") == "$pupils" ]] || fail "$file is not the group's"
  [[ $(( 0$(stat -c %a "$root/shared/$file") & 020 )) != 0 ]] || fail "$file is not group-writable"
done
[[ ! -e "$root/home-$pupil_a/Data/Game-1.dat" ]] || fail "a results file in a pupil's own folder"

# Pupil A killed while holding the lock: pupil B's next save goes through.
coproc holder { as "$pupil_a" hold 60; }
holder_pid=$holder_PID # bash forgets it when the coprocess ends
read -r -t 10 line <&"${holder[0]}" || fail "pupil A did not take the lock"
[[ $line == locked ]] || fail "pupil A: $line"
victim=$(helper_pid hold)
[[ -n $victim ]] || fail "no holder to kill"
kill -9 "$victim"
wait "$holder_pid" 2> /dev/null || true
[[ -e "$root/shared/Game-1.lock" ]] || fail "the killed holder left no lock file to test with"
as "$pupil_b" add PL 1 Bara > /dev/null || fail "pupil B could not save after pupil A was killed holding the lock"
[[ ! -e "$root/shared/Game-1.lock" ]] || fail "pupil B left the lock file behind"

# Pupil A killed somewhere in the middle of saving: pupil B's next save goes through.
for kill in $(seq "$kills"); do
  as "$pupil_a" add EN 100000 "Adam$kill-" > /dev/null &
  killed=$!
  sleep "0.$((RANDOM % 5 + 2))"
  victim=$(helper_pid add)
  [[ -n $victim ]] || fail "no saving pupil to kill"
  kill -9 "$victim"
  wait "$killed" 2> /dev/null || true
  as "$pupil_b" add PL 1 "Bea$kill-" > /dev/null || fail "pupil B could not save after pupil A was killed saving ($kill)"
done
# A data folder that both pupils use (--data-dir), its group's to write, no PC settings.
xdg=$root/none
install -d -m 2775 -g "$pupils" "$root/common"
run_in "$root/common" "$pupil_a" add CZ "$count" Cyril > "$root/a.out" &
first=$!
run_in "$root/common" "$pupil_b" add DE "$count" Dana > "$root/b.out" &
second=$!
wait "$first" || fail "pupil A in a common data folder: $(cat "$root/a.out")"
wait "$second" || fail "pupil B in a common data folder: $(cat "$root/b.out")"
echo "concurrent saves into a common data folder: $((2 * count)), pupil A $(cat "$root/a.out"), pupil B $(cat "$root/b.out")"

echo "after each kill of pupil A (1 holding the lock, $kills saving), pupil B saved"
echo "PASS"
