#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays one Czech game on a Wayland compositor and reads every window from the accessibility bus.

Run inside a private D-Bus session (dbus-run-session) as an ordinary user: starts sway with its
headless back-end (no screen, no X server, no Xwayland), the accessibility bus, and the game with
no X display. Every key goes through wtype, sway's virtual keyboard: the pupil's name with
dead keys (caron, acute, ring), then the bricks of a whole game, which the game's hidden
--state-file names. Each window is dumped from the accessibility bus (role, name, focusable) into
the work folder and checked: every interactive control shown has a name and can take the
focus. The end-of-game window's top-20 button is pressed through the accessibility bus, and the
focus must come back to the end-of-game window when the list closes. The stored result is
decoded with the core's own reader. With --xwayland the game starts as an X program on sway's
Xwayland instead, and the run ends at the new-game window.

Prints a summary; exits non-zero on any failure.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_on_layout  # noqa: E402
from play_on_layout import WORDS  # noqa: E402

PUPIL = ("Šárka", "Dvořáková", "ZŠ Údolní, Žďár nad Sázavou", "2009")
LEVEL = 5
# The small letters of the name that go as a dead key and a letter. wtype puts every keysym on a
# key of one level and reads keysym names regardless of case, so Shift cannot reach a capital
# after a dead key: the capitals go as their own keysyms.
DEAD_KEYS = {
    "š": ("dead_caron", "s"), "ř": ("dead_caron", "r"), "ž": ("dead_caron", "z"), "ď": ("dead_caron", "d"),
    "á": ("dead_acute", "a"), "í": ("dead_acute", "i"), "ů": ("dead_abovering", "u"),
}
# Roles a pupil operates; menu items are reached through the menu bar (F10), not by Tab. A combo
# box's name is its current entry: it must have a label instead.
INTERACTIVE = {"push button", "toggle button", "check box", "radio button", "text", "password text",
               "combo box", "spin button", "slider", "menu item"}
NEEDS_FOCUS = INTERACTIVE - {"menu item"}


class Failure(Exception):
    pass


