#!/usr/bin/env python3
"""Hostile media in place of the game's own, and the real game run on each.

    tools/hostile_media.py BUILD/zorubaton [--headless] [--window :52,:53,:54] [--only NAME]
    tools/hostile_media.py --list

Each case puts one file (dense, cut short, huge or garbage MIDI and WAVE, wrong headers, zero
length, a folder, a pipe or a link) in place of music1.mid, snd.wav or boo.wav in a copy of the
build's data folder. Headless, the driver plays a watched match for 400 frame ticks and ends
with E. In a window (Xvfb with openbox on each display given, SDL's disk audio to /dev/null),
the game goes from the title into a match, plays 3 s, and is ended by E, SIGTERM and the close
box in turn, one display each. Every run must end with status 0 within 0.5 s of the request and
say at most one line on stderr.
"""
import argparse
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

MEDIA_BOUND = 8 << 20  # the largest media file the game reads
ANSWER_LIMIT = 0.5
AUDIO_DRIVER_LINES = {b"CRITICAL: You are using the SDL disk i/o audio driver!",
                      b"CRITICAL:  Writing to file [/dev/null]."}


# --- MIDI -----------------------------------------------------------------------------------

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track(events, end=True):
    body = b"".join(events) + (b"\x00\xff\x2f\x00" if end else b"")
    return b"MTrk" + struct.pack(">I", len(body)) + body


def midi(tracks, fmt=1, count=None, division=480):
    count = len(tracks) if count is None else count
    return b"MThd" + struct.pack(">IHHH", 6, fmt, count, division & 0xFFFF) + b"".join(tracks)


def notes(count, delta=0, first_delta=0, channel=0):
    """count note-ons at `delta` ticks apart (running status), each followed by its note-off."""
    events = [vlq(first_delta) + bytes([0x90 | channel, 60, 100])]
    for i in range(1, count):
        events.append(vlq(delta) + bytes([36 + i % 60, 100]))
    events.append(vlq(0) + bytes([0x80 | channel, 60, 0]))
    return events


def tempo(us_per_quarter):
    return b"\x00\xff\x51\x03" + us_per_quarter.to_bytes(3, "big")


def simple_tune(length_notes=64):
    return midi([track([tempo(500000)] + notes(length_notes, delta=240))])


