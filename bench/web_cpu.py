#!/usr/bin/python3
"""CPU of a watched versus match at scale 2, the page in headless Chromium against the desktop
game in an Xvfb window, side by side in one run (each alone on the machine in turn).

The page's figure is every Chromium process's CPU (the tab, its compositor, the browser), the
desktop's the game's own process; both in % of one core over SECONDS of matches only. The page
is measured twice: with its sound playing, and with its audio context suspended once the match
has begun (nothing mixed or played: the desktop's dummy audio driver plays nothing either),
each with its share by kind of Chromium process.

usage: bench/web_cpu.py [SECONDS] [SITE_DIR] [BUILD_DIR]     (needs `make web`, `make build`)
"""
import os
import re
import select
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests/web"))
import test_page as page  # noqa: E402  the page's own test driver

SECONDS = float(sys.argv[1]) if len(sys.argv) > 1 else 20
SITE = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build-web/site"))
BUILD = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(ROOT, "build"))
TICK = os.sysconf("SC_CLK_TCK")


def tree_cpu_seconds(root_pid, kinds=None):
    """CPU seconds used so far by a process and everything below it; with `kinds`, a dict, each
    kind of Chromium process's share is added to it."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            stat = open(f"/proc/{pid}/stat").read()
            line = open(f"/proc/{pid}/cmdline").read().replace("\0", " ").split()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        kind = next((a[7:] for a in line if a.startswith("--type=")), "browser")
        kind += next((" " + a.split("=")[1].split(".")[0] for a in line
                      if a.startswith("--utility-sub-type=")), "")
        parents[int(pid)] = (int(fields[1]), int(fields[11]) + int(fields[12]), kind)
    total, wanted = 0, {root_pid}
    changed = True
    while changed:
        changed = False
        for pid, (ppid, _, _) in parents.items():
            if ppid in wanted and pid not in wanted:
                wanted.add(pid)
                changed = True
    for pid in wanted:
        if pid in parents:
            total += parents[pid][1]
            if kinds is not None:
                kinds[parents[pid][2]] = kinds.get(parents[pid][2], 0) + parents[pid][1] / TICK
    return total / TICK


def page_cpu(work, silent=False):
    server = page.serve(SITE)
    browser = page.Browser(os.path.join(work, "profile-silent" if silent else "profile"))
    try:
        browser.call("Page.navigate", url=f"http://127.0.0.1:{server.server_address[1]}/index.html")
        browser.wait_for(page.FIRST_FRAME, 30, "the first frame")
        title = page.desktop("dump\n", os.path.join(work, "store"))[0]["controls"]
        hub = page.desktop("key Return\ndump\n", os.path.join(work, "store"))[0]["controls"]
        browser.click_control(title["Command2"])
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub")
        browser.click_control(hub["Command4"])
        browser.wait_for("zorCaption !== 'モード選択'", 5, "the match")
        if silent:
            browser.eval("Module.SDL2.audioContext.suspend()")
        time.sleep(1)
        scale = browser.eval("zorScale")
        used, spent, began = 0.0, 0.0, time.time()
        kinds = {}
        while spent < SECONDS:
            before = {}
            cpu0, t0 = tree_cpu_seconds(browser.proc.pid, before), time.time()
            while time.time() - t0 < 1 and browser.eval("zorCaption !== 'モード選択'"):
                time.sleep(0.1)
            after = {}
            cpu1, t1 = tree_cpu_seconds(browser.proc.pid, after), time.time()
            if browser.eval("zorCaption === 'モード選択'"):  # the match ended: another
                browser.click_control(hub["Command4"])
                browser.wait_for("zorCaption !== 'モード選択'", 5, "the next match")
                time.sleep(0.5)
                continue
            used += cpu1 - cpu0
            spent += t1 - t0
            for kind, seconds in after.items():
                kinds[kind] = kinds.get(kind, 0) + seconds - before.get(kind, 0)
        shares = ", ".join(f"{kind} {100 * seconds / spent:.1f}"
                           for kind, seconds in sorted(kinds.items(), key=lambda k: -k[1])
                           if seconds > 0.005 * spent)
        return 100 * used / spent, scale, shares
    finally:
        browser.close()
        server.shutdown()


def desktop_cpu():
    # Xvfb picks a free display and writes its number once it accepts clients.
    ready, told = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(told), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(told,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(told)
    try:
        with os.fdopen(ready) as number:
            if not select.select([number], [], [], 10)[0]:
                raise SystemExit("Xvfb did not start within 10 s")
            display = number.readline().strip()  # empty when Xvfb failed: it closed the pipe
        if not display:
            raise SystemExit("Xvfb did not start")
        env = dict(os.environ, DISPLAY=":" + display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        run = subprocess.run([os.path.join(BUILD, "zor_launch"), "--idle", str(SECONDS), "--",
                              os.path.join(BUILD, "zor_arena_window"), "--scale", "2", "Form4"],
                             env=env, capture_output=True, text=True, timeout=SECONDS + 60)
        found = re.search(r"cpu_pct=([0-9.]+)", run.stdout + run.stderr)
        if not found:
            raise SystemExit(f"the desktop run gave no figure: {run.stdout}{run.stderr}")
        return float(found.group(1))
    finally:
        xvfb.terminate()
        xvfb.wait()


def main():
    with tempfile.TemporaryDirectory(prefix="zor-web-cpu-") as work:
        page.DESKTOP = os.path.join(BUILD, "zorubaton")
        load = os.getloadavg()[0]
        desktop = desktop_cpu()
        tab, scale, shares = page_cpu(work)
        quiet, _, quiet_shares = page_cpu(work, silent=True)
        print(f"watched versus match, {SECONDS:g} s each, load average {load:.1f}"
              f" → {os.getloadavg()[0]:.1f}")
        print(f"  desktop game at scale 2 (Xvfb, software renderer, dummy audio): {desktop:.1f} %")
        print(f"  the page at scale {scale:g} (all of headless Chromium's processes, Web Audio):"
              f" {tab:.1f} % ({shares}), {tab / desktop:.1f} x")
        print(f"  the page with its sound suspended: {quiet:.1f} % ({quiet_shares}),"
              f" {quiet / desktop:.1f} x")


if __name__ == "__main__":
    main()
