#!/usr/bin/env python3
"""Runs the game's saves under kills and on a full disk, and prints the figures.

    tools/store_faults.py BUILD/zorubaton [--kills N] [--full-disk]

Kills: the headless game goes from the hub to the options and back again and again, toggling
MIDI, so each opening of the hub saves one of two files; it is killed at a random instant while
the file is looked at without pause. After each kill the file must be there and be one of the two.
Full disk (root only): a small tmpfs is filled to leave 0 to 20 KiB free, and the hub's save must
fail with one message, leaving the old file and no temporary behind.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

HUB_LOOP = "key Return\n" + "click Com(2)\nclick OPT3\nclick iii(0)\n" * 2000


def settings_versions(exe, folder):
    """The two files the loop writes: one hub opening, then one toggle more."""
    versions = []
    for script in ("key Return\n", "key Return\nclick Com(2)\nclick OPT3\nclick iii(0)\n"):
        subprocess.run([exe, "--headless", "--store", folder], input=script.encode(),
                       stdout=subprocess.DEVNULL, check=True)
        with open(os.path.join(folder, "ZOR.ini"), "rb") as f:
            versions.append(f.read())
    assert versions[0] != versions[1]
    return set(versions)


def kill_loop(exe, kills, seed):
    rng = random.Random(seed)
    with tempfile.TemporaryDirectory(prefix="zor-kills-") as folder:
        versions = settings_versions(exe, folder)
        path = os.path.join(folder, "ZOR.ini")
        looks = missing = bad = leftovers = 0
        started = time.monotonic()
        for _ in range(kills):
            child = subprocess.Popen([exe, "--headless", "--store", folder],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            child.stdin.write(HUB_LOOP.encode())
            child.stdin.close()
            kill_at = time.monotonic() + rng.uniform(0.0, 0.08)
            while time.monotonic() < kill_at:
                looks += 1
                if not os.path.exists(path):
                    missing += 1
            child.send_signal(signal.SIGKILL)
            child.wait()
            if any(".tmp-" in name for name in os.listdir(folder)):
                leftovers += 1
            try:
                with open(path, "rb") as f:
                    if f.read() not in versions:
                        bad += 1
            except FileNotFoundError:
                missing += 1
        took = time.monotonic() - started
        print(f"kills {kills} in {took:.1f} s: looks {looks}, instants with no file {missing}, "
              f"files neither old nor new {bad}, kills that left a temporary {leftovers}")
        return missing == 0 and bad == 0


def fill(path, leave):
    """Fills the file system of `path`, then gives `leave` bytes back."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
    for chunk in (65536, 4096, 1):
        try:
            while True:
                os.write(fd, b"x" * chunk)
        except OSError:
            pass
    os.ftruncate(fd, max(0, os.fstat(fd).st_size - leave))
    os.close(fd)


def toggled(settings):
    if b"opti0=1\n" in settings:
        return settings.replace(b"opti0=1\n", b"opti0=0\n")
    return settings.replace(b"opti0=0\n", b"opti0=1\n")


def full_disk(exe):
    if os.geteuid() != 0:
        print("full disk: skipped, mounting a tmpfs needs root")
        return True
    ok = True
    runs = failed_runs = told = 0
    with tempfile.TemporaryDirectory(prefix="zor-full-") as mount:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", mount], check=True)
        try:
            folder = os.path.join(mount, "store")
            os.mkdir(folder)
            path = os.path.join(folder, "ZOR.ini")
            subprocess.run([exe, "--headless", "--store", folder], input=b"key Return\n",
                           stdout=subprocess.DEVNULL, check=True)
            filler = os.path.join(mount, "filler")
            for free in range(0, 20481, 1024):
                with open(path, "rb") as f:
                    old = f.read()
                fill(filler, free)
                script = "answer OK\nkey Return\nclick Com(2)\nclick OPT3\nclick iii(0)\n"
                r = subprocess.run([exe, "--headless", "--store", folder], input=script.encode(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                runs += 1
                with open(path, "rb") as f:
                    now = f.read()
                err = r.stderr.decode(errors="replace")
                names = os.listdir(folder)
                lines = err.count("could not save settings")
                told += lines
                failed_runs += lines > 0
                if (r.returncode != 0 or now not in (old, toggled(old)) or lines > 1
                        or any(".tmp-" in n for n in names)):
                    ok = False
                    print(f"  free {free}: status {r.returncode}, names {names}, stderr {err!r}")
                os.remove(filler)
        finally:
            subprocess.run(["umount", mount], check=True)
    print(f"full disk: {runs} runs with 0 to 20 KiB free, {failed_runs} with a failed save, "
          f"{told} lines told, file whole and old-or-new every time: {ok}")
    return ok


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--full-disk", action="store_true")
    args = parser.parse_args()
    ok = kill_loop(args.exe, args.kills, args.seed)
    if args.full_disk:
        ok = full_disk(args.exe) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
