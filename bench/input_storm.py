#!/usr/bin/env python3
"""Random keys and clicks into the real game in a window, for a while, and what went wrong.

    bench/input_storm.py BUILD/zorubaton --display :51 [--minutes 30] [--seed 1]

Starts Xvfb on the display and openbox on it (tools/install-deps.sh --with-window-tools), then
the game with SDL's disk audio (to /dev/null) and a settings folder of its own. Through xdotool
it sends keys (arrows, Return, Space, Tab, Escape, F1, F11, letters; rarely E, Alt+F4 for the
close box) and clicks anywhere in the window, and starts the game again whenever it ends.
Every so often it ends the game itself, by SIGTERM, the close box or E, and times the exit.
Each run's exit status, its stderr lines and any still screen are counted; a game that does not
end within 5 s of a request is a hang: its threads' stacks go to the log, then it is killed.
"""
import argparse
import hashlib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

KEYS = ["Left", "Right", "Up", "Down"] * 6 + ["Return", "space", "Tab", "Escape"] * 3 + [
    "F1", "F11", "shift+Tab", "alt+Return"] + [chr(c) for c in range(ord("a"), ord("z") + 1)
                                               if chr(c) != "e"]
# SDL's disk audio says where it writes, at every start; the game says nothing.
AUDIO_DRIVER_LINES = {b"CRITICAL: You are using the SDL disk i/o audio driver!",
                      b"CRITICAL:  Writing to file [/dev/null]."}
ANSWER_LIMIT = 0.5  # s within which an end request must end the game
HANG_LIMIT = 5.0


def log(out, text):
    line = time.strftime("%H:%M:%S ") + text
    print(line, flush=True)
    out.write(line + "\n")
    out.flush()


def xdotool(display, *args, check=False):
    return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True, check=check, timeout=20)


def manager_running(display):
    """A window manager holds the root's check window (a restarted one is a new process)."""
    env = {**os.environ, "DISPLAY": display}
    check = subprocess.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"], env=env,
                           capture_output=True, text=True, timeout=20).stdout.split()
    if not check or not check[-1].startswith("0x"):
        return False
    return subprocess.run(["xprop", "-id", check[-1], "_NET_WM_NAME"], env=env,
                          capture_output=True, timeout=20).returncode == 0


def screen_hash(display):
    shot = subprocess.run(["import", "-silent", "-window", "root", "rgb:-"],
                          env={**os.environ, "DISPLAY": display}, capture_output=True,
                          timeout=20)
    return hashlib.md5(shot.stdout).hexdigest() if shot.returncode == 0 else None


