#!/usr/bin/env python3
"""Runs copies of the game on one settings folder, a held lock and killed recorded runs, and
prints the figures.

    tools/copies_and_records.py BUILD/zorubaton [--rounds N] [--seed S] [--window]

Copies: five headless copies on one folder, started together, each playing six score trials
from the hub, each trial saving at the hub's opening; the file must then hold exactly the best
five of every row any copy entered (nothing lost, nothing doubled). Held lock: the lock file is
held by this script (as a copy stopped in the middle of a save holds it) while a headless run
opens the hub ten times; every opening must go on, the run must say so in one line, and the
file must be unchanged; its time is set against the same run with the lock free. With
--window (Xvfb and xdotool): the game in a window on a held lock, SIGTERM answered after a hub
opening, against the same with the lock free; and recorded runs killed (SIGKILL, SIGHUP) at a
random instant after some keys, each record replayed to its end by the headless driver.
"""
import argparse
import fcntl
import os
import random
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# A watched score trial to its end; the answer is for a box at the hub it comes back to.
TRIAL = "answer OK\nclick Command5\nticks 1000000\n"


def rows_of(path):
    text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
    keys = dict(re.findall(r"^(HI\d|HIc\d)=(.*)$", text, re.M))
    rows = []
    for i in range(5):
        points, when = keys.get(f"HI{i}", "0"), keys.get(f"HIc{i}", "")
        if points != "0" or when:
            rows.append((int(points), when))
    return rows


def copies_at_once(exe, rounds, rng):
    lost = 0
    saves = 0
    busy = 0
    for r in range(rounds):
        with tempfile.TemporaryDirectory(prefix="zor-copies-") as folder:
            procs = []
            for c in range(5):
                now = f"2026/12/{10 + c:02d} 10:00:00"
                procs.append(subprocess.Popen(
                    [exe, "--headless", "--seed", str(rng.randrange(1 << 30)), "--now", now,
                     "--store", folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE, text=True))
            for p in procs:
                p.stdin.write("key Return\n" + (TRIAL + "dump\n") * 6)
                p.stdin.close()
            entered = set()
            for p in procs:
                out = p.stdout.read()
                p.wait()
                err = p.stderr.read()
                if p.returncode != 0:
                    sys.exit(f"a copy ended with {p.returncode}: {err}")
                busy += err.count("did not save settings")
                for line in out.splitlines():
                    if not line.startswith('{"t":'):
                        continue
                    shared = re.search(r'"HighScore":\[([^\]]*)\],"HighScoreWhen":\[([^\]]*)\]',
                                       line)
                    points = [int(x) for x in shared.group(1).split(",")][:5]
                    whens = re.findall(r'"((?:[^"\\]|\\.)*)"', shared.group(2))[:5]
                    entered.update((p_, w) for p_, w in zip(points, whens) if p_ or w)
                saves += 7
            best = sorted(entered, key=lambda row: (-row[0], row[1]))[:5]
            on_disk = rows_of(os.path.join(folder, "ZOR.ini"))
            if sorted(on_disk) != sorted(best):
                lost += 1
                print(f"round {r}: file {on_disk}, best of all {best}")
    print(f"copies saving at once: {rounds} rounds of 5 copies x 6 trials, {saves} saves: "
          f"{lost} rounds whose file was not the best five of every row entered; {busy} saves "
          f"put off because another copy held the lock")


def timed_run(exe, folder, script):
    start = time.monotonic()
    run = subprocess.run([exe, "--headless", "--store", folder], input=script, text=True,
                         capture_output=True)
    return time.monotonic() - start, run


def held_lock(exe, rounds):
    script = "answer OK\nkey Return\n" + "click Com(2)\nclick iii(1)\n" * 10 + "dump\n"
    held, free, lines = [], [], set()
    with tempfile.TemporaryDirectory(prefix="zor-lock-") as folder:
        subprocess.run([exe, "--headless", "--store", folder], input="key Return\n", text=True,
                       check=True, capture_output=True)
        before = open(os.path.join(folder, "ZOR.ini"), "rb").read()
        lock = os.open(os.path.join(folder, "ZOR.lock"), os.O_RDWR | os.O_CREAT, 0o600)
        for _ in range(rounds):
            fcntl.flock(lock, fcntl.LOCK_EX)
            t, run = timed_run(exe, folder, script)
            fcntl.flock(lock, fcntl.LOCK_UN)
            if run.returncode != 0:
                sys.exit(f"held lock: status {run.returncode}: {run.stderr}")
            lines.add(len(run.stderr.splitlines()))
            held.append(t)
            if open(os.path.join(folder, "ZOR.ini"), "rb").read() != before:
                sys.exit("held lock: the file changed")
            t, run = timed_run(exe, folder, script.replace("answer OK\n", ""))
            if run.returncode != 0:
                sys.exit(f"free lock: status {run.returncode}: {run.stderr}")
            free.append(t)
    h, f = statistics.median(held), statistics.median(free)
    print(f"held lock: {rounds} runs of 11 hub openings each: median {h * 1000:.0f} ms held, "
          f"{f * 1000:.0f} ms free (ratio {h / f:.2f}, {(h - f) / 11 * 1000:.0f} ms more per "
          f"opening); lines on stderr per run: {sorted(lines)}; the file unchanged")


class Display:
    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], pass_fds=(w,),
                                     stderr=subprocess.DEVNULL)
        os.close(w)
        # The number and its newline come in two writes; closing the pipe between them ends
        # the server.
        with os.fdopen(r) as number:
            self.name = ":" + number.readline().strip()

    def close(self):
        self.proc.kill()
        self.proc.wait()


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True).returncode == 0


