# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starting and stopping private X servers for the desktop stages (sourced, not run).
#
#   start_x_server [--wm]   starts Xvfb (and openbox with --wm); sets X_DISPLAY; X_SCREEN
#                           sets the screen (default 1280x1024x24)
#   stop_x_servers          stops every server this shell started
#
# The display number is whatever Xvfb finds free, or the next of BRICKWALL_CI_DISPLAYS
# ("26 27 ...") when that is set, for machines where numbers are handed out.

X_PIDS=()
_X_FIXED=(${BRICKWALL_CI_DISPLAYS:-})

start_x_server() {
  local fd_file pid number
  fd_file=$(mktemp)
  if [[ ${#_X_FIXED[@]} -gt 0 ]]; then
    number=${_X_FIXED[0]}
    _X_FIXED=("${_X_FIXED[@]:1}")
    Xvfb ":$number" -screen 0 "${X_SCREEN:-1280x1024x24}" -nolisten tcp -noreset >/dev/null 2>&1 &
    pid=$!
    echo "$number" >"$fd_file"
  else
    Xvfb -displayfd 3 -screen 0 "${X_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
    pid=$!
  fi
  X_PIDS+=("$pid")
  for _ in $(seq 100); do
    [[ -s "$fd_file" ]] && break
    sleep 0.05
  done
  X_DISPLAY=":$(tr -d '\n' <"$fd_file")"
  rm -f "$fd_file"
  for _ in $(seq 100); do
    xdpyinfo -display "$X_DISPLAY" >/dev/null 2>&1 && break
    sleep 0.05
  done
  if [[ "${1:-}" == "--wm" ]]; then
    DISPLAY=$X_DISPLAY openbox >/dev/null 2>&1 &
    X_PIDS+=("$!")
    sleep 0.5
  fi
}

stop_x_servers() {
  local pid
  for pid in "${X_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${X_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  X_PIDS=()
}