class Game:
    def __init__(self, exe, display, store, work, number):
        self.stderr_path = os.path.join(work, f"stderr-{number}.txt")
        self.stderr = open(self.stderr_path, "wb")
        env = {**os.environ, "DISPLAY": display, "SDL_AUDIODRIVER": "disk",
               "SDL_DISKAUDIOFILE": "/dev/null", "XDG_CONFIG_HOME": store}
        self.proc = subprocess.Popen([exe, "--scale", "2"], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.window = None
        self.started = time.monotonic()

    def find_window(self, display):
        if self.window is None:
            found = xdotool(display, "search", "--onlyvisible", "--pid", str(self.proc.pid))
            ids = found.stdout.split()
            self.window = ids[-1] if ids else None
        return self.window

    def geometry(self, display):
        got = xdotool(display, "getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in got.stdout.split() if "=" in line)
        try:
            return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        except (KeyError, ValueError):
            return None

    def stderr_lines(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return [line for line in f.read().splitlines() if line not in AUDIO_DRIVER_LINES]


def stacks(pid):
    if shutil.which("gdb") is None:
        return "(no gdb)"
    got = subprocess.run(["gdb", "-batch", "-p", str(pid), "-ex", "thread apply all bt 25"],
                         capture_output=True, text=True, timeout=60)
    return got.stdout[-20000:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--display", required=True)
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", help="folder for the log and each run's stderr")
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="zor-storm-")
    os.makedirs(work, exist_ok=True)
    store = os.path.join(work, "config")
    out = open(os.path.join(work, "storm.log"), "w")
    # Stopped early, it still ends the game, the manager and the server it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    server = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1600x1200x24", "-nolisten",
                               "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    def start_manager():
        return subprocess.Popen(["openbox"], env={**os.environ, "DISPLAY": args.display},
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    figures = {"runs": 0, "keys": 0, "clicks": 0, "exit 0": 0, "crashes": 0, "hangs": 0,
               "slow answers": 0, "stderr lines": 0, "still screens": 0, "ends asked": 0,
               "manager restarts": 0}
    manager = start_manager()
    time.sleep(1.0)
    answer_times = []
    ends_by = {}
    deadline = time.monotonic() + args.minutes * 60
    log(out, f"storm on {args.display} for {args.minutes} min, seed {args.seed}, work {work}")
    game = None
    last_hash, still_since = None, time.monotonic()
    next_shot = 0.0
    try:
        while time.monotonic() < deadline:
            if manager is not None and manager.poll() is not None:
                # Keys can reach the manager's own menus, whose items end or restart it.
                figures["manager restarts"] += 1
                if manager_running(args.display):
                    log(out, f"run {figures['runs']}: the window manager restarted itself")
                    manager = None  # no longer ours to watch
                else:
                    log(out, f"run {figures['runs']}: the window manager ended; started again")
                    manager = start_manager()
                    time.sleep(1.0)
            if game is None:
                figures["runs"] += 1
                game = Game(exe, args.display, store, work, figures["runs"])
                planned_end = time.monotonic() + rng.uniform(30, 150)
                last_hash, still_since = None, time.monotonic()
            status = game.proc.poll()
            if status is not None:
                finish(game, status, figures, out, "ended by the storm's input")
                game = None
                continue
            if game.find_window(args.display) is None:
                if time.monotonic() - game.started > 10:
                    log(out, f"run {figures['runs']}: no window after 10 s")
                    figures["hangs"] += 1
                    game.proc.kill()
                    game.proc.wait()
                    game = None
                time.sleep(0.1)
                continue
            if time.monotonic() >= planned_end:
                how = rng.choice(["SIGTERM", "close box", "E"])
                figures["ends asked"] += 1
                screen = xdotool(args.display, "getwindowname", game.window).stdout.strip()
                asked = time.monotonic()
                if how == "SIGTERM":
                    game.proc.send_signal(signal.SIGTERM)
                elif how == "close box":
                    xdotool(args.display, "windowactivate", "--sync", game.window, "key", "alt+F4")
                else:
                    xdotool(args.display, "windowactivate", "--sync", game.window, "key", "e")
                try:
                    status = game.proc.wait(timeout=HANG_LIMIT)
                    took = time.monotonic() - asked
                    answer_times.append(took)
                    if took > ANSWER_LIMIT:
                        figures["slow answers"] += 1
                        log(out, f"run {figures['runs']}: {how} answered in {took:.3f} s")
                    ends_by[how] = ends_by.get(how, 0) + 1
                    finish(game, status, figures, out,
                           f"ended by {how} on {screen} in {took * 1000:.0f} ms")
                except subprocess.TimeoutExpired:
                    # E ends only an arena, and a message box holds the close box; SIGTERM
                    # must always work.
                    if how != "SIGTERM":
                        asked = time.monotonic()
                        game.proc.send_signal(signal.SIGTERM)
                        try:
                            status = game.proc.wait(timeout=HANG_LIMIT)
                            log(out, f"run {figures['runs']}: {how} not answered in "
                                f"{HANG_LIMIT} s on {screen}; SIGTERM in "
                                f"{time.monotonic() - asked:.3f} s")
                            finish(game, status, figures, out, "ended by SIGTERM after " + how)
                            game = None
                            continue
                        except subprocess.TimeoutExpired:
                            pass
                    figures["hangs"] += 1
                    log(out, f"run {figures['runs']}: HANG, {how} not answered\n"
                        + stacks(game.proc.pid))
                    game.proc.kill()
                    game.proc.wait()
                game = None
                continue
            geometry = game.geometry(args.display)
            if geometry is None:
                time.sleep(0.05)
                continue
            x, y, width, height = geometry
            command = ["windowactivate", game.window]
            for _ in range(10):
                roll = rng.random()
                if roll < 0.30:
                    command += ["mousemove", str(x + rng.randrange(max(width, 1))),
                                str(y + rng.randrange(max(height, 1))), "click", "1"]
                    figures["clicks"] += 1
                else:
                    if roll < 0.3015:
                        key = "e"
                    elif roll < 0.3025:
                        key = "alt+F4"
                    else:
                        key = rng.choice(KEYS)
                    command += ["key", "--delay", "20", key]
                    figures["keys"] += 1
                command += ["sleep", f"{rng.uniform(0.01, 0.08):.3f}"]
            try:
                xdotool(args.display, *command)
            except subprocess.TimeoutExpired:
                log(out, f"run {figures['runs']}: xdotool took over 20 s")
            now = time.monotonic()
            if now >= next_shot:
                next_shot = now + 3.0
                shot = screen_hash(args.display)
                if shot != last_hash:
                    last_hash, still_since = shot, now
                elif now - still_since > 30:
                    figures["still screens"] += 1
                    log(out, f"run {figures['runs']}: screen still for 30 s under input")
                    still_since = now
    finally:
        if game is not None and game.proc.poll() is None:
            game.proc.send_signal(signal.SIGTERM)
            try:
                game.proc.wait(timeout=HANG_LIMIT)
            except subprocess.TimeoutExpired:
                game.proc.kill()
        for process in (manager, server):
            if process is not None:
                process.terminate()
                process.wait()
    if answer_times:
        answer_times.sort()
        figures["answer median ms"] = round(answer_times[len(answer_times) // 2] * 1000)
        figures["answer max ms"] = round(answer_times[-1] * 1000)
    figures["ends by"] = ends_by
    log(out, "figures: " + ", ".join(f"{k} {v}" for k, v in figures.items()))
    bad = figures["crashes"] + figures["hangs"] + figures["slow answers"] + figures["stderr lines"]
    return 1 if bad else 0


def finish(game, status, figures, out, why):
    lines = game.stderr_lines()
    figures["stderr lines"] += len(lines)
    if status == 0:
        figures["exit 0"] += 1
    else:
        figures["crashes"] += 1
    if status != 0 or lines:
        log(out, f"run {figures['runs']}: status {status}, {why}, stderr: {lines[:5]!r}")
    else:
        log(out, f"run {figures['runs']}: status 0, {why}")


if __name__ == "__main__":
    sys.exit(main())
