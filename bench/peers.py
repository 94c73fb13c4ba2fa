#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Measures the game side by side with the typing programs schools install instead.

Starts its own Xvfb with a window manager (and, when PulseAudio is installed, a private sound
server with a null output, so that sounds really play), then starts the game and each installed
peer (Debian's tuxtype and klavaro) in turn, interleaved, several times, and prints the medians
with the ratios to Tux Typing:

  - time to the first window (from exec to a viewable window);
  - the game's main window after its splash is skipped (from the click on the splash);
  - resident memory once the program waits for the pupil (the game: main window with the
    new-game window open);
  - CPU in a running round (the game) or lesson (Tux Typing) over 2 s without a key;
  - CPU per key press typed into a running round with xdotool, with sound and without: the
    CPU the process used while the keys came in and shortly after, less its idle CPU over the
    same time, per key.

CPU comes from /proc/PID/task/*/schedstat (nanoseconds), memory from /proc/PID/status.
This is a benchmark, not a test: figures vary with the machine's load.

Usage: bench/peers.py [--build DIR] [--runs N] [--display :N] [--compare OTHER_BUILD]
                      [--screenshots DIR]
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

KEY_DELAY_MS = 100
TAIL_S = 0.3
IDLE_S = 2.0
SCREENSHOTS = None


def cpu_ns(pid):
    total = 0
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return 0
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


class Desktop:
    """Xvfb, a window manager and a sound server of our own."""

    def __init__(self, display, workdir):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                        HOME=os.path.join(workdir, "home"))
        os.makedirs(self.env["HOME"], exist_ok=True)
        self.processes = []
        self.sound = "none"
        lock = f"/tmp/.X{display.lstrip(':')}-lock"
        if os.path.exists(lock):
            sys.exit(f"display {display} is in use; pass another with --display")
        self._start(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"])
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        if shutil.which("openbox"):
            self._start(["openbox"])
            time.sleep(0.5)
        if shutil.which("pulseaudio"):
            runtime = os.path.join(workdir, "runtime")
            os.makedirs(runtime, mode=0o700, exist_ok=True)
            self.env["XDG_RUNTIME_DIR"] = runtime
            self._start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                         "-L", "module-null-sink sink_name=bench", "-L", "module-native-protocol-unix"])
            for _ in range(100):
                if subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0:
                    self.sound = "PulseAudio, null output"
                    break
                time.sleep(0.05)

    def _start(self, command):
        self.processes.append(subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout.strip()

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


class Program:
    """One started program: its process and the time its first window took."""

    def __init__(self, desktop, command, watch, min_width=1):
        self.desktop = desktop
        watcher = subprocess.Popen([watch, "--min-width", str(min_width)], env=desktop.env,
                                   stdout=subprocess.PIPE, text=True)
        watcher.stdout.readline()  # ready
        started = time.monotonic()
        self.process = subprocess.Popen(command, env=desktop.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        line = watcher.stdout.readline().split()
        watcher.wait()
        if not line:
            self.stop()
            raise RuntimeError(f"no window from {command[0]}")
        self.first_window_ms = (float(line[0]) - started) * 1000
        self.window = line[1]

    @property
    def pid(self):
        return self.process.pid

    def keys(self, keys):
        """Types the keys; returns (CPU ns used, seconds taken, keys) including a short tail."""
        before, t0 = cpu_ns(self.pid), time.monotonic()
        self.desktop.xdotool("key", "--delay", str(KEY_DELAY_MS), *keys)
        time.sleep(TAIL_S)
        return cpu_ns(self.pid) - before, time.monotonic() - t0, len(keys)

    def idle(self, seconds=IDLE_S):
        before = cpu_ns(self.pid)
        time.sleep(seconds)
        return (cpu_ns(self.pid) - before) / (seconds * 1e9)

    def screenshot(self, label):
        """With --screenshots DIR, keeps what the screen shows, to check the keys arrived."""
        if SCREENSHOTS:
            path = os.path.join(SCREENSHOTS, f"{label}-{time.strftime('%H%M%S')}.png")
            subprocess.run(["import", "-window", "root", path], env=self.desktop.env)

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()


def per_key_ms(measured, idle_share):
    used, seconds, count = measured
    return max(0.0, used - idle_share * seconds * 1e9) / count / 1e6


class Game:
    SEED = "7"
    LANGUAGE = "4"    # English, the language of the C locale
    DIFFICULTY = "5"  # the first level a first game offers
    SOUND_SWITCH = ("136", "436")  # the sound label, in the main window (below a menu bar)

    def __init__(self, build, name="this game"):
        self.name = name
        self.executable = os.path.join(build, "brickwall")
        self.roundkeys = os.path.join(build, "bench", "roundkeys")

    def run(self, desktop, watch, work):
        data = tempfile.mkdtemp(dir=work)
        rounds = subprocess.run([self.roundkeys, self.SEED, self.LANGUAGE, self.DIFFICULTY, "2"],
                                capture_output=True, text=True, check=True).stdout.split("\n")
        program = Program(desktop, [self.executable, "--data-dir", data, "--seed", self.SEED], watch)
        result = {"first window": program.first_window_ms}
        try:
            # Skip the splash with a click and time the main window from the click.
            main_watch = subprocess.Popen([watch, "--min-width", "600"], env=desktop.env,
                                          stdout=subprocess.PIPE, text=True)
            main_watch.stdout.readline()
            clicked = time.monotonic()
            desktop.xdotool("mousemove", "--window", program.window, "100", "100", "click", "1")
            line = main_watch.stdout.readline().split()
            main_watch.wait()
            result["main window after splash"] = (float(line[0]) - clicked) * 1000
            main_window = line[1]
            time.sleep(2.0)
            result["resident memory"] = rss_mb(program.pid)

            # Register a pupil in the new-game window; the first round starts after the lights.
            new_game = desktop.xdotool("search", "--onlyvisible", "--pid", str(program.pid), "--name", "^New game")
            desktop.xdotool("windowactivate", "--sync", new_game.split()[0])
            for text in ("Ann", "Lee", "School", "2012"):
                desktop.xdotool("type", "--delay", "10", text)
                desktop.xdotool("key", "Tab")
            desktop.xdotool("key", "Down", "Return")
            # Four start lights of 750 ms, then the clock's first tenth.
            time.sleep(4.0)
            idle, with_sound = self._round(program, rounds[0].split())
            # Sound off, then the next round after its lights.
            desktop.xdotool("mousemove", "--window", main_window, *self.SOUND_SWITCH, "click", "1")
            time.sleep(4.6)
            idle2, without_sound = self._round(program, rounds[1].split())
            result["idle in round"] = statistics.median([idle, idle2]) * 100
            result["key, sound"] = with_sound
            result["key, no sound"] = without_sound
        finally:
            program.stop()
        return result

    @staticmethod
    def _round(program, keys):
        """First key, 2 s without keys, then all but the last key measured, then the last."""
        program.desktop.xdotool("key", keys[0])
        time.sleep(0.1)
        idle = program.idle()
        measured = program.keys(keys[1:-1])
        program.screenshot("game-round")
        program.desktop.xdotool("key", keys[-1])
        return idle, per_key_ms(measured, idle)


class TuxTyping:
    name = "Tux Typing"
    executable = "/usr/games/tuxtype"
    # The start of the first lesson's practice text.
    PRACTICE = "a a a space a a a space a a a space a a a space a a a".split()

    def run(self, desktop, watch, work):
        result = {}
        for sound in (True, False):
            program = Program(desktop, [self.executable, "-w", "-s" if sound else "-ns"], watch)
            try:
                # Past its own splash, at the main menu.
                time.sleep(3.5)
                if sound:
                    result["first window"] = program.first_window_ms
                    result["resident memory"] = rss_mb(program.pid)
                desktop.xdotool("mousemove", "0", "0")
                desktop.xdotool("windowactivate", "--sync", program.window)
                desktop.xdotool("key", "Down", "Down", "Return")  # Lessons
                time.sleep(1.0)
                desktop.xdotool("key", "Return")  # the first lesson
                time.sleep(1.0)
                desktop.xdotool("key", "space")
                time.sleep(1.0)
                desktop.xdotool("key", "p")  # starts the practice
                time.sleep(1.0)
                desktop.xdotool("key", self.PRACTICE[0])
                time.sleep(0.1)
                idle = program.idle()
                per_key = per_key_ms(program.keys(self.PRACTICE[1:]), idle)
                program.screenshot("tuxtype-lesson")
                result["key, sound" if sound else "key, no sound"] = per_key
                result.setdefault("idle in round", idle * 100)
            finally:
                program.stop()
        return result


class Klavaro:
    name = "Klavaro"
    executable = "/usr/bin/klavaro"

    def run(self, desktop, watch, work):
        program = Program(desktop, [self.executable], watch, min_width=200)
        try:
            result = {"first window": program.first_window_ms}
            time.sleep(2.0)
            result["resident memory"] = rss_mb(program.pid)
            result["idle in round"] = program.idle() * 100
        finally:
            program.stop()
        return result


ROWS = [
    ("first window", "ms", "{:.0f} ms"),
    ("main window after splash", "ms", "{:.0f} ms"),
    ("resident memory", "MB", "{:.1f} MB"),
    ("key, no sound", "ms", "{:.3f} ms"),
    ("key, sound", "ms", "{:.3f} ms"),
    ("idle in round", "%", "{:.2f} %"),
]
LABELS = {
    "first window": "first window",
    "main window after splash": "main window, from the click that skips the splash",
    "resident memory": "resident memory, waiting for the pupil (game: main + new-game window)",
    "key, no sound": "CPU for one key press, no sound",
    "key, sound": "CPU for one key press, with sound",
    "idle in round": "CPU in a round (Klavaro: its main window), 2 s without a key",
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--display", default=":25")
    parser.add_argument("--screenshots", help="keep screenshots of the rounds in this folder")
    parser.add_argument("--compare", metavar="BUILD",
                        help="another build of the game (an earlier version, say), measured in the same runs")
    args = parser.parse_args()
    global SCREENSHOTS
    SCREENSHOTS = args.screenshots

    build = os.path.abspath(args.build)
    watch = os.path.join(build, "bench", "windowwatch")
    for tool in ("Xvfb", "xdotool", "xdpyinfo"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed (tools/install-deps.sh --tests)")
    programs = [Game(build)]
    if args.compare:
        programs.append(Game(os.path.abspath(args.compare), "game, " + os.path.basename(os.path.abspath(args.compare))))
    if os.path.exists(TuxTyping.executable):
        programs.append(TuxTyping())
    else:
        print("Tux Typing is not installed (apt-get install tuxtype); no ratios.")
    if os.path.exists(Klavaro.executable):
        programs.append(Klavaro())

    work = tempfile.mkdtemp(prefix="brickwall-peers-")
    desktop = Desktop(args.display, work)
    samples = {p.name: {} for p in programs}
    try:
        for run in range(args.runs):
            # Interleaved, and each run starts with another program.
            order = programs[run % len(programs):] + programs[:run % len(programs)]
            for program in order:
                try:
                    for key, value in program.run(desktop, watch, work).items():
                        samples[program.name].setdefault(key, []).append(value)
                except Exception as error:  # one failed run leaves the others
                    print(f"run {run + 1}, {program.name}: {error}", file=sys.stderr)
            print(f"run {run + 1} of {args.runs} done", file=sys.stderr)
    finally:
        desktop.close()
        shutil.rmtree(work, ignore_errors=True)

    medians = {name: {k: statistics.median(v) for k, v in rows.items()} for name, rows in samples.items()}
    names = [p.name for p in programs]
    print(f"Medians of {args.runs} interleaved runs; sound: {desktop.sound}; "
          f"load average {os.getloadavg()[0]:.2f}.\n")
    games = [p.name for p in programs if isinstance(p, Game)]
    print("| | " + " | ".join(names) + " | " + " | ".join(f"{g}: ratio to Tux Typing" for g in games) + " |")
    print("|---|" + "---|" * (len(names) + len(games)))
    for key, _, fmt in ROWS:
        cells = [fmt.format(medians[n][key]) if key in medians[n] else "–" for n in names]
        # The main window after the splash is held against Tux Typing's first window.
        tux = medians.get("Tux Typing", {}).get("first window" if key == "main window after splash" else key)
        ratios = []
        for g in games:
            game = medians[g].get(key)
            ratios.append(f"{game / tux:.2f}" if game is not None and tux else "–")
        print(f"| {LABELS[key]} | " + " | ".join(cells + ratios) + " |")


if __name__ == "__main__":
    main()
