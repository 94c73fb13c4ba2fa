#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The desktop program and its results server as a school installs them: validates the menu
# entry and the AppStream metainfo, builds both Debian packages with Debian's hardening flags,
# checks them with lintian (no error, no hardening tag), installs them with apt, starts the
# installed game with its menu entry's command under Xvfb and checks its windows and where it
# keeps its data; checks the server's unit with systemd-analyze, starts the installed server
# with the unit's ExecStart line as an unprivileged user, sends it a result through the game's
# own sending code, finds it listed and backed up; and removes both packages again.
# Needs build/ built (tools/build.sh): the check's sender (tests/server/send_result) comes from there.
# BRICKWALL_CI_SCREENSHOTS=DIR keeps a screenshot of the started program there.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ci/lib/xserver.sh
work=$(mktemp -d)
trap 'stop_x_servers; rm -rf "$work"' EXIT

app_id=example.brickwall.Brickwall
if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi

echo "-- Debian packages, built with dpkg-buildflags' hardening"
packaging/build-debs.sh build-deb >/dev/null

echo "-- install into a staging folder and validate"
DESTDIR="$work/stage" cmake --install build-deb --prefix /usr >/dev/null
desktop-file-validate "$work/stage/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --explain "$work/stage/usr/share/metainfo/$app_id.metainfo.xml"

deb=$(ls build-deb/brickwall_*.deb)
server_deb=$(ls build-deb/brickwall-server_*.deb)
for package in "$deb" "$server_deb"; do
  echo "- $package"
  dpkg-deb --field "$package" Package Version Section Depends Recommends
  lintian --fail-on error --display-info --tag-display-limit 0 "$package" | tee "$work/lintian" ||
    { echo "lintian reports errors"; exit 1; }
  if grep -q 'hardening-' "$work/lintian"; then echo "lintian: hardening tags"; exit 1; fi
done
# The server's package pulls in nothing of the game's windows.
if dpkg-deb --field "$server_deb" Depends | grep -Eq 'libqt6(widgets|gui)|libx11|libxcb|libgl'; then
  echo "the server's package depends on windowing libraries"; exit 1
fi

echo "-- install with apt"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "./$deb" >/dev/null
trap '"${sudo[@]}" apt-get remove -y -qq -o DPkg::Lock::Timeout=300 brickwall >/dev/null 2>&1 || true; stop_x_servers; rm -rf "$work"' EXIT
for f in /usr/games/brickwall /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app_id.svg /usr/share/icons/hicolor/16x16/apps/$app_id.png \
         /usr/share/man/man6/brickwall.6.gz; do
  [[ -f "$f" ]] || { echo "missing after install: $f"; exit 1; }
done
man -l /usr/share/man/man6/brickwall.6.gz >/dev/null 2>&1 || zcat /usr/share/man/man6/brickwall.6.gz >/dev/null

echo "-- start the installed program by its menu entry's command"
command=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")
start_x_server --wm
home="$work/home"
mkdir -p "$home"
# A user's session: /usr/games is on the PATH, the home folder is the pupil's own.
env -u LC_ALL -u QT_QPA_PLATFORM DISPLAY="$X_DISPLAY" HOME="$home" LANG=C.UTF-8 PATH="/usr/games:$PATH" \
  $command >"$work/program.log" 2>&1 &
program=$!
DISPLAY=$X_DISPLAY timeout 20 xdotool search --sync --onlyvisible --classname brickwall >/dev/null
# The splash window sits in the middle of the screen; a click on it opens the game.
for _ in $(seq 40); do
  DISPLAY=$X_DISPLAY xdotool mousemove 640 512 click 1
  DISPLAY=$X_DISPLAY xdotool search --onlyvisible --name "New game" >/dev/null 2>&1 && break
  sleep 0.25
done
DISPLAY=$X_DISPLAY timeout 10 xdotool search --sync --onlyvisible --name "New game" >/dev/null
DISPLAY=$X_DISPLAY timeout 10 xdotool search --sync --onlyvisible --name "VERKO-RIVADO verze" >/dev/null
sleep 0.5
if [[ -n "${BRICKWALL_CI_SCREENSHOTS:-}" ]]; then
  mkdir -p "$BRICKWALL_CI_SCREENSHOTS"
  import -display "$X_DISPLAY" -window root "$BRICKWALL_CI_SCREENSHOTS/installed-program.png"
fi
kill -0 "$program" || { echo "the installed program has ended"; cat "$work/program.log"; exit 1; }
[[ -f "$home/.local/share/brickwall/Data/Game.ini" ]] || { echo "no data folder in the user's home"; exit 1; }
[[ ! -e /usr/games/Data ]] || { echo "the installed program made /usr/games/Data"; exit 1; }
kill "$program"
wait "$program" 2>/dev/null || true

