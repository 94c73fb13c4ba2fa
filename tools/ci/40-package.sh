#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The desktop program as a school installs it: validates the menu entry and the AppStream
# metainfo, builds the Debian package, checks it with lintian, installs it with apt, starts
# the installed program with its menu entry's command under Xvfb, checks its windows and where
# it keeps its data, and removes the package again.
# BRICKWALL_CI_SCREENSHOTS=DIR keeps a screenshot of the started program there.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ci/lib/xserver.sh
work=$(mktemp -d)
trap 'stop_x_servers; rm -rf "$work"' EXIT

app_id=example.brickwall.Brickwall
if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi

echo "-- install into a staging folder and validate"
DESTDIR="$work/stage" cmake --install build --prefix /usr >/dev/null
desktop-file-validate "$work/stage/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --explain "$work/stage/usr/share/metainfo/$app_id.metainfo.xml"

echo "-- Debian package"
rm -f build/brickwall_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/brickwall_*.deb)
dpkg-deb --field "$deb" Package Version Depends Recommends
lintian --fail-on error --tag-display-limit 0 "$deb" || { echo "lintian reports errors"; exit 1; }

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
