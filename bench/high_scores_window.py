#!/usr/bin/env python3
"""The high-score screen opened in a real window with the largest settings file the store takes.

    bench/high_scores_window.py BUILD/zorubaton --display :52 [--scale 4] [--runs 5]

Writes a settings file of 960 KiB of settings whose first date text fills it (with spaces, and
without), starts the game under Xvfb with openbox, goes from the title to the hub, clicks
ハイスコア and times the click to the window's caption turning to the screen's, then sends
SIGTERM and times its answer: the screen's load and first frame both fall inside the two. The
same with an empty table first, for comparison: what the two take whatever the file holds.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SETTINGS_LIMIT = 960 << 10
TWIPS_PER_PIXEL = 15
HIGH_SCORES_BUTTON = (1575, 3840, 3060, 540)  # the hub's Com(3), in twips


def settings_file(spaces):
    if spaces is None:  # for comparison: a table of empty rows
        return "[1]\n"
    keys = [f"HI{i}={5 - i}" for i in range(5)] + [f"HIc{i}=x" for i in range(1, 5)]
    keys += ["opti0=0", "opti1=0", "opti2=400", "opti3=0", "opti4=0"]
    rest = "[1]\n" + "".join(k + "\n" for k in keys) + "HIc0=\n"
    length = SETTINGS_LIMIT - len(rest.encode())
    unit = "2026/12/20 " if spaces else "2026/12/20-"
    date = (unit * (length // len(unit) + 1))[:length]
    return "[1]\nHIc0=" + date + "\n" + "".join(k + "\n" for k in keys)


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True, timeout=20).stdout.strip()


def one_run(exe, display, scale, spaces, shot=None):
    config = tempfile.mkdtemp(prefix="zor-hiscore-")
    try:
        os.makedirs(os.path.join(config, "zorubaton"))
        path = os.path.join(config, "zorubaton", "ZOR.ini")
        with open(path, "w") as f:
            f.write(settings_file(spaces))
        env = {**os.environ, "DISPLAY": display, "SDL_AUDIODRIVER": "dummy",
               "XDG_CONFIG_HOME": config}
        game = subprocess.Popen([exe, "--scale", str(scale)], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        window = None
        for _ in range(100):
            window = xdotool(display, "search", "--onlyvisible", "--pid", str(game.pid)) or None
            if window:
                window = window.split()[-1]
                break
            time.sleep(0.1)
        time.sleep(0.8)
        xdotool(display, "windowactivate", "--sync", window, "key", "Return")
        for _ in range(100):
            if xdotool(display, "getwindowname", window) == "モード選択":
                break
            time.sleep(0.05)
        time.sleep(0.5)
        left, top, width, height = (v * scale // TWIPS_PER_PIXEL for v in HIGH_SCORES_BUTTON)
        xdotool(display, "mousemove", "--window", window, str(left + width // 2),
                str(top + height // 2))
        clicked = time.monotonic()
        xdotool(display, "mousedown", "1", "mouseup", "1")  # `click` sleeps 100 ms after
        while xdotool(display, "getwindowname", window) != "ハイスコア":
            if time.monotonic() - clicked > 60:
                break
            time.sleep(0.002)
        shown = time.monotonic()
        if shot:
            time.sleep(0.5)
            subprocess.run(["import", "-window", window, shot], env=env, check=False)
        asked = time.monotonic()
        game.send_signal(signal.SIGTERM)
        status = game.wait(timeout=60)
        ended = time.monotonic()
        err = game.stderr.read().decode(errors="replace")
        corrupt = [n for n in os.listdir(os.path.join(config, "zorubaton")) if "corrupt" in n]
        return (shown - clicked) * 1000, (ended - asked) * 1000, status, err, corrupt
    finally:
        shutil.rmtree(config, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--display", required=True)
    parser.add_argument("--scale", type=int, default=4)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--shot", help="a PNG of the screen, from the first run")
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    server = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "2048x1600x24", "-nolisten",
                               "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    manager = subprocess.Popen(["openbox"], env={**os.environ, "DISPLAY": args.display},
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    worst_open = worst_answer = 0.0
    try:
        for spaces in (None, True, False):
            for run in range(args.runs):
                shot = args.shot if run == 0 and spaces else None
                opened, answered, status, err, corrupt = one_run(exe, args.display, args.scale,
                                                                  spaces, shot)
                if spaces is not None:
                    worst_open, worst_answer = max(worst_open, opened), max(worst_answer, answered)
                kind = {None: "empty table", True: "date text with spaces",
                        False: "date text without spaces"}[spaces]
                print(f"{kind}: caption "
                      f"{opened:6.1f} ms after the click, SIGTERM answered in {answered:6.1f} ms,"
                      f" status {status}, moved aside {corrupt}, stderr {err.strip()!r}",
                      flush=True)
    finally:
        manager.terminate()
        manager.wait()
        server.terminate()
        server.wait()
    print(f"with the large file, worst: caption {worst_open:.1f} ms after the click, SIGTERM "
          f"answered in {worst_answer:.1f} ms")
    return 0 if worst_open < 100 and worst_answer < 500 else 1


if __name__ == "__main__":
    sys.exit(main())