class Session:
    def __init__(self, args):
        self.args = args
        self.work = args.work
        self.runtime = os.environ["XDG_RUNTIME_DIR"]
        self.state_path = os.path.join(self.work, "state.json")
        self.data_dir = os.path.join(self.work, "Data")
        self.processes = []
        self.keys = 0
        self.dead = 0
        self.bricks = 0
        self.problems = []
        self.dumped = []
        self.placement = []

    # ---- the compositor, the bus, the game ----

    def spawn(self, command, log, env=None):
        process = subprocess.Popen(command, env=env or self.env, stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(self.work, log), "w"))
        self.processes.append(process)
        return process

    def start(self):
        os.makedirs(self.work, exist_ok=True)
        config = os.path.join(self.work, "sway.config")
        with open(config, "w") as f:
            f.write(f"xwayland {'enable' if self.args.xwayland else 'disable'}\n"
                    "output HEADLESS-1 resolution 1280x800\n")
        env = dict(os.environ, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        before = set(os.listdir(self.runtime))
        started = time.time() - 1
        sway = self.spawn(["sway", "-c", config], "sway.log", env)
        socket = self.wait(lambda: next((n for n in os.listdir(self.runtime) if n.startswith("wayland-")
                                         and not n.endswith(".lock") and n not in before), None),
                           "the compositor's socket", 10)
        self.env = dict(os.environ, WAYLAND_DISPLAY=socket, LANG="cs_CZ.UTF-8", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_CTYPE"):
            self.env.pop(name, None)
        if self.args.xwayland:
            self.env["DISPLAY"] = self.wait(lambda: self.xwayland_display(sway.pid, started), "sway's Xwayland", 10)
            self.env["QT_QPA_PLATFORM"] = "xcb"
        # A keyboard for the whole run: Qt 6.4 loses the keyboard focus when the seat's only
        # keyboard comes and goes with each wtype.
        self.spawn(["wtype", "-s", "3600000"], "keyboard.log")
        # The game finds the accessibility bus at start only when it is already up.
        subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                        "org.a11y.Bus.GetAddress"], check=True, stdout=subprocess.DEVNULL)
        self.game = self.spawn([self.args.program, "--data-dir", self.data_dir, "--state-file", self.state_path,
                                "--seed", str(self.args.seed)], "game.log")

    @staticmethod
    def xwayland_display(sway_pid, since):
        """Sway's X display, from the X servers' lock files: the lock holds sway's own process
        while Xwayland waits for its first client, then Xwayland's, which is not sway's child
        (an Xwayland of this user's that started after `since`)."""
        for name in os.listdir("/tmp"):
            if not (name.startswith(".X") and name.endswith("-lock")):
                continue
            path = os.path.join("/tmp", name)
            try:
                with open(path) as f:
                    pid = int(f.read().strip(" \n\0"))
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    program = os.path.basename(f.read().split(b"\0")[0])
                fresh = os.stat(path).st_mtime >= since and os.stat(f"/proc/{pid}").st_uid == os.getuid()
            except (OSError, ValueError):
                continue
            if pid == sway_pid or (program == b"Xwayland" and fresh):
                return ":" + name[2:-5]
        return None

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()

    def wait(self, test, what, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if getattr(self, "game", None) and self.game.poll() is not None:
                raise Failure(f"the game ended (exit {self.game.returncode}) while waiting for {what}")
            value = test()
            if value:
                return value
            time.sleep(0.01)
        raise Failure(f"timed out waiting for {what}; last state: {json.dumps(self.state(), ensure_ascii=False)}")

    def state(self):
        try:
            with open(self.state_path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def wait_state(self, what, test, timeout=15.0):
        return self.wait(lambda: (lambda s: s if s and test(s) else None)(self.state()), what, timeout)

    # ---- the keyboard ----

    def wtype(self, *args):
        # wtype reads its text in the locale's encoding: one that is always there.
        subprocess.run(["wtype", *args], check=True, env=dict(self.env, LANG="C.UTF-8"))

    def type_char(self, char):
        if char in DEAD_KEYS:
            dead, base = DEAD_KEYS[char]
            self.wtype("-k", dead, "-k", base)
            self.keys += 2
            self.dead += 1
        elif char == "\r":
            self.wtype("-k", "Return")
            self.keys += 1
        else:
            self.wtype(char)
            self.keys += 1

    def key(self, name):
        self.wtype("-k", name)
        self.keys += 1

    # ---- the accessibility bus ----

    def application(self):
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "brickwall":
                return app
        return None

    def window(self, title_part):
        """The game's first top-level window whose title begins with title_part."""
        app = self.wait(self.application, "the game on the accessibility bus")
        def find():
            for window in app:
                if window is not None and (window.name or "").startswith(title_part):
                    return window
            return None
        return self.wait(find, f"the window {title_part!r} on the accessibility bus")

    def dump(self, label, window):
        """Writes the window's tree and checks its shown interactive controls."""
        import pyatspi
        lines = []
        problems = []

        def walk(node, depth):
            state = node.getState()
            role = node.getRoleName()
            showing = state.contains(pyatspi.STATE_SHOWING)
            focusable = state.contains(pyatspi.STATE_FOCUSABLE)
            labels = [relation.getTarget(i).name for relation in node.getRelationSet()
                      if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                      for i in range(relation.getNTargets())]
            lines.append(f"{'  ' * depth}{role} {node.name!r}{' focusable' if focusable else ''}"
                         f"{''.join(f' labelled by {name!r}' for name in labels)}"
                         f"{f' described {node.description!r}' if node.description else ''}"
                         f"{'' if showing else ' (hidden)'}")
            # A list is named by its current entry on this bus; its label comes as a relation.
            named = any(labels) if role == "combo box" else bool(node.name)
            if showing and role in INTERACTIVE and not named:
                problems.append(f"{label}: a {role} {node.name!r} without a name")
            if showing and role in NEEDS_FOCUS and not focusable:
                problems.append(f"{label}: {role} {node.name!r} cannot take the focus")
            # The entries of a closed list belong to the list; the list is checked.
            if role == "combo box":
                return
            for child in node:
                if child is not None:
                    walk(child, depth + 1)

        walk(window, 0)
        with open(os.path.join(self.work, f"tree-{label}.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        interactive = sum(1 for line in lines if line.strip().split(" '")[0] in INTERACTIVE and "(hidden)" not in line)
        self.dumped.append((label, interactive, len(problems)))
        self.problems += problems

    def press(self, window, role, name):
        """Presses a control as a screen reader does: its first action."""
        def find(node):
            if node.getRoleName() == role and node.name == name:
                return node
            for child in node:
                found = find(child) if child is not None else None
                if found:
                    return found
            return None
        control = find(window)
        if control is None:
            raise Failure(f"no {role} {name!r}")
        control.queryAction().doAction(0)

    # ---- the game ----

    def type_into_focus(self, text):
        # Each wtype is a keyboard of its own with its own key map: a character waits for the one
        # before it, or a key map change could overtake it.
        before = self.state().get("focus", {}).get("text") or ""
        for i, char in enumerate(text):
            self.type_char(char)
            typed = before + text[:i + 1]
            self.wait_state(f"the text {typed!r}", lambda s: s.get("focus", {}).get("text") == typed, 5)

    def register(self):
        self.wait_state("the first-name box", lambda s: s.get("activeWindow") == "NewGameForm"
                        and s.get("focus", {}).get("class") == "QLineEdit")
        for i, text in enumerate(PUPIL):
            self.type_into_focus(text)
            self.key("Tab")
            if i < len(PUPIL) - 1:
                self.wait_state("the next box", lambda s: s.get("focus", {}).get("class") == "QLineEdit"
                                and s.get("focus", {}).get("text") == "")
        self.wait_state("the level list", lambda s: s.get("focus", {}).get("class") == "QComboBox")
        for _ in range(10):
            shown = self.state().get("focus", {}).get("text") or ""
            if shown.split()[-1:] == [str(LEVEL)]:
                break
            # One step at a time: a key sent before the list has shown the last one overshoots.
            self.key("Down")
            self.wait_state("the next level", lambda s: (s.get("focus", {}).get("text") or "") != shown, 3)
        else:
            raise Failure(f"level {LEVEL} is not on offer")
        self.type_char("\r")

    def play(self):
        self.wait_state("the game", lambda s: s.get("game", {}).get("active"))
        while True:
            game = self.state().get("game", {})
            if game.get("gamesEnded", 0) > 0:
                return game
            word = self.next_word(game)
            if word is None:
                time.sleep(0.005)
                continue
            self.type_char(WORDS.get(word, word))
            self.bricks += 1
            signature = self.signature(game)
            self.wait_state("the brick to go", lambda s: self.signature(s.get("game", {})) != signature, 3)

    # Which brick comes next, and whether the wall moved, are read as on an X keyboard.
    signature = staticmethod(play_on_layout.Session.signature)
    next_word = staticmethod(play_on_layout.Session.next_word)

    def swaymsg(self, *args):
        sockets = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.") and n.endswith(".sock")]
        if len(sockets) != 1:
            raise Failure(f"cannot tell sway's socket among {sockets}")
        return subprocess.run(["swaymsg", "-s", os.path.join(self.runtime, sockets[0]), *args],
                              check=True, capture_output=True, text=True).stdout

    def close_focused(self):
        """What the close box does: the compositor asks the focused window to close."""
        self.swaymsg("kill")

    def compositor_windows(self):
        """The game's windows as sway places them: title -> (floating, width, height)."""
        tree = json.loads(self.swaymsg("-t", "get_tree"))
        found = {}

        def walk(node, floating):
            if node.get("pid") == self.game.pid and node.get("name"):
                found[node["name"]] = (floating, node["window_rect"]["width"], node["window_rect"]["height"])
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)

        walk(tree, False)
        return found

    def check_placement(self):
        """A tiling compositor floats the windows at their own size instead of stretching them."""
        state = self.state()
        placed = self.compositor_windows()
        for title, (floating, width, height) in placed.items():
            self.placement.append(f"{title}: {'floating' if floating else 'TILED'} {width}x{height}")
            if not floating:
                self.problems.append(f"sway tiles the window {title!r}")
        main = next((v for k, v in placed.items() if k.startswith("VERKO-DEVED verze")), None)
        expected = state.get("windowRects", {}).get("MainForm", [0, 0, 0, 0])[2:]
        if main is None or list(main[1:]) != expected:
            self.problems.append(f"the main window is {main} in sway, {expected} in the game")

    def results(self):
        out = subprocess.run([self.args.helper, "results", self.data_dir, "CZ"], check=True,
                             capture_output=True, text=True).stdout
        return json.loads(out)

    def run(self):
        self.start()
        self.wait_state("the splash window", lambda s: "SplashForm" in s.get("windows", {}))
        self.dump("splash", self.window(""))
        self.key("Return")
        # On Xwayland sway now and then leaves the focus on the main window, which the new-game
        # window blocks; what counts there is that the windows come up.
        self.wait_state("the new-game window", lambda s: s.get("activeWindow") == "NewGameForm"
                        or (self.args.xwayland and "NewGameForm" in s.get("windows", {})))
        self.dump("main", self.window("VERKO-DEVED verze"))
        self.dump("new-game", self.window("Nová hra - "))
        self.check_placement()
        if self.args.xwayland:
            return None
        self.register()
        ended = self.play()
        if not ended.get("won"):
            raise Failure(f"the game was lost: {json.dumps(ended, ensure_ascii=False)}")
        self.wait_state("the end-of-game window", lambda s: s.get("activeWindow") == "GameFinishForm")
        finish = self.window("Skóre - ")
        self.dump("end-of-game", finish)
        self.press(finish, "push button", "Žebříček 20 nejlepších")
        self.wait_state("the top-20 list", lambda s: s.get("activeWindow") == "TopResults")
        time.sleep(0.3)  # the list is read a moment after the window is up
        self.dump("top-20", self.window("Žebříček 20 nejlepších - "))
        self.key("Escape")
        try:
            self.wait_state("the focus back on the end-of-game window",
                            lambda s: s.get("activeWindow") == "GameFinishForm", 5)
            # Keys typed on cannot dismiss the end-of-game window; its close box does.
            self.close_focused()
        except Failure as failure:
            self.problems.append(str(failure)[:120])
        self.wait_state("the main window", lambda s: s.get("activeWindow") == "MainForm")
        main = self.window("VERKO-DEVED verze")
        for menu_item, title, label in (("Nastavení připojení", "Nastavení připojení - ", "connection"),
                                        ("Jazyk", "Jazyk - ", "language"), ("O hře", "O hře - ", "about")):
            self.press(main, "menu item", menu_item)
            self.dump(label, self.window(title))
            self.key("Escape")
            self.wait_state("the main window", lambda s: s.get("activeWindow") == "MainForm", 5)
        stored = self.results()
        record = stored[0] if len(stored) == 1 else None
        expected = dict(zip(("name", "surname", "school"), PUPIL), bornYear=int(PUPIL[3]), difficulty=LEVEL,
                        language="CZ", score=ended["player"]["score"])
        if record is None or any(record.get(k) != v for k, v in expected.items()):
            raise Failure(f"stored {stored}, expected {expected}")
        return record


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--xwayland", action="store_true",
                        help="start the game as an X program on sway's Xwayland and stop at the new-game window")
    args = parser.parse_args()
    for tool in ("sway", "wtype", "dbus-send"):
        if not shutil.which(tool):
            print(f"{tool} is missing", file=sys.stderr)
            return 1
    session = Session(args)
    try:
        record = session.run()
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        session.stop()
    print(f"display: WAYLAND_DISPLAY={session.env['WAYLAND_DISPLAY']}, DISPLAY "
          f"{session.env.get('DISPLAY', 'unset')}, platform {session.env.get('QT_QPA_PLATFORM', 'chosen by Qt')}")
    print(f"typed through wtype: {session.keys} key presses, {session.dead} characters by dead key, "
          f"{session.bricks} bricks")
    print("accessibility tree (window, interactive controls shown, problems):")
    for label, count, problems in session.dumped:
        print(f"  {label:<12}{count:>4}{problems:>4}")
    print("windows in sway: " + "; ".join(session.placement))
    for problem in session.problems:
        print(f"  PROBLEM: {problem}")
    if record:
        print("stored result: " + json.dumps(record, ensure_ascii=False))
    return 1 if session.problems else 0


if __name__ == "__main__":
    sys.exit(main())