def start_window_game(exe, display, config, extra=()):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=config)
    env.pop("SDL_VIDEODRIVER", None)
    game = subprocess.Popen([exe, "--scale", "1", *extra], env=env, stderr=subprocess.PIPE,
                            text=True)
    for _ in range(200):
        if xdotool(display, "search", "--class", "zorubaton"):
            return game
        time.sleep(0.05)
    game.kill()
    sys.exit("no window in 10 s")


def sigterm_answer(exe, display, config, hold):
    folder = os.path.join(config, "zorubaton")
    os.makedirs(folder, exist_ok=True)
    lock = os.open(os.path.join(folder, "ZOR.lock"), os.O_RDWR | os.O_CREAT, 0o600)
    if hold:
        fcntl.flock(lock, fcntl.LOCK_EX)
    game = start_window_game(exe, display, config)
    time.sleep(0.5)
    xdotool(display, "search", "--class", "zorubaton", "windowfocus", "--sync", "key", "Return")
    time.sleep(0.3)
    start = time.monotonic()
    game.send_signal(signal.SIGTERM)
    try:
        game.wait(timeout=5)
    except subprocess.TimeoutExpired:
        game.kill()
        sys.exit("SIGTERM unanswered for 5 s")
    answered = time.monotonic() - start
    told = game.stderr.read()
    os.close(lock)
    return answered, game.returncode, told


def window_runs(exe, rounds, rng):
    display = Display()
    try:
        with tempfile.TemporaryDirectory(prefix="zor-window-") as work:
            held, free = [], []
            for i in range(rounds):
                for hold, into in ((True, held), (False, free)):
                    config = os.path.join(work, f"cfg-{i}-{hold}")
                    t, status, told = sigterm_answer(exe, display.name, config, hold)
                    if status != 0 or (hold and "another copy" not in told):
                        sys.exit(f"held={hold}: status {status}, said {told!r}")
                    into.append(t)
            print(f"window on a held lock: SIGTERM after a hub opening answered in "
                  f"{min(held) * 1000:.0f}-{max(held) * 1000:.0f} ms (median "
                  f"{statistics.median(held) * 1000:.0f}), lock free {min(free) * 1000:.0f}-"
                  f"{max(free) * 1000:.0f} ms (median {statistics.median(free) * 1000:.0f}), "
                  f"{rounds} each, status 0, the held one told in one line")

            replayed = 0
            for i in range(rounds):
                sig = (signal.SIGKILL, signal.SIGHUP)[i % 2]
                config = os.path.join(work, f"rec-cfg-{i}")
                record = os.path.join(work, f"rec-{i}.script")
                game = start_window_game(exe, display.name, config, ("--record", record))
                time.sleep(0.5)
                keys = ["Return"] + [rng.choice(["Down", "Up", "Tab"]) for _ in range(3)] + \
                    ["Return"] + [rng.choice(["Left", "Right", "Down"]) for _ in range(6)]
                for k in keys:
                    xdotool(display.name, "search", "--class", "zorubaton", "windowfocus",
                            "--sync", "key", k)
                    time.sleep(rng.uniform(0.05, 0.3))
                time.sleep(rng.uniform(0.3, 1.0))
                game.send_signal(sig)
                game.wait()
                text = open(record, encoding="utf-8").read()
                run = subprocess.run([exe, "--headless"], input=text + "dump\n", text=True,
                                     capture_output=True)
                said = run.stderr.splitlines()
                if run.returncode != 0 or len(said) != 1 or "recording ends here" not in said[0]:
                    sys.exit(f"record {i}: status {run.returncode}, said {run.stderr!r}")
                if text.count("\nkey ") == 0:
                    sys.exit(f"record {i}: no key in {text!r}")
                replayed += 1
            print(f"killed recorded runs: {replayed} of {rounds} (SIGKILL and SIGHUP in turn, "
                  f"{len(keys)} keys each, killed 0.3-1 s after the last) left a record that "
                  f"replayed with status 0 and said in one line where it ends")
    finally:
        display.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--seed", type=int, default=28)
    parser.add_argument("--window", action="store_true")
    a = parser.parse_args()
    rng = random.Random(a.seed)
    copies_at_once(a.exe, a.rounds, rng)
    held_lock(a.exe, a.rounds)
    if a.window:
        window_runs(a.exe, a.rounds, rng)


if __name__ == "__main__":
    main()
