#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""One pupil's session for the sending check (tools/ci/65-autosend.sh).

  play   starts the game on the data folder WORK/Data, registers a pupil by typing into the
         new-game window, wins one game at level 55 through the real X keyboard (US layout),
         waits for the end-of-game window and for the game's send to fail (its line on stderr)
         and ends the game. Prints the game as one JSON line.
  start  starts the game, clicks the splash away, waits until the send queue file is gone
         (or --wait seconds have passed) and ends the game. Prints {"queueLeft": true|false}.

The X server and its window manager are the caller's.
"""
import argparse
import json
import os
import subprocess
import sys
import time

import play_on_layout
import xkeyboard

PUPIL = ("Emily", "Sendwell", "Lincoln Elementary School", "2012")
QUEUE_FILE = "SendQueue.dat"


def session_for(args):
    options = argparse.Namespace(display=args.display, layout="us", locale="en_US.UTF-8", lan=4,
                                 program=args.program, helper=args.helper, work=args.work, seed=args.seed,
                                 screenshots=args.screenshots, only_screenshots=False)
    return play_on_layout.Session(options)


def open_main_window(session):
    session.start()
    state = session.wait_for("the splash window", lambda s: "SplashForm" in s.get("windows", {}))
    for _ in range(20):
        if "SplashForm" not in state.get("windows", {}):
            break
        session.click(state["windows"]["SplashForm"])
        time.sleep(0.25)
        state = session.state()
    return session.wait_for("the main window", lambda s: "MainForm" in s.get("windows", {})
                            and "SplashForm" not in s.get("windows", {}))


def play(session):
    subprocess.run(["setxkbmap", "-display", session.display, "us"], check=True)
    session.typist = xkeyboard.Typist(session.display, "en_US.UTF-8")
    open_main_window(session)
    session.register(PUPIL, 55)
    state = session.play_game()
    game = state["game"]
    if not game.get("won"):
        raise play_on_layout.Failure(f"the game was lost: {json.dumps(game)}")
    session.wait_for("the end-of-game window", lambda s: "GameFinishForm" in s.get("windows", {}))
    if session.args.screenshots:
        session.screenshot("end-of-game.png")
    # The send runs beside the windows: its end is the line it leaves on stderr.
    log = os.path.join(session.args.work, "game.log")
    deadline = time.monotonic() + 15
    while not send_failed(log) and time.monotonic() < deadline:
        time.sleep(0.1)
    return {"surname": PUPIL[1], "score": game["player"]["score"], "sendFailed": send_failed(log)}


def send_failed(log):
    with open(log, encoding="utf-8", errors="replace") as f:
        return "wait to be sent" in f.read()


def start(session, wait):
    open_main_window(session)
    queue = os.path.join(session.data_dir, QUEUE_FILE)
    deadline = time.monotonic() + wait
    while os.path.exists(queue) and time.monotonic() < deadline:
        time.sleep(0.1)
    return {"queueLeft": os.path.exists(queue)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["play", "start"])
    parser.add_argument("--display", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--wait", type=float, default=30.0, help="start: seconds to wait for the queue to empty")
    parser.add_argument("--screenshots", help="play: keep a screenshot of the end-of-game window in this folder")
    args = parser.parse_args()
    session = session_for(args)
    try:
        summary = play(session) if args.what == "play" else start(session, args.wait)
    except play_on_layout.Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        session.stop()
    print(json.dumps(summary))
    return 0


if __name__ == "__main__":
    sys.exit(main())
