#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A pupil's first game on a school's PC, through the real X keyboard.

The game starts as a pupil who has never played: no --data-dir, a home folder without any of
the game's files; the PC's settings come from the environment's XDG_CONFIG_DIRS. The pupil
registers, wins a game at level 55 on the us layout and sends the result from the end-of-game
window. Prints one JSON line (the score, the starting language the game took, the files the
pupil's home then holds); exits non-zero on any failure.

  play_as_new_pupil.py --display :N --program GAME --home HOME --work DIR
      [--run-as UID:GID:GROUPS] [--screenshots DIR]

With --run-as the game runs under that numeric user id (setpriv, as root), as a second pupil
account of the PC would.
"""
import argparse
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_on_layout  # noqa: E402
from play_on_layout import Failure, Session  # noqa: E402

PUPIL = ("Emily", "Hughes", "Lincoln Elementary School", "2013")
# The end-of-game window's send button lies this far below its new-game button.
SEND_BELOW_NEW_GAME = (2760 - 2040) // 15


class NewPupil(Session):
    def __init__(self, args):
        args.layout = "us"
        args.locale = "en_US.UTF-8"
        args.lan = 4
        args.seed = 7
        args.only_screenshots = False
        super().__init__(args)
        self.data_dir = os.path.join(args.home, ".local/share/brickwall/Data")

    def start(self):
        env = self.x_env()
        for name in ("LC_ALL", "LC_CTYPE", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "XDG_CONFIG_HOME"):
            env.pop(name, None)
        # A Czech locale: the language the game starts in must come from the PC's settings.
        env["LANG"] = "cs_CZ.UTF-8"
        env["HOME"] = self.args.home
        os.makedirs(self.args.work, exist_ok=True)
        command = [self.args.program, "--state-file", self.state_path, "--seed", str(self.args.seed)]
        if self.args.run_as:
            uid, gid, groups = self.args.run_as.split(":")
            command = ["setpriv", "--reuid", uid, "--regid", gid, "--groups", groups, "--"] + command
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                        stderr=open(os.path.join(self.args.work, "game.log"), "w"))

    def settled_button(self, name):
        """The centre of a button once the window manager has stopped moving its window."""
        last = None
        for _ in range(50):
            state = self.wait_for(f"the {name} button", lambda s: name in s.get("buttons", {}))
            where = state["buttons"][name]
            if where == last:
                return where, state
            last = where
            time.sleep(0.3)
        raise Failure(f"the {name} button never settled")

    def send_result(self):
        (x, y), state = self.settled_button("btnNewGame")
        before = set(state.get("windows", {}))
        for _ in range(20):
            self.click((x, y + SEND_BELOW_NEW_GAME))
            try:
                # The answer comes as a message window over the end-of-game window.
                answered = self.wait_for("the answer to the send",
                                         lambda s: set(s.get("windows", {})) - before - {"SendWindow"}, timeout=1.5)
            except Failure:
                continue
            if "QMessageBox" not in answered.get("windows", {}):
                raise Failure(f"the click on the send button opened {sorted(answered.get('windows', {}))}")
            return answered
        raise Failure("no click on the send button brought an answer")

    def run(self):
        subprocess.run(["setxkbmap", "-display", self.display, self.args.layout], check=True)
        self.typist = play_on_layout.xkeyboard.Typist(self.display, self.args.locale)
        self.start()
        state = self.wait_for("the splash window", lambda s: "SplashForm" in s.get("windows", {}))
        for _ in range(20):
            if "SplashForm" not in state.get("windows", {}):
                break
            self.click(state["windows"]["SplashForm"])
            time.sleep(0.25)
            state = self.state()
        self.register(PUPIL, 55)
        ended = self.play_game()
        if not ended["game"].get("won"):
            raise Failure(f"the game was lost: {json.dumps(ended['game'], ensure_ascii=False)}")
        answered = self.send_result()
        if self.args.screenshots:
            os.makedirs(self.args.screenshots, exist_ok=True)
            subprocess.run(["import", "-display", self.display, "-window", "root",
                            os.path.join(self.args.screenshots, "sent.png")], check=True)
        files = sorted(os.path.relpath(os.path.join(d, f), self.args.home)
                       for d, _, names in os.walk(self.args.home) for f in names)
        return {"score": ended["game"]["player"]["score"], "language": ended["game"]["player"]["language"],
                "answer": sorted(set(answered.get("windows", {}))), "homeFiles": files}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--display", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--home", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--run-as")
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    session = NewPupil(args)
    try:
        summary = session.run()
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        session.stop()
    print(json.dumps(summary, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