echo "-- remove the package"
"${sudo[@]}" apt-get remove -y -qq -o DPkg::Lock::Timeout=300 brickwall >/dev/null
[[ ! -e /usr/games/brickwall ]] || { echo "the program is still there after removal"; exit 1; }
echo "package installed, started, checked and removed"

echo "-- the server's package, installed with apt"
unit=/lib/systemd/system/brickwall-server.service
conf=/etc/brickwall-server/brickwall-server.conf
state=/var/lib/brickwall-server
[[ ! -e $state ]] || { echo "$state exists already; this check makes and removes it"; exit 1; }
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "./$server_deb" >/dev/null
trap '[[ -n ${server_pid:-} ]] && "${sudo[@]}" kill "$server_pid" 2>/dev/null; "${sudo[@]}" rm -rf "$state";
      "${sudo[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 brickwall-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
for f in /usr/sbin/brickwall-server "$unit" "$conf" /usr/share/man/man8/brickwall-server.8.gz \
         /usr/share/doc/brickwall-server/copyright; do
  [[ -f "$f" ]] || { echo "missing after install: $f"; exit 1; }
done
man -l /usr/share/man/man8/brickwall-server.8.gz >/dev/null 2>&1 || zcat /usr/share/man/man8/brickwall-server.8.gz >/dev/null
/usr/sbin/brickwall-server --version

echo "-- the unit"
systemd-analyze verify "$unit"
systemd-analyze security --offline=true "$unit" | tee "$work/security" | tail -1
exposure=$(sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p' "$work/security")
awk -v e="$exposure" 'BEGIN { exit !(e != "" && e <= 1.5) }' || { echo "exposure $exposure is over 1.5"; exit 1; }
! systemctl is-enabled --quiet brickwall-server.service 2>/dev/null || { echo "the package enabled the service"; exit 1; }

echo "-- the installed server, started by the unit's ExecStart line as an unprivileged user"
command=$(sed -n 's/^ExecStart=//p' "$unit")
# What systemd does for the unit: a user without privileges that owns the state directory.
user=65534
"${sudo[@]}" install -d -m 700 -o "$user" -g "$user" "$state"
"${sudo[@]}" env -i PATH=/usr/sbin:/usr/bin STATE_DIRECTORY="$state" \
  setpriv --reuid="$user" --regid="$user" --clear-groups --no-new-privs $command >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do grep -q "listening" "$work/server.out" 2>/dev/null && break; sleep 0.1; done
grep "listening" "$work/server.out" || { echo "the installed server did not start"; cat "$work/server.err"; exit 1; }
port=$(grep -o 'port [0-9]*' "$work/server.out" | cut -d' ' -f2)
# The lists show a surname's initial: the first name is the one to look for.
name="Pkg$RANDOM"
build/tests/server/send_result "http://127.0.0.1:$port" "$name" "Nováková" "ZŠ Brno"
curl -fsS "http://127.0.0.1:$port/results.csv?lang=CZ&period=all" >"$work/list.csv"
grep -q "$name" "$work/list.csv" || { echo "the result is not listed"; cat "$work/list.csv"; exit 1; }
[[ $("${sudo[@]}" stat -c %u "$state/results.sqlite") == "$user" ]] || { echo "the database is not the service user's"; exit 1; }
# A technician's backup by root, beside the serving process, from the installed configuration.
"${sudo[@]}" /usr/sbin/brickwall-server --config "$conf" backup "$work/backup.sqlite"
"${sudo[@]}" chmod 644 "$work/backup.sqlite"
[[ $(sqlite3 "$work/backup.sqlite" "SELECT COUNT(*) FROM results WHERE name = '$name'") == 1 ]] ||
  { echo "the result is not in the backup"; exit 1; }
"${sudo[@]}" kill -TERM "$server_pid"
wait "$server_pid" || { echo "the server did not stop cleanly"; cat "$work/server.err"; exit 1; }
server_pid=
if grep -q "$name" "$work/server.err"; then echo "a pupil's name in the log"; exit 1; fi

echo "-- remove and purge the server's package"
"${sudo[@]}" apt-get remove -y -qq -o DPkg::Lock::Timeout=300 brickwall-server >/dev/null
[[ ! -e /usr/sbin/brickwall-server && ! -e $unit ]] || { echo "the server is still there after removal"; exit 1; }
[[ -f $conf ]] || { echo "removal took the technician's configuration file"; exit 1; }
"${sudo[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 brickwall-server >/dev/null
[[ ! -e $conf ]] || { echo "purge left the configuration file"; exit 1; }
"${sudo[@]}" rm -rf "$state"
echo "server package installed, checked, started, sent to, listed, backed up and removed"