def dense_size(size, first_delta=0):
    per_note = 3  # running status: delta 0, key, velocity
    return midi([track(notes(max(1, (size - 40) // per_note), first_delta=first_delta))])


def busy_but_accepted(size):
    # 900 notes in every 100 ms (under the 1024-event cap), as long as the size allows.
    events, budget = [tempo(500000)], size - 64
    while budget > 0:
        events += [vlq(96) + b"\x90\x3c\x64"] + [b"\x00\x3d\x64"] * 899
        budget -= 3 + 2 + 899 * 3
    return midi([track(events)], division=480)


def midi_cases(rng):
    good = simple_tune()
    yield "zero length", b""
    yield "garbage 64 KiB", rng.randbytes(64 << 10)
    yield "garbage at the bound", rng.randbytes(MEDIA_BOUND)
    yield "notes past the bound", dense_size(MEDIA_BOUND + (1 << 20))
    yield "dense 1 MiB at tick 0", dense_size(1 << 20)
    yield "dense just under the bound", dense_size(MEDIA_BOUND - 4096)
    yield "dense 1 MiB later", dense_size(1 << 20, first_delta=4800)
    yield "busy but accepted 2 MiB", busy_but_accepted(2 << 20)
    yield "cut in half", good[:len(good) // 2]
    yield "cut in the header", good[:10]
    yield "header only", midi([], count=0)
    yield "tracks missing", midi([track(notes(16, 240))], count=5)
    yield "300 tracks", midi([track(notes(4, 240, channel=i % 16)) for i in range(300)])
    yield "track length past the end", good[:18] + b"\xff\xff\xff\xff" + good[22:]
    yield "undefined status byte", midi([track([b"\x00\xf4\x01\x02"] + notes(8, 240))])
    yield "data byte with no status", midi([track([b"\x00\x3c\x64"] + notes(8, 240))])
    yield "meta longer than the track", midi([track([b"\x00\xff\x01" + vlq(1 << 27) + b"x"])])
    yield "a sysex flood", midi([track([b"\x00\xf0\x05\x7e\x7f\x09\x01\xf7"] * 131072
                                       + notes(4, 240))])
    yield "tempo 0", midi([track([tempo(0)] + notes(64, 240))])
    yield "hours of silence", midi([track([tempo(0xFFFFFF), vlq(0x0FFFFFFF) + b"\x90\x3c\x64",
                                           vlq(0x0FFFFFFF) + b"\x80\x3c\x00"])])
    yield "division 0", midi([track(notes(64, 240))], division=0)
    yield "SMPTE division", midi([track(notes(64, 40))], division=0xE728)
    yield "format 2", midi([track(notes(8, 240)), track(notes(8, 240))], fmt=2)
    yield "no notes", midi([track([tempo(500000)])])
    yield "a WAVE in music1.mid", wave(1, 22050, 16, rng.randbytes(22050))
    yield "a folder", "folder"
    yield "a pipe", "fifo"
    yield "a link to /dev/zero", ("link", "/dev/zero")
    yield "a dangling link", ("link", "no-such-file")
    yield "a link to itself", ("link", "music1.mid")


# --- WAVE -----------------------------------------------------------------------------------

def chunk(name, body, size=None):
    size = len(body) if size is None else size
    return name + struct.pack("<I", size) + body + (b"\x00" if len(body) % 2 else b"")


def fmt(channels=1, rate=22050, bits=16, tag=1, align=None, extra=b""):
    align = channels * bits // 8 if align is None else align
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra


def riff(*chunks, size=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if size is None else size) + body


def wave(channels, rate, bits, data, **kw):
    return riff(chunk(b"fmt ", fmt(channels, rate, bits, **kw)), chunk(b"data", data))


def wave_cases(rng):
    pcm = rng.randbytes(44100)
    yield "zero length", b""
    yield "garbage 64 KiB", rng.randbytes(64 << 10)
    yield "samples past the bound", wave(2, 44100, 16, bytes(MEDIA_BOUND + 4096))
    yield "noise at the bound", wave(2, 44100, 16, rng.randbytes(MEDIA_BOUND - 64))
    yield "data shorter than its size", riff(chunk(b"fmt ", fmt()), b"data"
                                             + struct.pack("<I", 1 << 20) + pcm[:1024])
    yield "header only", wave(1, 22050, 16, b"")
    yield "no data chunk", riff(chunk(b"fmt ", fmt()))
    yield "no fmt chunk", riff(chunk(b"data", pcm))
    yield "0 channels", wave(0, 22050, 16, pcm, align=2)
    yield "rate 0", wave(1, 0, 16, pcm)
    yield "rate 10 Hz", wave(1, 10, 16, pcm)
    yield "7 bits", wave(1, 22050, 7, pcm, align=1)
    yield "block align 0", wave(1, 22050, 16, pcm, align=0)
    yield "ADPCM with no coefficients", wave(1, 22050, 4, pcm, tag=2, align=256,
                                             extra=b"\x02\x00\xf4\x01")
    yield "extensible cut short", wave(2, 44100, 16, pcm, tag=0xFFFE, extra=b"\x16\x00")
    yield "data size 0xFFFFFFFF", riff(chunk(b"fmt ", fmt()), b"data\xff\xff\xff\xff" + pcm)
    yield "fmt larger than the file", riff(b"fmt " + struct.pack("<I", 1 << 30) + fmt())
    yield "float NaN samples", wave(1, 22050, 32, b"\x00\x00\xc0\x7f" * 11025, tag=3)
    yield "a MIDI in a WAVE's name", simple_tune()
    yield "a folder", "folder"
    yield "a pipe", "fifo"
    yield "a link to /dev/zero", ("link", "/dev/zero")
    yield "a dangling link", ("link", "no-such-file")
    yield "a link to itself", None  # filled in with the slot's own name


def cases():
    rng = random.Random(18)
    out = [("music1.mid", name, made) for name, made in midi_cases(rng)]
    for slot in ("snd.wav", "boo.wav"):
        for name, made in wave_cases(rng):
            out.append((slot, name, ("link", slot) if made is None else made))
    return out


def plant(folder, slot, made):
    path = os.path.join(folder, slot)
    os.remove(path)
    if made == "folder":
        os.makedirs(os.path.join(path, "inside"))
    elif made == "fifo":
        os.mkfifo(path)
    elif isinstance(made, tuple):
        os.symlink(made[1], path)
    else:
        with open(path, "wb") as f:
            f.write(made)


def data_copy(exe, root, slot, made):
    folder = tempfile.mkdtemp(dir=root)
    source = os.path.dirname(exe)
    for name in ("zorubaton", "music1.mid", "snd.wav", "boo.wav"):
        shutil.copy(os.path.join(source, name), folder)
    plant(folder, slot, made)
    return folder


def stderr_lines(path):
    with open(path, "rb") as f:
        return [line for line in f.read().splitlines() if line not in AUDIO_DRIVER_LINES]


def run_headless(folder):
    script = "click Command2\nclick Command4\nticks 400\nkey E\n"
    started = time.monotonic()
    try:
        r = subprocess.run([os.path.join(folder, "zorubaton"), "--headless", "--seed", "3"],
                           input=script.encode(), capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        return {"status": "timeout", "took": 60.0, "lines": []}
    lines = r.stderr.splitlines()
    ended = b'"ended": true' in r.stdout or b'"ended":true' in r.stdout
    return {"status": r.returncode if ended else f"{r.returncode}, not ended",
            "took": time.monotonic() - started, "lines": lines}


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True, timeout=20)


def run_window(folder, display, how):
    err_path = os.path.join(folder, "stderr.txt")
    env = {**os.environ, "DISPLAY": display, "SDL_AUDIODRIVER": "disk",
           "SDL_DISKAUDIOFILE": "/dev/null", "XDG_CONFIG_HOME": os.path.join(folder, "config")}
    with open(err_path, "wb") as err:
        game = subprocess.Popen([os.path.join(folder, "zorubaton"), "--scale", "2"], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
    window, deadline = None, time.monotonic() + 15
    while window is None and time.monotonic() < deadline and game.poll() is None:
        ids = xdotool(display, "search", "--onlyvisible", "--pid", str(game.pid)).stdout.split()
        window = ids[-1] if ids else None
        time.sleep(0.1)
    result = {"how": how}
    if window is None:
        game.kill()
        game.wait()
        return {**result, "status": "no window", "took": 0.0, "lines": stderr_lines(err_path)}
    # The title's button, then the hub's first (versus): a match with its tune and sounds.
    time.sleep(1.0)
    xdotool(display, "windowactivate", "--sync", window, "key", "Return")
    time.sleep(0.8)
    xdotool(display, "windowactivate", "--sync", window, "key", "Return")
    time.sleep(0.5)
    result["screen"] = xdotool(display, "getwindowname", window).stdout.strip()
    time.sleep(2.5)
    asked = time.monotonic()
    if how == "SIGTERM":
        game.send_signal(signal.SIGTERM)
    elif how == "E":
        xdotool(display, "windowactivate", "--sync", window, "key", "e")
    else:  # openbox's Alt+F4 asks the window to close, as its close box does
        xdotool(display, "windowactivate", "--sync", window, "key", "alt+F4")
    try:
        status = game.wait(timeout=10)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
        status = "hang"
    took = time.monotonic() - asked
    return {**result, "status": status, "took": took, "lines": stderr_lines(err_path)}


def verdict(result):
    return result["status"] == 0 and result["took"] <= ANSWER_LIMIT and len(result["lines"]) <= 1


def start_display(display):
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1200x24", "-nolisten",
                               "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    manager = subprocess.Popen(["openbox"], env={**os.environ, "DISPLAY": display},
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return [manager, server]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe", nargs="?")
    parser.add_argument("--headless", action="store_true")
    parser.add_argument("--window", help="displays, one per way of ending: E, SIGTERM, close")
    parser.add_argument("--only", help="cases whose slot/name contains this")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    chosen = [c for c in cases() if not args.only or args.only in f"{c[0]}/{c[1]}"]
    if args.list or not args.exe:
        for slot, name, _ in chosen:
            print(f"{slot}: {name}")
        print(f"{len(chosen)} cases")
        return 0
    exe = os.path.abspath(args.exe)
    root = tempfile.mkdtemp(prefix="zor-hostile-")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    failures, lock = [], threading.Lock()
    started = []

    def report(slot, name, mode, result):
        ok = verdict(result)
        took = result["took"] * 1000
        first = result["lines"][0].decode(errors="replace")[:150] if result["lines"] else ""
        with lock:
            where = f" in {result['screen']}" if result.get("screen") else ""
            print(f"{'ok  ' if ok else 'FAIL'} {mode:17} {slot:10} {name:30} status "
                  f"{result['status']}{where}, {took:5.0f} ms, {len(result['lines'])} lines"
                  + (f": {first}" if first else ""), flush=True)
            if not ok:
                failures.append((slot, name, mode))

    try:
        if args.headless:
            for slot, name, made in chosen:
                report(slot, name, "headless", run_headless(data_copy(exe, root, slot, made)))
        if args.window:
            displays = args.window.split(",")
            ways = ["E", "SIGTERM", "close box"][:len(displays)]
            for display in displays:
                started += start_display(display)

            def worker(display, how):
                for slot, name, made in chosen:
                    folder = data_copy(exe, root, slot, made)
                    result = run_window(folder, display, how)
                    report(slot, name, f"window {how}", result)

            threads = [threading.Thread(target=worker, args=(d, w)) for d, w in
                       zip(displays, ways)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
    finally:
        for process in started:
            process.terminate()
            process.wait()
        shutil.rmtree(root, ignore_errors=True)
    print(f"{len(chosen)} cases, {len(failures)} runs not as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
