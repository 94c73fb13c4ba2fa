#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts or stops a throw-away PostgreSQL 15 for the server tests.
#   postgres-fixture.sh start STATE_FILE   makes a cluster in a new temporary folder, starts it
#                                          on a Unix socket there and writes the folder to STATE_FILE
#   postgres-fixture.sh stop STATE_FILE    stops it and removes the folder
#   postgres-fixture.sh start STATE_FILE durable   the same with fsync on (for benchmarks)
# PostgreSQL refuses to run as root, so as root the cluster belongs to the user "nobody".
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
action=$1
state=$2

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop_cluster() {
  [[ -f $state ]] || return 0
  local folder
  folder=$(cat "$state")
  [[ -d $folder/data ]] && as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$folder" "$state"
}

case $action in
start)
  stop_cluster # one left over from an interrupted run
  folder=$(mktemp -d "${TMPDIR:-/tmp}/brickwall-pg.XXXXXX")
  chmod 700 "$folder"
  [[ $(id -u) -eq 0 ]] && chown nobody: "$folder"
  sync="-c fsync=off"
  [[ ${3:-} == durable ]] && sync=""
  as_owner "$bin/initdb" -D "$folder/data" --no-sync --auth=trust --encoding=UTF8 --locale=C.UTF-8 -U postgres >"$folder/initdb.log"
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
    -o "-c listen_addresses='' -c unix_socket_directories='$folder' $sync -c max_connections=50" start >/dev/null
  echo "$folder" >"$state"
  ;;
stop)
  stop_cluster
  ;;
*)
  echo "usage: $0 start|stop STATE_FILE" >&2
  exit 2
  ;;
esac
