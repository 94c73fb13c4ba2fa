#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the game through the real X keyboard on one national layout.

On a running X server with a window manager: sets the layout with setxkbmap, starts the game,
checks that every character of the language's key set comes out of the layout (typed into the
new-game window's first-name box and read back), registers a pupil by typing into the new-game
window, wins a game at level 55 and then, as the level list then offers, one at level 60.
Every character goes as the X key events a pupil would press on that layout (the key, Shift or
AltGr held, or a dead key first); the game's hidden --state-file tells which brick comes next.
The results file is read back with the core's own reader.

Prints one JSON line with the figures of the run; exits non-zero on any failure.
"""
import argparse
import json
import os
import subprocess
import sys
import time

import xkeyboard

WORDS = {"MEZ": " ", "ENT": "\r", "HVE": "*"}
PUPILS = {
    "cz": ("Šárka", "Dvořáková", "ZŠ Údolní, Žďár nad Sázavou", "2009"),
    "de": ("Jürgen", "Müßig", "Grundschule Köln-Süd", "2010"),
    "pl": ("Łucja", "Żółkiewska", "Szkoła Podstawowa nr 5, Łódź", "2008"),
    "sk": ("Ľubica", "Ďurčová", "ZŠ Hôrka, Žilina", "2009"),
    "us": ("Emily", "O'Connor", "Lincoln Elementary School", "2009"),
}
LANGUAGE_CODES = ["CZ", "DE", "PL", "SK", "EN"]


class Failure(Exception):
    pass


class Session:
    def __init__(self, args):
        self.args = args
        self.display = args.display
        self.state_path = os.path.join(args.work, "state.json")
        self.data_dir = os.path.join(args.work, "Data")
        self.keys_sent = 0
        self.chars_typed = 0
        self.by_dead_key = 0
        self.process = None
        self.history = []
        self.bricks_typed = 0

    # ---- the X side ----

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, env=self.x_env())
        time.sleep(0.002)

    def x_env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def type_char(self, char):
        presses = self.typist.presses(char)
        if presses is None:
            raise Failure(f"the layout cannot produce {char!r}")
        args = []
        for press in presses:
            args += press.xdotool_args()
        self.xdotool(*args)
        self.keys_sent += len(presses)
        self.chars_typed += 1
        self.by_dead_key += len(presses) > 1

    def key(self, keysym):
        """A key that types nothing (Tab, Down, Escape): by its keysym on the current layout."""
        press = self.typist.keymap.press_for_keysym(keysym)
        if press is None:
            raise Failure(f"no {keysym} key on the layout")
        self.xdotool(*press.xdotool_args())
        self.keys_sent += 1

    def click(self, point):
        self.xdotool("mousemove", str(point[0]), str(point[1]), "click", "1")

    # ---- the program's side ----

    def state(self):
        try:
            with open(self.state_path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def wait_for(self, what, test, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process and self.process.poll() is not None:
                raise Failure(f"the game ended (exit {self.process.returncode}) while waiting for {what}")
            state = self.state()
            if state and test(state):
                return state
            time.sleep(0.01)
        raise Failure(f"timed out waiting for {what}; last state: {json.dumps(self.state(), ensure_ascii=False)}")

    def start(self):
        env = self.x_env()
        env.pop("LC_ALL", None)
        env.pop("LC_CTYPE", None)
        env.pop("QT_QPA_PLATFORM", None)
        env["LANG"] = self.args.locale
        os.makedirs(self.args.work, exist_ok=True)
        self.process = subprocess.Popen(
            [self.args.program, "--data-dir", self.data_dir, "--state-file", self.state_path,
             "--seed", str(self.args.seed)],
            env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.args.work, "game.log"), "w"))

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()

    def results(self):
        out = subprocess.run([self.args.helper, "results", self.data_dir, LANGUAGE_CODES[self.args.lan]],
                             check=True, capture_output=True, text=True).stdout
        return json.loads(out)

    # ---- the steps ----

    def focus_text(self, state):
        return state.get("focus", {}).get("text")

    def type_into_focus(self, text):
        before = self.focus_text(self.state()) or ""
        for char in text:
            self.type_char(char)
        self.wait_for(f"the text {text!r}", lambda s: self.focus_text(s) == before + text, timeout=5)

    def clear_focus(self):
        control = self.typist.keymap.press_for_keysym("Control_L")
        a_key = self.typist.presses("a")[0]
        self.xdotool("keydown", str(control.keycode), "key", str(a_key.keycode), "keyup", str(control.keycode))
        self.key("BackSpace")
        self.wait_for("an empty box", lambda s: self.focus_text(s) == "", timeout=5)

    def check_every_character(self, characters):
        """Types the language's whole key set into the focused box, a chunk at a time."""
        printable = [c for c in characters if c != "\r"]
        for start in range(0, len(printable), 40):
            self.type_into_focus("".join(printable[start:start + 40]))
            self.clear_focus()

    def choose_level(self, level):
        self.wait_for("the level list", lambda s: s.get("focus", {}).get("class") == "QComboBox")
        for _ in range(70):
            text = self.focus_text(self.state()) or ""
            if text.endswith(f" {level}"):
                return
            self.key("Down")
            time.sleep(0.03)
        raise Failure(f"level {level} is not on offer")

    def register(self, pupil, level):
        self.wait_for("the first-name box", lambda s: s.get("activeWindow") == "NewGameForm"
                      and s.get("focus", {}).get("class") == "QLineEdit")
        for i, text in enumerate(pupil):
            self.type_into_focus(text)
            self.key("Tab")
            if i < len(pupil) - 1:
                self.wait_for("the next box", lambda s: s.get("focus", {}).get("class") == "QLineEdit"
                              and s.get("focus", {}).get("text") == "")
        self.choose_level(level)
        if self.args.screenshots:
            self.screenshot("new-game.png")
        self.type_char("\r")

    def play_game(self):
        """Clears the wall, brick by brick, until the game ends; returns the ended state."""
        ended_before = self.state()["game"]["gamesEnded"]
        self.wait_for("the game", lambda s: s.get("game", {}).get("active"))
        while True:
            state = self.state()
            game = state.get("game", {})
            if game.get("gamesEnded", 0) > ended_before:
                return state
            word = self.next_word(game)
            if word is None:
                time.sleep(0.005)
                continue
            self.type_char(WORDS.get(word, word))
            self.bricks_typed += 1
            if self.args.screenshots and self.bricks_typed == 25:
                self.screenshot("game.png")
                if self.args.only_screenshots:
                    return self.state()
            self.history.append((word, self.typist.presses(WORDS.get(word, word)), game.get("score")))
            signature = self.signature(game)
            self.wait_for("the brick to go", lambda s: self.signature(s.get("game", {})) != signature, timeout=3)

    @staticmethod
    def signature(game):
        return (game.get("line"), tuple(game.get("cells", [])), game.get("score"), game.get("gamesEnded"))

    @staticmethod
    def next_word(game):
        # Like a pupil, wait for the round to begin: the lights out and the clock running.
        if not game.get("timerMain") or game.get("line", -1) < 0 or game.get("gameTime", 0) <= 0:
            return None
        cells = game.get("cells", [])
        if game.get("direction") == 2:
            return next((c for c in cells if c), None)
        position = game.get("position", -1)
        if 0 <= position < len(cells) and cells[position]:
            return cells[position]
        return None

    def check_stored(self, state, level):
        game = state["game"]
        if not game.get("won"):
            raise Failure(f"the game at level {level} was lost: {json.dumps(game, ensure_ascii=False)}")
        player = game["player"]
        stored = self.results()
        if len(stored) != 1:
            raise Failure(f"expected one stored result, found {stored}")
        record = stored[0]
        name, surname, school, year = PUPILS[self.args.layout]
        expected = {"name": name, "surname": surname, "school": school, "bornYear": int(year),
                    "language": LANGUAGE_CODES[self.args.lan]}
        for field, value in expected.items():
            if record[field] != value:
                raise Failure(f"stored {field} is {record[field]!r}, typed {value!r}")
        # One record per pupil: the better of the games stays.
        if record["score"] < player["score"] or (record["score"] == player["score"] and record["difficulty"] != level):
            raise Failure(f"stored {record}, the game ended with {player}")
        return player["score"]

    def screenshot(self, name):
        """The main window's client area with whatever lies over it."""
        os.makedirs(self.args.screenshots, exist_ok=True)
        x, y, width, height = self.state()["windowRects"]["MainForm"]
        subprocess.run(["import", "-display", self.display, "-window", "root", "-crop",
                        f"{width}x{height}+{x}+{y}", "+repage", os.path.join(self.args.screenshots, name)], check=True)

    def next_game(self):
        """The end-of-game window's new-game button when there is one, else the start button."""
        def new_game_window(state):
            return "NewGameForm" in state.get("windows", {})

        # A window just shown may not take a click yet: click again until the window comes.
        for _ in range(20):
            state = self.wait_for("a button for the next game", lambda s: s.get("buttons") or new_game_window(s))
            if new_game_window(state):
                return
            buttons = state["buttons"]
            self.click(buttons.get("btnNewGame") or buttons["pbStart"])
            try:
                self.wait_for("the new-game window", new_game_window, timeout=1.0)
                return
            except Failure:
                continue
        raise Failure("no click opened the new-game window")

    def run(self):
        subprocess.run(["setxkbmap", "-display", self.display, self.args.layout], check=True)
        self.typist = xkeyboard.Typist(self.display, self.args.locale)
        words = json.loads(subprocess.run([self.args.helper, "keyset", str(self.args.lan), "60"], check=True,
                                          capture_output=True, text=True).stdout)
        characters = sorted({WORDS.get(w, w) for w in words})
        missing = [c for c in characters if self.typist.presses(c) is None]
        if missing:
            raise Failure(f"the {self.args.layout} layout cannot produce {missing}")

        self.start()
        # A click on the splash picture opens the main window at once (once the window is
        # really on the screen, hence the repeats).
        state = self.wait_for("the splash window", lambda s: "SplashForm" in s.get("windows", {}))
        for _ in range(20):
            if "SplashForm" not in state.get("windows", {}):
                break
            self.click(state["windows"]["SplashForm"])
            time.sleep(0.25)
            state = self.state()
        self.wait_for("the new-game window", lambda s: s.get("activeWindow") == "NewGameForm"
                      and s.get("focus", {}).get("class") == "QLineEdit")
        self.check_every_character(characters)

        pupil = PUPILS[self.args.layout]
        self.register(pupil, 55)
        if self.args.only_screenshots:
            self.play_game()
            return {"layout": self.args.layout, "screenshots": self.args.screenshots}
        scores = [self.check_stored(self.play_game(), 55)]
        self.next_game()
        self.choose_level(60)
        self.type_char("\r")
        scores.append(self.check_stored(self.play_game(), 60))
        return {"layout": self.args.layout, "gamesWon": 2, "scores": scores, "keySet": len(characters),
                "charactersTyped": self.chars_typed, "keyPresses": self.keys_sent, "byDeadKey": self.by_dead_key, "missing": missing}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--display", required=True)
    parser.add_argument("--layout", required=True, choices=sorted(PUPILS))
    parser.add_argument("--locale", required=True)
    parser.add_argument("--lan", type=int, required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--screenshots", help="keep screenshots of the screen (the filled new-game window, "
                        "the first game after 25 bricks) in this folder")
    parser.add_argument("--only-screenshots", action="store_true", help="stop after the screenshots")
    args = parser.parse_args()
    session = Session(args)
    try:
        summary = session.run()
    except Failure as failure:
        print(f"{args.layout}: FAILED: {failure}", file=sys.stderr)
        print(f"last bricks typed (word, key presses, score before): {session.history[-6:]}", file=sys.stderr)
        return 1
    finally:
        session.stop()
    print(json.dumps(summary, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
