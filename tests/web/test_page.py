#!/usr/bin/python3
"""`make test-web`: the page in Debian's headless Chromium, driven over the DevTools protocol.

Serves build-web/site/ from 127.0.0.1 on a free port, starts Chromium with a fresh profile and
checks, in order: the page loads with no console error and draws the title, silent until the
first click; its pixels equal the desktop build's picture of the title (the headless driver's
`shot`, same scale), and so do the hub's; GAME START opens the hub; F1 opens the help; a played
versus match hears the tune, takes arrow keys, shows the desktop's picture of the same frame tick
and ends with the points the driver gets from the same keys at the same ticks (the page is
seeded with ?seed=); a watched versus match runs to its end and back to the hub and enters a
high score; an option changed and the high score are in the stored settings after a reload; the
frame ticks keep 64 Hz of the program's time over a minute of arenas, which skips time only
where the page stalled; 終了 ends the game and the page offers to start
again; so does E in an arena; a tab closed right after the hub's save keeps it; storage that is
refused gives a line on the page and the game goes on. At 125 % and 200 % the title and a help
page equal the desktop's frames at scale 2 and are shown 1:1 on the device pixels; a new ratio
or viewport fits the scale again; a narrow room at a ratio of 1 shrinks the canvas at scale 1;
the still title puts nothing on the canvas, Tab only its buttons' rectangle, a match never the
whole canvas.
Screenshots land in build-web/test/.

usage: tests/web/test_page.py [SITE_DIR] [DESKTOP_BINARY]
"""
import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket  # python3-websocket

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web/site"))
DESKTOP = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build/zorubaton"))
OUT = os.path.join(ROOT, "build-web/test")
TWIPS_PER_PX = 15


class Failure(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failure(what)
    print("  ok:", what)


# --- the server -------------------------------------------------------------------------------
class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Sends the gzip copy beside a file to a browser that takes it, as servers set up for
    pre-compressed files do."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".ogg": "audio/ogg"}

    def send_head(self):
        path = self.translate_path(self.path)
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path + ".gz"):
            return super().send_head()
        f = open(path + ".gz", "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- the browser ------------------------------------------------------------------------------
class Browser:
    def __init__(self, profile, lang="ja-JP"):
        """A browser whose language (navigator.language) is `lang`, whatever the machine's."""
        self.proc = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu",
             "--remote-debugging-port=0", "--user-data-dir=" + profile,
             "--no-first-run", "--lang=" + lang, "--accept-lang=" + lang,
             "--window-size=1280,1024", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.proc.poll() is not None:
                raise Failure("Chromium did not start")
            time.sleep(0.05)
        self.port = open(port_file).read().split()[0]
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        self.attach(next(p for p in pages if p["type"] == "page"))

    def attach(self, target):
        self.target = target["id"]
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=60)
        self.next_id = 0
        self.errors = []
        self.warnings = []  # the page's and the browser's (a deprecation is one)
        self.console = []
        for domain in ("Runtime", "Page", "Log", "Performance"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  width=1280, height=1024, deviceScaleFactor=1, mobile=False)

    def new_tab(self, url):
        """Another tab of this browser, opened at `url`, driven on its own connection."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?{url}",
                                         method="PUT")
        tab = Browser.__new__(Browser)
        tab.proc, tab.port = None, self.port
        tab.attach(json.load(urllib.request.urlopen(request)))
        return tab

    def open_spare_tab(self):
        """A second tab, so that closing this one leaves the browser running."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank",
                                         method="PUT")
        self.spare = json.load(urllib.request.urlopen(request))
        self.call("Page.bringToFront")  # a tab behind gets no animation frames

    def close_tab(self):
        """Closes the page's tab as a user would, at once, and goes on in the spare one."""
        urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{self.target}").read()
        self.ws.close()
        self.attach(self.spare)

    def close(self):
        try:
            self.ws.close()
        finally:
            if not self.proc:
                return
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()

    def _event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
            if params["type"] in ("error", "assert"):
                self.errors.append(text)
            elif params["type"] == "warning":
                self.warnings.append(text)
        elif method == "Runtime.exceptionThrown":
            self.errors.append(params["exceptionDetails"].get("exception", {}).get(
                "description", params["exceptionDetails"].get("text")))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            self.errors.append(params["entry"]["text"] + " " + params["entry"].get("url", ""))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "warning":
            # The tests' own reading of the canvas, many times a second, draws this one.
            if not params["entry"]["text"].startswith("Canvas2D: Multiple readback"):
                self.warnings.append(params["entry"]["text"])

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message.get("result", {})
            self._event(message)

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, seconds, what):
        deadline = time.time() + seconds
        while time.time() < deadline:
            value = self.eval(expression)
            if value:
                return value
            time.sleep(0.02)
        raise Failure(f"timed out after {seconds} s waiting for {what}")

    def key(self, code, key=None, key_code=None):
        key, key_code = key or KEYS[code][0], key_code or KEYS[code][1]
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, code=code, key=key,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def click_control(self, control):
        """A click in the middle of a control given in the dump's twips."""
        # A new screen resizes the canvas; the page fits it to the tab at its next frame.
        self.wait_for(FITTED, 5, "the canvas fitted")
        box = self.eval(CANVAS_BOX)
        x = box[0] + (control["Left"] + control["Width"] / 2) / TWIPS_PER_PX * box[2]
        y = box[1] + (control["Top"] + control["Height"] / 2) / TWIPS_PER_PX * box[2]
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def canvas_pixels(self):
        """The canvas's backing pixels, RGBA, as the game drew them."""
        w, h, data = self.eval(
            "(() => { const c = canvas.getContext('2d');"
            " const d = c.getImageData(0, 0, canvas.width, canvas.height).data;"
            " let s = ''; for (let i = 0; i < d.length; i += 8192)"
            " s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
            " return [canvas.width, canvas.height, btoa(s)]; })()")
        return w, h, base64.b64decode(data)

    def busy_seconds(self):
        """Seconds the page's main thread has worked so far."""
        metrics = self.call("Performance.getMetrics")["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

    def screenshot(self, name):
        os.makedirs(OUT, exist_ok=True)
        shot = self.call("Page.captureScreenshot", format="png")
        path = os.path.join(OUT, name)
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        return path


# --- the desktop's pictures -------------------------------------------------------------------
def read_png_rgba(path):
    """8-bit RGB or RGBA, not interlaced: what the game's screenshots are."""
    data = open(path, "rb").read()
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IDAT":
            idat += body
        else:
            chunks.setdefault(kind, body)
        pos += 12 + size
    w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure(f"{path}: unexpected PNG layout")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    out = bytearray()
    for line in rows:
        for x in range(w):
            px = line[x * bpp:(x + 1) * bpp]
            out += px if bpp == 4 else px + b"\xff"
    return w, h, bytes(out)


def desktop(script, store, seed=None, scale=1):
    """Runs the desktop build's headless driver, its shots at `scale`; returns its dump lines."""
    seeded = ["--seed", str(seed)] if seed is not None else []
    # Shots name files in the folder the store sits in.
    shots = ["--shots", os.path.dirname(store), "--shot-scale", str(scale)]
    run = subprocess.run([DESKTOP, "--headless", "--store", store] + seeded + shots, input=script,
                         text=True,
                         capture_output=True, timeout=120)
    if run.returncode != 0:
        raise Failure(f"desktop driver failed: {run.stderr}")
    return [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]


def differing_pixels(a, b, width, inside=None, outside=None, margin=0, levels=0, scale=1):
    """Pixels whose colour differs by more than `levels` in a channel, counted only inside or
    only outside a control's box (or every one of a list of boxes) grown by `margin` pixels
    (both at scale 1; the pictures at `scale`)."""
    outside = [outside] if isinstance(outside, dict) else outside
    def within(i, box):
        x, y = i // 4 % width / scale, i // 4 // width / scale
        return (box["Left"] / TWIPS_PER_PX - margin <= x <
                (box["Left"] + box["Width"]) / TWIPS_PER_PX + margin and
                box["Top"] / TWIPS_PER_PX - margin <= y <
                (box["Top"] + box["Height"]) / TWIPS_PER_PX + margin)
    return sum(1 for i in range(0, len(a), 4)
               if max(abs(a[i + k] - b[i + k]) for k in range(3)) > levels and
               (inside is None or within(i, inside)) and
               (outside is None or not any(within(i, box) for box in outside)))


# --- the checks -------------------------------------------------------------------------------
KEYS = {"ArrowLeft": ("ArrowLeft", 37, "Left"), "ArrowRight": ("ArrowRight", 39, "Right"),
        "ArrowDown": ("ArrowDown", 40, "Down"), "KeyE": ("e", 69, "E"), "Enter": ("Enter", 13, "Return"),
        "Escape": ("Escape", 27, "Escape"), "F1": ("F1", 112, "F1"), "F2": ("F2", 113, "F2"),
        "Tab": ("Tab", 9, "Tab")}
SEED = 4242
ARENAS = ("Form4", "Form6")
FRAME_TICK_HZ = 64

# Each arena visit's frame-timer runs against the program's time and the page's, and the keys
# with the runs they followed: the page reports the runs at each animation frame that saw them
# change, with the program's and the page's time there. The program may skip time only where
# the page was held up beyond the stall limit; the rest is the machine's speed, a figure.
STALL_MS = 250
RECORDER = """(() => {
  window.zorVisits = {}; window.zorKeys = [];
  const report = Module.zorFrameTicks;
  let last = null, counting = false;
  Module.zorFrameTicks = (form, serial, ticks, running, program, real) => {
    report(form, serial, ticks, running, program, real);
    const t = performance.now(), now = {serial, ticks, running, t, program, real};
    const was = last, counted = counting;
    last = now;
    counting = %s.includes(form) && was && was.serial === serial && was.running;
    if (!counting) return;
    // Counted only while the timer ran: a stage clear and the end banner stop it, and it
    // starts again on its own beat.
    const v = zorVisits[serial] || (zorVisits[serial] = {form, span: 0, ticks: 0, behind: 0,
        ahead: 0, programSpan: 0, stretches: 0, skipped: 0, stalls: 0, lost: 0});
    if (!counted) ++v.stretches;
    v.span += t - was.t; v.ticks += ticks - was.ticks;
    const late = v.span * %d / 1000 - v.ticks;
    v.behind = Math.max(v.behind, late); v.ahead = Math.max(v.ahead, -late);
    const gap = real - was.real, moved = program - was.program;
    v.programSpan += moved;
    // The program's time falls on a 0.125 ms grain: what that rounds off evens out over a run
    // of frames, each stretch the timer ran and each stall starting a new one.
    if (gap > %d) { v.skipped += gap - moved; ++v.stalls; }
    else v.lost += gap - moved;
  };
  addEventListener("keydown", (e) => zorKeys.push([zorTicks.serial, zorTicks.ticks, e.code]), true);
  return true;
})()""" % (json.dumps(ARENAS), FRAME_TICK_HZ, STALL_MS)
# The canvas and the frame-timer runs it shows, read together between two animation frames.
FRAME_AND_TICKS = ("(() => { const d = canvas.getContext('2d').getImageData(0, 0, canvas.width,"
                   " canvas.height).data; let s = ''; for (let i = 0; i < d.length; i += 8192)"
                   " s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
                   " return [zorTicks.serial, zorTicks.ticks, canvas.width, canvas.height, btoa(s)];"
                   " })()")
# What the page's audio output held in each buffer since the tap went in (RMS of channel 0).
AUDIO_TAP = """(() => {
  window.zorHeard = [];
  const node = Module.SDL2.audio.scriptProcessorNode, fill = node.onaudioprocess;
  node.onaudioprocess = (e) => {
    fill(e);
    const d = e.outputBuffer.getChannelData(0);
    let sum = 0; for (let i = 0; i < d.length; ++i) sum += d[i] * d[i];
    zorHeard.push(Math.sqrt(sum / d.length));
  };
  return true;
})()"""


def collect_visits(browser, visits):
    """Adds the page's finished and running arena visits to `visits` (by serial)."""
    for serial, v in (browser.eval("window.zorVisits || {}") or {}).items():
        visits[(browser.target, serial)] = v


def stored_high_scores(browser):
    text = browser.eval(f"FS.readFile('{STORE_FILE}', {{encoding: 'utf8'}})")
    return sorted(int(line.split("=", 1)[1]) for line in text.splitlines()
                  if line.startswith("HI") and line[2:3].isdigit())


def replay_script(steps, shot_path):
    """The driver's script for a played versus match: the same keys after the same number of
    frame ticks, a shot where the page's frame was read, then to the match's end."""
    lines, at = ["key Return", "click Com(0)"], 0
    for ticks, what in steps:
        if ticks > at:
            lines.append(f"ticks {ticks - at}")
            at = ticks
        lines.append(f"shot {os.path.basename(shot_path)}\ndump" if what == "shot"
                     else f"key {KEYS[what][2]}")
    lines += ["ticks 1000000", "dump"]
    return "\n".join(lines) + "\n"

# What a browser is sent of the site: each file's gzip copy where it has one.
SITE_LIMIT_BYTES = 2_500_000
# A slow line: 20 Mbit/s each way, 40 ms round trip; what the first frame needs within 1.5 s of
# navigation there.
SLOW_LINE = {"offline": False, "latency": 40, "downloadThroughput": 20e6 / 8,
             "uploadThroughput": 20e6 / 8}
FIRST_FRAME_LIMIT_MS = 1500
# The progress bar's values as the page loads, and the files fetched with when they began and
# ended (the page's clock).
PROGRESS = "document.getElementById('progress').value"
FETCHES = ("performance.getEntriesByType('resource').map((r) =>"
           " [new URL(r.name).pathname.slice(1), r.startTime, r.responseEnd])")

# Resolves once two animation frames have run: whatever the page does at its next frame is done.
# The canvas shown as the page's fit has it for its present size and scale, and its box with
# the CSS pixels of one of the game's pixels at scale 1.
FITTED = ("zorFit.width === canvas.width && zorFit.height === canvas.height"
          " && zorFit.scale === zorScale")
CANVAS_BOX = ("(() => { const r = canvas.getBoundingClientRect();"
              " return [r.left, r.top, r.width / canvas.width * zorScale]; })()")
NEXT_FRAMES = "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))"
FIRST_FRAME = ("(() => { if (!window.Module || !Module.calledRun) return 0;"
               " const d = canvas.getContext('2d').getImageData(0, 0, canvas.width,"
               " canvas.height).data; for (let i = 0; i < d.length; i += 4)"
               " if (d[i] | d[i + 1] | d[i + 2]) return performance.now(); return 0; })()")
STORE_FILE = "/home/web_user/.config/zorubaton/ZOR.ini"
STATUS = "document.getElementById('status').textContent"
AUDIO_STATE = ("(Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state"
               " : 'no audio')")


def sent_bytes(site):
    """The site's files as a browser is sent them: each file's gzip copy where it has one."""
    total, files = 0, {}
    for folder, _, names in os.walk(site):
        for name in names:
            if name.endswith(".gz"):
                continue
            path = os.path.join(folder, name)
            sent = path + ".gz" if os.path.exists(path + ".gz") else path
            files[os.path.relpath(path, site)] = os.path.getsize(sent)
            total += files[os.path.relpath(path, site)]
    return total, files


def load_on_slow_line(browser, url):
    """Navigates to the page on the slow line with the cache off; the first frame's time after
    navigation and the progress bar's values on the way."""
    browser.call("Network.enable")
    browser.call("Network.setCacheDisabled", cacheDisabled=True)
    browser.call("Network.emulateNetworkConditions", **SLOW_LINE)
    browser.call("Page.navigate", url=url)
    seen, deadline = set(), time.time() + 30
    first_frame_ms = 0
    while not first_frame_ms:
        if time.time() > deadline:
            raise Failure("timed out after 30 s waiting for the first frame on a slow line")
        value = browser.eval(f"document.getElementById('progress') ? {PROGRESS} : null")
        if value is not None:
            seen.add(round(value, 3))
        first_frame_ms = browser.eval(FIRST_FRAME)
    return first_frame_ms, seen


def first_frame_bytes(fetches):
    """The files the page asked for before the tune, which it asks for once the first frame is
    drawn, and their bytes as sent: what the line must carry before the first frame."""
    _, sizes = sent_bytes(SITE)
    tune_start = next(start for name, start, _ in fetches if name == "media/music1.ogg")
    asked = ["index.html"] + [name for name, start, _ in fetches
                              if start < tune_start and name in sizes]
    return asked, sum(sizes[name] for name in asked)


def line_ms(sent):
    """What the slow line takes for `sent` bytes that the page asks for in the waves it does
    (the connection, the page, its scripts, what they load): its own time, on any machine."""
    return sent / SLOW_LINE["downloadThroughput"] * 1000 + 4 * SLOW_LINE["latency"]


def check_slow_line(work, url):
    """The first frame on a slow line with the cache off, the progress bar on the way, and the
    tune fetched only once everything the first frame needs has arrived. What the first frame
    needs must fit the line's budget; how soon this machine draws it is a figure
    (bench/web_first_frame.py measures it)."""
    browser = Browser(os.path.join(work, "profile-slow"))
    try:
        first_frame_ms, seen = load_on_slow_line(browser, url)
        between = sorted(v for v in seen if 0 < v < 1)
        check(between, f"the progress bar moved on the way ({len(between)} values between 0 and 1)")
        check(browser.eval("getComputedStyle(document.getElementById('loading')).display")
              == "none", "the loading screen gone once the game runs")
        browser.wait_for("window.zorLateArrived === 1", 30, "the tune after the first frame")
        fetches = {name: (start, end) for name, start, end in browser.eval(FETCHES)}
        tune_start = fetches["media/music1.ogg"][0]
        early = [name for name in fetches if name.startswith(("fonts/", "media/", "zorubaton."))
                 and name != "media/music1.ogg"]
        last = max(fetches[name][1] for name in early)
        check("zorubaton.wasm" in early and tune_start >= last,
              f"the tune fetched at {tune_start:.0f} ms, after all {len(early)} files the first"
              f" frame needs had arrived ({last:.0f} ms)")
        asked, sent = first_frame_bytes(browser.eval(FETCHES))
        check(line_ms(sent) <= FIRST_FRAME_LIMIT_MS,
              f"what the first frame needs ({len(asked)} files, {sent} bytes as sent) takes the"
              f" line {line_ms(sent):.0f} ms at 20 Mbit/s and 40 ms (at most"
              f" {FIRST_FRAME_LIMIT_MS}); here the first frame came {first_frame_ms:.0f} ms"
              f" after navigation")
        check(not browser.errors, f"no console error {browser.errors}")
        check(not browser.warnings, f"no console warning {browser.warnings}")
    finally:
        browser.close()


# The service worker in charge once it has kept its build, and the builds kept.
WORKER_SETTLED = ("(async () => { const r = await navigator.serviceWorker.getRegistration();"
                  " return !!r && !!r.active && !r.installing && !r.waiting &&"
                  " !!navigator.serviceWorker.controller &&"
                  " (await caches.keys()).includes('zorubaton-' + zorBuild.version); })()")
# The builds the page's own files were asked for as (null: with none); the page, build.js and
# what the browser itself fetches (the manifest, the icons) come unversioned.
VERSIONS_ASKED = ("[...new Set(performance.getEntriesByType('resource').map((r) => new URL(r.name))"
                  ".filter((u) => !/^\\/(build\\.js|sw\\.js|manifest|icons\\/)/.test(u.pathname))"
                  ".map((u) => u.searchParams.get('v')))]")


def check_offline(work):
    """A load keeps the site; a new build replaces it whole at the next load; with the server
    gone, a load plays that build."""
    site = os.path.join(work, "site-copy")
    shutil.copytree(SITE, site)
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = Browser(os.path.join(work, "profile-offline"))
    try:
        browser.call("Page.navigate", url=url)
        browser.wait_for(FIRST_FRAME, 30, "the first frame")
        browser.wait_for(WORKER_SETTLED, 30, "the service worker to keep the site")
        first = browser.eval("zorBuild.version")
        check(True, f"the first load kept build {first}")

        # A new build: one file changed and the site stamped again, its stale gzip copies gone.
        with open(os.path.join(site, "page.js"), "a") as f:
            f.write("window.zorMark = 'the second build';\n")
        for name in ("page.js.gz", "build.js.gz", "sw.js.gz"):
            if os.path.exists(os.path.join(site, name)):
                os.remove(os.path.join(site, name))
        subprocess.run([os.path.join(ROOT, "tools/web/stamp-site.py"), site,
                        os.path.join(ROOT, "tools/web/sw.js")], check=True)
        browser.eval("window.zorOldPage = true")
        browser.call("Page.reload")
        browser.wait_for("!window.zorOldPage && " + FIRST_FRAME, 30, "the first frame of the new build")
        second = browser.eval("zorBuild.version")
        asked = browser.eval(VERSIONS_ASKED)
        check(second != first and browser.eval("window.zorMark") == "the second build" and
              asked == [second], f"the next load is the new build {second} whole (files asked"
              f" for as of builds {asked})")
        browser.wait_for(WORKER_SETTLED, 30, "the new build kept")

        server.shutdown()
        server.server_close()
        browser.eval("window.zorOldPage = true")
        browser.call("Page.reload")
        browser.wait_for("!window.zorOldPage && " + FIRST_FRAME, 30, "the first frame offline")
        asked = browser.eval(VERSIONS_ASKED)
        check(browser.eval("zorBuild.version") == second and asked == [second] and
              browser.eval("window.zorMark") == "the second build",
              f"with the server gone the page loads the kept build {second} whole ({asked})")
        browser.key("Enter")
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub offline")
        browser.click_control(desktop("key Return\ndump\n", os.path.join(work, "offline-store"))[0]
                              ["controls"]["Com(0)"])
        browser.wait_for("zorTicks.form === 'Form4' && zorTicks.ticks > 64", 10, "an arena offline")
        browser.wait_for("window.zorLateArrived === 1", 10, "the tune offline")
        check(True, "offline, the game plays from the title to an arena, with its tune")
        check(not browser.errors, f"no console error {browser.errors}")
    finally:
        browser.close()
        server.server_close()


def check_two_tabs(work, url):
    """Each of two tabs at the hub in turn ends a watched match, whose points enter the table,
    while the other waits at its hub and then saves its own older table over it: in both orders
    no row is dropped, and a reload reads both."""
    store = os.path.join(work, "tabs-store")
    hub = desktop("key Return\ndump\n", store)[0]["controls"]
    opts = desktop("key Return\nclick Com(2)\ndump\n", store)[0]["controls"]
    a = Browser(os.path.join(work, "profile-tabs"))
    b = None
    try:
        a.call("Page.navigate", url=url)
        a.wait_for(FIRST_FRAME, 30, "the first frame in tab A")
        b = a.new_tab(url + "1")  # seeded apart, so that the two matches' points differ
        tabs = {"A": a, "B": b}
        for name, tab in tabs.items():
            tab.call("Page.bringToFront")
            tab.wait_for(FIRST_FRAME, 30, f"the first frame in tab {name}")
            tab.key("Enter")
            tab.wait_for("zorCaption === 'モード選択' && zorStoreSynced === zorStoreAsked", 10,
                         f"tab {name}'s hub saved")
        rows = {}
        for player, waiting in (("A", "B"), ("B", "A")):
            tab, other = tabs[player], tabs[waiting]
            tab.call("Page.bringToFront")
            before = stored_high_scores(tab)
            tab.click_control(hub["Command4"])  # a watched match
            tab.wait_for("zorCaption !== 'モード選択'", 5, f"tab {player}'s match")
            tab.wait_for("zorCaption === 'モード選択' && zorStoreSynced === zorStoreAsked", 180,
                         f"tab {player}'s match's end, saved")
            after = stored_high_scores(tab)
            new = sorted({p for p in after if p > 0 and after.count(p) > before.count(p)})
            check(len(new) == 1 and new[0] not in rows.values(), f"tab {player}'s match entered a row ({before} to {after})")
            rows[player] = new[0]
            other.call("Page.bringToFront")
            other.click_control(hub["Com(2)"])
            other.wait_for("zorCaption !== 'モード選択'", 5, f"tab {waiting}'s options")
            other.click_control(opts["iii(0)"])  # ＯＫ
            other.wait_for("zorCaption === 'モード選択' && zorStoreSynced === zorStoreAsked", 10,
                           f"tab {waiting}'s hub saved again")
            kept = stored_high_scores(other)
            check(sorted(rows.values()) == [p for p in kept if p in rows.values()],
                  f"tab {waiting}, saving its older table after tab {player}'s match, kept every"
                  f" row ({rows} in {kept})")
        for name, tab in tabs.items():
            tab.call("Page.bringToFront")
            tab.eval("window.zorOldPage = true")
            tab.call("Page.reload")
            tab.wait_for("!window.zorOldPage && " + FIRST_FRAME, 30, f"tab {name} reloaded")
            kept = stored_high_scores(tab)
            check(sorted(rows.values()) == [p for p in kept if p in rows.values()],
                  f"tab {name} reloaded reads both tabs' rows ({rows} in {kept})")
            check(not tab.errors, f"no console error in tab {name} {tab.errors}")
    finally:
        if b:
            b.close()
        a.close()


PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
# The canvas's and the arrow buttons' boxes, and whether the canvas lies inside the viewport.
BOXES = ("(() => { const box = (e) => { const r = e.getBoundingClientRect();"
         " return [r.left, r.top, r.right, r.bottom]; };"
         " return { canvas: box(canvas), pad: [...document.querySelectorAll('#pad button')]"
         ".map(box).filter((b) => b[2] > b[0]), width: innerWidth, height: innerHeight }; })()")


# The page's own texts and the game's help in each browser language; the game's own captions stay.
PAGE_TEXTS = ("[document.documentElement.lang, document.getElementById('legend').textContent,"
              " document.getElementById('progress-text').textContent,"
              " document.getElementById('fullscreen').textContent,"
              " document.getElementById('restart').textContent]")
LANGUAGES = {
    "ja-JP": ("ja", "← → 玉を左右に", "読み込み中…", "全画面", "もう一度始める",
              "音は最初のキーかタップで鳴り始めます", "ヘルプ"),
    "en-US": ("en", "← → move the ball", "Loading…", "Fullscreen", "Start again",
              "The sound starts with the first key or tap", "Help"),
}


def check_page_texts(browser, expected, where):
    lang, legend, loading, fullscreen, restart, hint, _ = LANGUAGES[expected]
    got = browser.eval(PAGE_TEXTS)
    check(got[0] == lang and got[1].startswith(legend) and got[2].startswith(loading) and
          got[3] == fullscreen and got[4] == restart,
          f"the page's texts in {lang} {where} ({got})")
    return hint


def check_languages(work, url):
    """Each browser language gives the page's texts and the game's help in it; the language
    chosen on the game's settings screen wins over the browser's, in this load and the next."""
    for lang in LANGUAGES:
        browser = Browser(os.path.join(work, "profile-" + lang), lang)
        try:
            browser.call("Page.navigate", url=url)
            browser.wait_for("!!window.zorTexts", 10,
                             "the loading screen")
            hint = check_page_texts(browser, lang, "while it loads")
            browser.wait_for(FIRST_FRAME, 30, "the first frame")
            check(browser.eval(STATUS) == hint, f"the sound hint in {lang} ({browser.eval(STATUS)!r})")
            check(browser.eval("zorCaption") == "ゾルバトンＳＰ", "the game's own caption as ever")
            browser.key("F1")
            help_caption = LANGUAGES[lang][6]
            browser.wait_for(f"zorCaption === '{help_caption}'", 5, f"the help in {lang}")
            check(True, f"the help in the browser's language ({help_caption})")
            browser.key("Escape")
            browser.wait_for("zorCaption === 'ゾルバトンＳＰ'", 5, "the title under the help")
            check(not browser.errors, f"no console error {browser.errors}")
        finally:
            browser.close()

    browser = Browser(os.path.join(work, "profile-chosen"), "en-US")
    try:
        browser.call("Page.navigate", url=url)
        browser.wait_for(FIRST_FRAME, 30, "the first frame")
        settings = desktop("key 113\ndump\n", os.path.join(work, "settings-store"))[0]["controls"]
        browser.key("F2")
        browser.wait_for("zorCaption === 'Settings'", 5, "the settings screen in English")
        browser.click_control(settings["Japanese"])
        browser.wait_for("zorCaption === '設定'", 5, "the settings screen in Japanese")
        check_page_texts(browser, "ja-JP", "once the player chose 日本語 on an English browser")
        browser.wait_for("zorStoreAsked > 0 && zorStoreSynced >= zorStoreAsked", 10,
                         "the choice in the browser's storage")
        browser.eval("window.zorOldPage = true")
        browser.call("Page.reload")
        browser.wait_for("!window.zorOldPage && " + FIRST_FRAME, 30, "the first frame after the reload")
        check_page_texts(browser, "ja-JP", "after a reload, the choice kept")
        browser.key("F1")
        browser.wait_for("zorCaption === 'ヘルプ'", 5, "the help in the language chosen")
        check(True, "the help in the language chosen, not the browser's")
        check(not browser.errors, f"no console error {browser.errors}")
    finally:
        browser.close()


def inside(box, width, height):
    return box[0] >= 0 and box[1] >= 0 and box[2] <= width + 0.01 and box[3] <= height + 0.01


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


# Viewports at two device pixel ratios whose room gives the run scale 2, as the desktop's
# frames at `--shot-scale 2` are drawn: their device sizes are whole, as a real display's are.
SHARP = ({"width": 1000, "height": 800, "deviceScaleFactor": 1.25, "mobile": False},
         {"width": 700, "height": 600, "deviceScaleFactor": 2, "mobile": False})
SHARP_SCALE = 2


def on_screen(browser, pixels, w, h):
    """The canvas as the screen shows it, in device pixels: how many of its pixels differ from
    the canvas's own at the best whole-pixel place near its box (0: shown 1:1, unresampled)."""
    dpr, left, top, width, height = browser.eval(
        "(() => { const r = canvas.getBoundingClientRect();"
        " return [devicePixelRatio, r.left, r.top, r.width, r.height]; })()")
    clip = {"x": max(0, left - 2), "y": max(0, top - 2), "width": width + 4, "height": height + 4,
            "scale": 1}
    shot = browser.call("Page.captureScreenshot", format="png", clip=clip)
    path = os.path.join(OUT, "on-screen.png")
    os.makedirs(OUT, exist_ok=True)
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    sw, sh, screen = read_png_rgba(path)
    x0, y0 = round((left - clip["x"]) * dpr), round((top - clip["y"]) * dpr)

    def off(dx, dy, step):
        n = 0
        for y in range(0, h, step):
            sy = y + y0 + dy
            for x in range(0, w, step):
                sx = x + x0 + dx
                i, j = (y * w + x) * 4, (sy * sw + sx) * 4
                if not (0 <= sx < sw and 0 <= sy < sh) or pixels[i:i + 3] != screen[j:j + 3]:
                    n += 1
        return n
    best = min(((dx, dy) for dx in range(-2, 3) for dy in range(-2, 3)),
               key=lambda d: off(d[0], d[1], 5))
    return off(best[0], best[1], 1)


def check_sharp_scale(work, url):
    """At 125 % and 200 % the canvas's pixels are the display's own, at the run's one scale,
    and a frame of the title and of a help page with text equals the desktop's at that scale."""
    store = os.path.join(work, "sharp-store")
    title_png, help_png = os.path.join(work, "sharp-title.png"), os.path.join(work, "sharp-help.png")
    dumps = desktop(f"dump\nshot {os.path.basename(title_png)}\nkey Return\nkey F1\ndump\n"
                    f"shot {os.path.basename(help_png)}\n", store, scale=SHARP_SCALE)
    # The texts blended over the title's picture (its name and its caption).
    blended = [dumps[0]["controls"][name] for name in ("Label1", "Label2")]
    for metrics in SHARP:
        dpr = metrics["deviceScaleFactor"]
        browser = Browser(os.path.join(work, f"profile-sharp-{dpr:g}"))
        try:
            browser.call("Emulation.setDeviceMetricsOverride", **metrics)
            browser.call("Page.navigate", url=url)
            browser.wait_for(FIRST_FRAME, 30, f"the first frame at {dpr:g}")
            for screen, png, caption_text in (("title", title_png, "ゾルバトンＳＰ"),
                                               ("help", help_png, "ヘルプ")):
                if screen == "help":
                    browser.key("Enter")
                    browser.wait_for("zorCaption === 'モード選択'", 5, "the hub")
                    browser.key("F1", "F1", 112)
                browser.wait_for(f"zorCaption === '{caption_text}'", 5, f"the {screen}")
                browser.wait_for(FITTED, 5, "the canvas fitted")
                browser.eval(NEXT_FRAMES)
                scale = browser.eval("zorScale")
                w, h, page = browser.canvas_pixels()
                dw, dh, want = read_png_rgba(png)
                check(scale == SHARP_SCALE and (w, h) == (dw, dh),
                      f"at {dpr:g} the {screen} is drawn at scale {SHARP_SCALE}, {dw}x{dh} device"
                      f" pixels (scale {scale}, {w}x{h})")
                css = browser.eval("(() => { const r = canvas.getBoundingClientRect();"
                                   " return [r.width * devicePixelRatio, r.height * devicePixelRatio]; })()")
                check(abs(css[0] - w) < 0.05 and abs(css[1] - h) < 0.05,
                      f"and shown at its size over the ratio ({css[0]:.2f}x{css[1]:.2f} device pixels)")
                resampled = on_screen(browser, page, w, h)
                check(resampled == 0, f"the screen shows its pixels 1:1 ({resampled} differ)")
                worst = max(abs(x - y) for x, y in zip(page, want))
                differ = differing_pixels(page, want, w)
                print(f"  {screen} at {dpr:g}: {differ} of {w * h} pixels differ from the"
                      f" desktop's frame at scale {SHARP_SCALE}, by at most {worst} levels")
                if screen == "title":
                    # Text blended over the picture rounds apart by a level or two (SDL's plain
                    # C blitter against the desktop's MMX one); every other pixel is the same.
                    off = differing_pixels(page, want, w, outside=blended, scale=scale)
                    check(off == 0 and worst <= 2, f"the title equals the desktop's frame outside"
                          f" the texts blended over its picture ({off} differ there), within 2"
                          f" levels inside")
                else:
                    check(worst <= 2, f"the help's text is the desktop's within 2 levels"
                          f" ({differ} pixels differ)")
            check(not browser.errors and not browser.warnings,
                  f"no console error or warning {browser.errors} {browser.warnings}")
        finally:
            browser.close()


# Every canvas operation that could change its pixels, counted with the area it covers.
PUT_WATCH = """(() => {
  window.zorPuts = [];
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ["putImageData", "drawImage", "fillRect", "clearRect", "strokeRect", "fill",
                      "stroke", "fillText", "strokeText"]) {
    const original = proto[name];
    proto[name] = function (...args) {
      if (this.canvas.id === "canvas") {
        const image = args[0];
        zorPuts.push(name !== "putImageData" ? [name, 0, 0, this.canvas.width, this.canvas.height]
                     : args.length >= 7 ? [name, args[3], args[4], args[5], args[6]]
                     : [name, args[1], args[2], image.width, image.height]);
      }
      return original.apply(this, args);
    };
  }
})()"""


def check_puts(work, url):
    """A frame with nothing changed touches the canvas not at all; a small change puts only
    its own rectangles."""
    store = os.path.join(work, "puts-store")
    before, after = desktop("dump\nkey Tab\ndump\n", store)
    moved = [before["form"]["focus"], after["form"]["focus"]]
    browser = Browser(os.path.join(work, "profile-puts"))
    try:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=PUT_WATCH)
        browser.call("Page.navigate", url=url)
        browser.wait_for(FIRST_FRAME, 30, "the first frame")
        browser.wait_for(FITTED, 5, "the canvas fitted")
        scale, w, h = browser.eval("[zorScale, canvas.width, canvas.height]")
        # The title has no timer: once drawn it stays as it is until a key.
        browser.wait_for("zorPuts.length > 0", 5, "the title's first put")
        drawn = browser.eval("zorPuts.length")
        for _ in range(30):
            browser.eval(NEXT_FRAMES)
        still = browser.eval(f"zorPuts.slice({drawn})")
        check(not still, f"60 animation frames of the still title touched the canvas"
              f" {len(still)} times ({still[:4]})")
        browser.key("Tab")
        browser.wait_for(f"zorPuts.length > {drawn}", 5, "the focus's move put on the canvas")
        for _ in range(3):
            browser.eval(NEXT_FRAMES)
        puts = browser.eval(f"zorPuts.slice({drawn})")
        # The two buttons' rectangles, which the damage may merge into the one around both.
        buttons = [before["controls"][name] for name in moved]
        left = min(b["Left"] for b in buttons) / TWIPS_PER_PX * scale - 2 * scale
        top = min(b["Top"] for b in buttons) / TWIPS_PER_PX * scale - 2 * scale
        right = max(b["Left"] + b["Width"] for b in buttons) / TWIPS_PER_PX * scale + 2 * scale
        bottom = max(b["Top"] + b["Height"] for b in buttons) / TWIPS_PER_PX * scale + 2 * scale

        def within(put):
            _, x, y, pw, ph = put
            return left <= x and top <= y and x + pw <= right and y + ph <= bottom
        area = sum(p[3] * p[4] for p in puts)
        check(puts and all(p[0] == "putImageData" and within(p) for p in puts) and
              area <= (right - left) * (bottom - top),
              f"Tab put only the rectangles of the focus's old and new buttons {moved}:"
              f" {len(puts)} puts, {area} of the canvas's {w * h} pixels ({puts[:6]})")

        # A watched match changes a few sprites a frame: never the whole canvas again.
        hub = desktop("key Return\ndump\n", store)[0]["controls"]
        browser.click_control(before["controls"]["Command2"])
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub")
        browser.click_control(hub["Command4"])
        browser.wait_for("zorTicks.form === 'Form4' && zorTicks.ticks >= 30", 10, "the watched match")
        browser.wait_for(FITTED, 5, "the canvas fitted")
        w, h, begun, ticks = browser.eval("[canvas.width, canvas.height, zorPuts.length,"
                                          " zorTicks.ticks]")
        for _ in range(30):
            browser.eval(NEXT_FRAMES)
        puts, ticks = browser.eval(f"[zorPuts.slice({begun}), zorTicks.ticks - {ticks}]")
        area = sum(p[3] * p[4] for p in puts)
        print(f"  a watched match: {len(puts)} puts in {ticks} frame ticks, {area / max(1, ticks):.0f}"
              f" pixels a tick, {100 * area / max(1, ticks) / (w * h):.1f} % of the {w}x{h} canvas")
        check(ticks > 0 and puts and all(p[0] == "putImageData" and p[3] * p[4] < w * h for p in puts)
              and area < ticks * w * h / 4,
              "the match put only its changed rectangles, none the whole canvas")
        check(not browser.errors, f"no console error {browser.errors}")
    finally:
        browser.close()


def check_ratio_change(work, url):
    """A new device pixel ratio or viewport fits the run's scale again: the canvas follows it
    and stays 1:1 with the device pixels."""
    browser = Browser(os.path.join(work, "profile-ratio"))
    try:
        browser.call("Emulation.setDeviceMetricsOverride", **SHARP[1])
        browser.call("Page.navigate", url=url)
        browser.wait_for(FIRST_FRAME, 30, "the first frame")
        # 700 x 548 CSS pixels of room: scale 2 at a ratio of 2, scale 1 at 1, 2 again at 1.25
        # once the tab is widened to 1000 x 800.
        for metrics, scale in ((SHARP[1], 2), ({**SHARP[1], "deviceScaleFactor": 1}, 1),
                               (SHARP[0], 2)):
            browser.call("Emulation.setDeviceMetricsOverride", **metrics)
            dpr = metrics["deviceScaleFactor"]
            browser.wait_for(f"devicePixelRatio === {dpr} && zorScale === {scale}"
                             f" && canvas.width === {scale * 420} && {FITTED}", 5,
                             f"the title at scale {scale} at a ratio of {dpr:g}")
            browser.eval(NEXT_FRAMES)
            w, h, pixels = browser.canvas_pixels()
            css = browser.eval("(() => { const r = canvas.getBoundingClientRect();"
                               " return [r.width * devicePixelRatio, r.height * devicePixelRatio]; })()")
            resampled = on_screen(browser, pixels, w, h)
            check(abs(css[0] - w) < 0.05 and abs(css[1] - h) < 0.05 and resampled == 0,
                  f"at {metrics['width']}x{metrics['height']} and {dpr:g} the title at scale"
                  f" {scale}, {w}x{h}, shown 1:1 ({css[0]:.2f}x{css[1]:.2f} device pixels,"
                  f" {resampled} differ on the screen)")
        check(not browser.errors, f"no console error {browser.errors}")
    finally:
        browser.close()


def check_narrow(work, url):
    """Where the largest screen at one CSS pixel a game pixel is wider than the room (a phone
    held upright), the canvas is shrunk to fill the room's width, drawn at the least scale
    that the shrink only makes smaller, and a click still lands on its button."""
    title = desktop("dump\n", os.path.join(work, "narrow-store"))[0]["controls"]
    # The phone's width at a ratio of 1 (480 game pixels shown 0.81 of a device pixel each: scale
    # 1), and a phone of 414 CSS pixels at 2 (480 shown 1.73 device pixels each: scale 2).
    for metrics, want in (({**PHONE, "deviceScaleFactor": 1, "mobile": False}, 1),
                          ({"width": 414, "height": 896, "deviceScaleFactor": 2, "mobile": False}, 2)):
        dpr = metrics["deviceScaleFactor"]
        browser = Browser(os.path.join(work, f"profile-narrow-{dpr:g}"))
        try:
            browser.call("Emulation.setDeviceMetricsOverride", **metrics)
            browser.call("Page.navigate", url=url)
            browser.wait_for(FIRST_FRAME, 30, "the first frame")
            browser.wait_for(FITTED, 5, "the canvas fitted")
            scale, shrink, w = browser.eval("[zorScale, zorFit.shrink, canvas.width]")
            boxes = browser.eval(BOXES)
            shown = boxes["canvas"][2] - boxes["canvas"][0]
            check(scale == want and shrink < 1 and inside(boxes["canvas"], boxes["width"],
                                                          boxes["height"]) and
                  shown >= 420 / 480 * boxes["width"] - 1,
                  f"at {metrics['width']} px and {dpr:g} the title at scale {want} ({scale}),"
                  f" {w} pixels wide, shrunk by {shrink:.3f} to {shown:.0f} px")
            browser.click_control(title["Command2"])
            browser.wait_for("zorCaption === 'モード選択'", 5, "the hub from a click on the shrunk title")
            check(True, "a click on the shrunk ＧＡＭＥ　ＳＴＡＲＴ opened the hub")
        finally:
            browser.close()


def check_phone(work, url):
    """A phone held upright: every screen's window fits, taps are clicks and start the sound,
    and in an arena the on-screen arrows below it steer the ball as the keys do."""
    store = os.path.join(work, "phone-store")
    dumps = desktop("dump\nkey Return\ndump\n", store)
    title, hub = dumps[0]["controls"], dumps[1]["controls"]
    browser = Browser(os.path.join(work, "profile-phone"))
    try:
        browser.call("Emulation.setDeviceMetricsOverride", **PHONE)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Page.navigate", url=url)
        browser.wait_for(FIRST_FRAME, 30, "the first frame on a phone")

        def tap(control):
            browser.wait_for("canvas.getBoundingClientRect().width > 0", 5, "the canvas")
            browser.eval(NEXT_FRAMES)  # the fit follows a new screen's size at the next frame
            browser.wait_for(FITTED, 5, "the canvas fitted")
            left, top, k = browser.eval(CANVAS_BOX)
            x = left + (control["Left"] + control["Width"] / 2) / TWIPS_PER_PX * k
            y = top + (control["Top"] + control["Height"] / 2) / TWIPS_PER_PX * k
            for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
                browser.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

        def fits(screen):
            boxes = browser.eval(BOXES)
            check(inside(boxes["canvas"], boxes["width"], boxes["height"]),
                  f"the {screen} fits the phone's {boxes['width']}x{boxes['height']}"
                  f" (canvas at {[round(v) for v in boxes['canvas']]})")
            return boxes

        fits("title")
        check(browser.eval(AUDIO_STATE) == "suspended", "no sound before the first tap")
        tap(title["Command2"])
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub from a tap")
        check(True, "a tap on ＧＡＭＥ　ＳＴＡＲＴ opened the hub")
        browser.wait_for(AUDIO_STATE + " === 'running'", 5, "the sound after the first tap")
        check(True, "the sound started with the first tap")
        fits("hub")
        check(browser.eval("getComputedStyle(document.getElementById('pad')).display") == "none",
              "no arrow buttons at the hub")
        browser.eval(RECORDER)
        tap(hub["Com(0)"])
        browser.wait_for("zorTicks.form === 'Form4'", 5, "the versus arena")
        browser.wait_for("getComputedStyle(document.getElementById('pad')).display === 'flex'",
                         5, "the arrow buttons")
        browser.eval(NEXT_FRAMES)
        boxes = fits("arena")
        check(len(boxes["pad"]) == 3 and not any(overlaps(b, boxes["canvas"]) for b in boxes["pad"])
              and all(inside(b, boxes["width"], boxes["height"]) for b in boxes["pad"]),
              f"three arrow buttons on the screen, none over the arena ({boxes['pad']})")
        serial = browser.eval("zorTicks.serial")
        buttons = browser.eval("[...document.querySelectorAll('#pad button')].map((b) => {"
                               " const r = b.getBoundingClientRect();"
                               " return [b.dataset.code, r.left + r.width / 2, r.top + r.height / 2]; })")
        at = {code: (x, y) for code, x, y in buttons}
        # ← held past the repeat delay, then → tapped once.
        browser.wait_for("zorTicks.ticks >= 10", 5, "frame tick 10")
        browser.call("Input.dispatchTouchEvent", type="touchStart",
                     touchPoints=[{"x": at["ArrowLeft"][0], "y": at["ArrowLeft"][1]}])
        browser.wait_for("zorTicks.ticks >= 60", 5, "frame tick 60")
        browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        browser.wait_for("zorTicks.ticks >= 70", 5, "frame tick 70")
        for kind, points in (("touchStart", [{"x": at["ArrowRight"][0], "y": at["ArrowRight"][1]}]),
                             ("touchEnd", [])):
            browser.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)
        browser.wait_for("zorTicks.ticks >= 90", 5, "frame tick 90")
        got, ticks, w, h, data = browser.eval(FRAME_AND_TICKS)
        frame = base64.b64decode(data)
        arena_scale = browser.eval("zorScale")
        keys = [(t, code) for s, t, code in browser.eval("zorKeys") if s == serial]
        lefts = sum(1 for _, code in keys if code == "ArrowLeft")
        check(got == serial and lefts > 2 and ("ArrowRight" in [c for _, c in keys]),
              f"the held ← repeated and → went in ({lefts} ← and {len(keys) - lefts} other keys)")
        steps = sorted(keys + [(ticks, "shot")], key=lambda step: step[0])
        shot = os.path.join(work, "phone.png")
        desktop(replay_script(steps, shot), os.path.join(work, "phone-replay"), seed=SEED,
                scale=arena_scale)
        _, _, want = read_png_rgba(shot)
        worst = max(abs(x - y) for x, y in zip(frame, want))
        check(worst <= 2, f"the arena at tick {ticks} is the desktop's after the same keys"
              f" (worst by {worst})")
        still = os.path.join(work, "phone-still.png")
        desktop(replay_script([(ticks, "shot")], still), os.path.join(work, "phone-still"),
                seed=SEED, scale=arena_scale)
        _, _, idle = read_png_rgba(still)
        check(differing_pixels(frame, idle, w) > 0, "and not the arena of no keys: the ball moved")
        check(not browser.warnings, f"no console warning with the sound running {browser.warnings}")
        browser.call("Emulation.setDeviceMetricsOverride",
                     **{**PHONE, "width": PHONE["height"], "height": PHONE["width"]})
        browser.wait_for(f"innerWidth === {PHONE['height']}", 5, "the phone turned")
        browser.eval(NEXT_FRAMES)
        boxes = fits("arena on the phone turned")
        check(len(boxes["pad"]) == 3 and not any(overlaps(b, boxes["canvas"]) for b in boxes["pad"]),
              f"and the arrow buttons still clear of it ({boxes['pad']})")
        check(not browser.errors, f"no console error {browser.errors}")
    finally:
        browser.close()


def main():
    if not os.path.exists(os.path.join(SITE, "index.html")):
        print(f"test-web: no page in {SITE}; run make web", file=sys.stderr)
        return 2
    work = tempfile.mkdtemp(prefix="zor-test-web-")
    server = serve(SITE)
    # Every arena seeds its random source with the page's seed, so a match can be played again.
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?seed={SEED}"
    visits = {}
    browser = None
    try:
        print("the site is light, and its first frame comes soon on a slow line")
        total, files = sent_bytes(SITE)
        largest = sorted(files.items(), key=lambda f: -f[1])[:4]
        check(total <= SITE_LIMIT_BYTES, f"the site is sent as {total} bytes (at most"
              f" {SITE_LIMIT_BYTES}; the largest {largest})")
        check_slow_line(work, url)

        print("the page plays again with the network gone, and a new build replaces the kept one")
        check_offline(work)

        print("a phone held upright plays by touch")
        check_phone(work, url)

        print("the canvas's pixels are the display's at 125 % and 200 %, and the desktop's")
        check_sharp_scale(work, url)

        print("a new ratio or viewport fits the scale again")
        check_ratio_change(work, url)

        print("a narrow room at a ratio of 1 shrinks the canvas at scale 1")
        check_narrow(work, url)

        print("only what changed is put on the canvas")
        check_puts(work, url)

        print("two tabs saving in turn lose no row")
        check_two_tabs(work, url)

        print("the page and the game's help speak the browser's language, or the one chosen")
        check_languages(work, url)

        browser = Browser(os.path.join(work, "profile"))
        print("the page loads and draws the title")
        started = time.time()
        browser.call("Page.navigate", url=url)
        first_frame_ms = browser.wait_for(FIRST_FRAME, 30, "the first frame")
        print(f"  load to first frame: {first_frame_ms:.0f} ms (page clock),"
              f" {1000 * (time.time() - started):.0f} ms (test's clock)")
        browser.eval(RECORDER)
        time.sleep(0.3)
        check(not browser.errors, f"no console error {browser.errors}")
        check(browser.eval("zorCaption") == "ゾルバトンＳＰ", "the title screen's caption")
        check(browser.eval("document.title") == "ゾルバトンＳＰ", "the tab named after it")
        browser.screenshot("title.png")
        check(browser.eval(AUDIO_STATE) == "suspended", "no sound before the player's first key")

        print("its pixels are the desktop's")
        store = os.path.join(work, "desktop-store")
        title_png = os.path.join(work, "title.png")
        hub_png = os.path.join(work, "hub.png")
        browser.wait_for(FITTED, 5, "the canvas fitted")
        scale = browser.eval("zorScale")
        dumps = desktop(f"dump\nshot {os.path.basename(title_png)}\nkey Return\ndump\n"
                        f"shot {os.path.basename(hub_png)}\n", store, scale=scale)
        w, h, page = browser.canvas_pixels()
        dw, dh, want = read_png_rgba(title_png)
        check((w, h) == (dw, dh), f"the canvas is the title's client size at scale {scale},"
              f" {dw}x{dh} (got {w}x{h})")
        # The texts drawn over the picture (its name and caption) are alpha-blended, where the
        # desktop's SDL takes its MMX blitter and the page's the plain C one: they round apart
        # by a level or two.
        blended = [dumps[0]["controls"][name] for name in ("Label1", "Label2")]
        off = differing_pixels(page, want, w, outside=blended, scale=scale)
        check(off == 0, f"the title equals the desktop picture outside its blended texts"
              f" ({off} pixels differ)")
        worst = max(abs(x - y) for x, y in zip(page, want))
        check(worst <= 2, f"the blended texts within 2 levels of the desktop's (worst {worst},"
              f" {differing_pixels(page, want, w, scale=scale)} pixels differ)")

        print("GAME START opens the hub")
        browser.click_control(dumps[0]["controls"]["Command2"])
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub")
        check(True, "the hub opened from a click on ＧＡＭＥ　ＳＴＡＲＴ")
        check(browser.eval("document.title") == "モード選択 — ゾルバトン",
              f"the tab keeps the game's name beside the caption ({browser.eval('document.title')!r})")
        browser.wait_for(AUDIO_STATE + " === 'running'", 5, "the sound to start")
        check(True, "the sound started with the first click")
        browser.wait_for(f"FS.analyzePath('{STORE_FILE}').exists", 5, "the hub's save")
        check(True, "the hub's opening saved the settings")
        browser.screenshot("hub.png")
        hub = dumps[1]["controls"]
        hw, hh, want = read_png_rgba(hub_png)
        browser.wait_for(f"canvas.width === {hw} && canvas.height === {hh}", 5, "the hub's size")
        time.sleep(0.2)
        _, _, page = browser.canvas_pixels()
        # Its banner pulses on a timer (and moves by a twip), so only the rest is compared;
        # text blended over the buttons rounds apart as on the title.
        off = differing_pixels(page, want, hw, outside=hub["Command1"], margin=1, levels=2,
                               scale=scale)
        close = differing_pixels(page, want, hw, outside=hub["Command1"], margin=1, scale=scale)
        check(off == 0, f"the hub is within 2 levels of the desktop picture outside its pulsing"
              f" banner ({off} pixels further off, {close} within)")

        print("F1 opens the help over the hub, Escape closes it")
        browser.key("F1", "F1", 112)
        browser.wait_for("zorCaption === 'ヘルプ'", 5, "the help")
        browser.key("Escape", "Escape", 27)
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub under the help")
        check(True, "help opened and closed from the keyboard")

        print("a played versus match takes the arrow keys, as the desktop's does")
        browser.click_control(hub["Com(0)"])
        browser.wait_for("zorTicks.form === 'Form4'", 5, "the versus arena")
        arena_serial = browser.eval("zorTicks.serial")
        browser.eval(AUDIO_TAP)
        browser.wait_for("zorHeard.length >= 8", 5, "the page's audio to run")
        heard = browser.eval("zorHeard")
        check(min(heard[2:]) > 0.001, f"the tune sounds from the arena's opening (RMS of each"
              f" buffer {min(heard):.4f}–{max(heard):.4f})")
        check(not any("soundfont" in text for _, text in browser.console),
              "no word of a soundfont in the page")
        check(browser.eval("Module.SDL2.audio.scriptProcessorNode.node instanceof AudioWorkletNode"),
              "the sound plays through the page's AudioWorklet")
        before = stored_high_scores(browser)
        steps = []
        for at, code in ((12, "ArrowLeft"), (14, "ArrowLeft"), (20, None), (22, "ArrowRight"),
                         (40, "ArrowDown"), (44, "ArrowRight")):
            browser.wait_for(f"zorTicks.ticks >= {at}", 5, f"frame tick {at}")
            if code:
                browser.key(code)
            else:
                serial, ticks, w, h, data = browser.eval(FRAME_AND_TICKS)
                check(serial == arena_serial, "the frame read is the arena's")
                frame = base64.b64decode(data)
                steps.append((ticks, "shot"))
        browser.screenshot("arena-played.png")
        browser.wait_for("zorCaption === 'モード選択'", 120, "the played match's end")
        for serial, ticks, code in browser.eval("zorKeys"):
            if serial == arena_serial:
                steps.append((ticks, code))
        steps.sort(key=lambda step: step[0])  # stable: the keys of one tick keep their order
        check(not browser.warnings, f"no console warning {browser.warnings}")
        check(sum(1 for _, what in steps if what != "shot") == 5,
              f"the five keys reached the arena ({steps})")
        played_png = os.path.join(work, "played.png")
        replayed = desktop(replay_script(steps, played_png), os.path.join(work, "played-store"),
                           seed=SEED, scale=scale)
        shown, final = replayed[0]["controls"], replayed[-1]
        points = final["shared"]["Score"][0]
        after = stored_high_scores(browser)
        check(after.count(points) == before.count(points) + 1 if points > 0 else after == before,
              f"player 0's points equal the driver's run of the same keys ({points};"
              f" the page's table went from {before} to {after})")
        dw, dh, want = read_png_rgba(played_png)
        check((w, h) == (dw, dh), f"the arena frame is the desktop's size {dw}x{dh}")
        worst = max(abs(x - y) for x, y in zip(frame, want))
        off = differing_pixels(frame, want, w)
        where = {}
        for i in range(0, len(frame), 4):
            if frame[i:i + 3] != want[i:i + 3]:
                x, y = i // 4 % w / scale, i // 4 // w / scale
                names = [n for n, c in shown.items() if c.get("Visible") and
                         c["Left"] / TWIPS_PER_PX <= x < (c["Left"] + c["Width"]) / TWIPS_PER_PX and
                         c["Top"] / TWIPS_PER_PX <= y < (c["Top"] + c["Height"]) / TWIPS_PER_PX]
                key = "+".join(sorted(names)) or "background"
                where[key] = where.get(key, 0) + 1
        print("  the arena's differing pixels by control:", where)
        check(worst <= 2, f"the arena frame at tick {next(t for t, s in steps if s == 'shot')}"
              f" is within 2 levels of the desktop's picture of it ({off} pixels differ, worst"
              f" by {worst})")
        collect_visits(browser, visits)

        print("a watched versus match runs to its end and back to the hub")
        browser.click_control(hub["Command4"])
        browser.wait_for("zorCaption !== 'モード選択'", 5, "the arena")
        arena_title = browser.eval("zorCaption")
        time.sleep(2)
        browser.screenshot("arena.png")
        _, _, a = browser.canvas_pixels()
        time.sleep(0.5)
        _, _, b = browser.canvas_pixels()
        check(a != b, f"the arena ({arena_title}) moves")
        busy, began = browser.busy_seconds(), time.time()
        shown_at = browser.eval("zorScale")
        browser.wait_for("zorCaption === 'モード選択'", 180, "the match's end")
        spent, lasted = browser.busy_seconds() - busy, time.time() - began
        check(True, "back at the hub after the match")
        print(f"  the page's main thread was busy {100 * spent / lasted:.1f} % of the last"
              f" {lasted:.1f} s of the match (scale {shown_at:g})")
        stored = browser.eval(f"FS.readFile('{STORE_FILE}', {{encoding: 'utf8'}})")
        high = next(line for line in stored.splitlines() if line.startswith("HI0="))
        check(high != "HI0=0", f"the match's points entered the high scores ({high})")

        print("an option changed survives a reload")
        browser.click_control(hub["Com(2)"])
        browser.wait_for("zorCaption !== 'モード選択'", 5, "the options")
        opts = desktop("key Return\nclick Com(2)\ndump\n", store)[0]["controls"]
        browser.click_control(opts["opt1(0)"])  # quota: 少なく
        browser.click_control(opts["iii(0)"])  # ＯＫ
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub again")
        browser.wait_for(f"FS.readFile('{STORE_FILE}', {{encoding: 'utf8'}})"
                         ".includes('opti2=200')", 5, "the saved quota")
        time.sleep(0.5)  # the copy to IndexedDB is asynchronous
        collect_visits(browser, visits)
        browser.eval("window.zorOldPage = true")
        browser.call("Page.reload")
        browser.wait_for("!window.zorOldPage && " + FIRST_FRAME, 30, "the first frame after the reload")
        browser.eval(RECORDER)
        text = browser.eval(f"FS.readFile('{STORE_FILE}', {{encoding: 'utf8'}})")
        check("opti2=200" in text, "the quota 200 read back from the browser's storage")
        check(high in text.splitlines(), f"the high score read back too ({high})")

        print("the frame ticks keep 64 Hz over a minute of arenas, skipping time only at stalls")
        browser.key("Enter")
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub after the reload")
        while sum(v["span"] for v in visits.values()) < 60000:
            browser.click_control(hub["Command5"])  # the score trial, watched
            browser.wait_for("zorTicks.form === 'Form6'", 5, "the score trial")
            browser.wait_for("zorCaption === 'モード選択'", 180, "the score trial's end")
            collect_visits(browser, visits)
        span = sum(v["span"] for v in visits.values()) / 1000
        ticks = sum(v["ticks"] for v in visits.values())
        rate = ticks / span
        behind = max(v["behind"] for v in visits.values())
        ahead = max(v["ahead"] for v in visits.values())
        skipped = sum(v["skipped"] for v in visits.values())
        lost = max(abs(v["lost"]) - 0.125 * (v["stretches"] + v["stalls"]) for v in visits.values())
        print(f"  {ticks} frame ticks in {span:.1f} s of {len(visits)} arena visits:"
              f" {rate:.3f} Hz on the page's clock; at most {behind:.2f} ticks behind and"
              f" {ahead:.2f} ahead of {FRAME_TICK_HZ} Hz; {skipped:.0f} ms skipped over stalls"
              f" beyond {STALL_MS} ms")
        # Each stretch that the timer ran, read from frame to frame, is less than a run off.
        off = max(abs(v["ticks"] - v["programSpan"] * FRAME_TICK_HZ / 1000) - v["stretches"]
                  for v in visits.values())
        check(off < 0, f"the frame ticks ran at {FRAME_TICK_HZ} Hz of the program's time in every"
                       f" visit (less than a run off in each stretch the timer ran)")
        check(lost <= 0.001, f"the program's time kept the page's but where the page stalled"
                             f" beyond {STALL_MS} ms ({max(lost, 0):.3f} ms lost elsewhere)")

        print("終了 ends the game; the page says so and starts it again")
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub")
        browser.click_control(hub["Command2"])
        browser.wait_for("document.body.classList.contains('ended')", 5, "the ended message")
        check(browser.eval("getComputedStyle(document.getElementById('ended')).display") == "flex",
              "the page shows that the game has ended")
        browser.screenshot("ended.png")
        browser.eval("document.getElementById('restart').click()")
        browser.wait_for("document.body && !document.body.classList.contains('ended') && " +
                         FIRST_FRAME, 30,
                         "the title after a restart")
        check(browser.eval("zorCaption") == "ゾルバトンＳＰ", "started again at the title")
        check(not browser.errors, f"no console error {browser.errors}")

        print("E in an arena ends the game")
        browser.key("Enter")
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub after the restart")
        browser.click_control(hub["Com(0)"])
        browser.wait_for("zorTicks.form === 'Form4'", 5, "the versus arena")
        browser.key("KeyE")
        browser.wait_for("document.body.classList.contains('ended')", 5, "the ended message")
        check(True, "E ended the game and the page says so")
        check(not browser.errors, f"no console error {browser.errors}")

        print("a tab closed right after a hub opening keeps its save")
        browser.close()
        browser = Browser(os.path.join(work, "profile-closed"))
        browser.call("Page.navigate", url=url)
        browser.wait_for(FIRST_FRAME, 30, "the first frame")
        check(not browser.eval(f"FS.analyzePath('{STORE_FILE}').exists"), "nothing stored yet")
        browser.eval("window.zorSaved = new Promise((done) => { const synced = Module.zorStoreSaved;"
                     " Module.zorStoreSaved = () => { synced(); done([performance.now(), zorStoreAsked]); };"
                     " }), true")
        browser.open_spare_tab()
        browser.key("Enter")
        saved, asked = browser.eval("zorSaved")
        heard_at = time.time()
        # No page can outrun the browser's own write: the tab closes the moment the copy the
        # save started has reached the storage.
        browser.wait_for(f"zorStoreSynced >= {asked}", 10, "the save's copy in storage")
        browser.close_tab()
        print(f"  the tab was closed {1000 * (time.time() - heard_at):.0f} ms after the test"
              f" heard of the save, as its copy reached the storage")
        browser.call("Page.navigate", url=url)
        browser.wait_for(FIRST_FRAME, 30, "the first frame in a new tab")
        check(browser.eval(f"FS.analyzePath('{STORE_FILE}').exists"),
              f"the settings saved at the hub's opening are there in a new tab (saved at {saved:.0f} ms)")

        print("storage refused: a line on the page, and the game goes on")
        browser.close()
        browser = Browser(os.path.join(work, "profile-refused"))
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "Object.defineProperty(window, 'indexedDB', { get() {"
            " throw new DOMException('refused by the test', 'SecurityError'); } });"))
        browser.call("Page.navigate", url=url)
        browser.wait_for(FIRST_FRAME, 30, "the first frame without storage")
        check("読み込めませんでした" in browser.eval(STATUS), f"the page says the settings cannot be read"
              f" ({browser.eval(STATUS)!r})")
        browser.key("Enter", "Enter", 13)
        browser.wait_for("zorCaption === 'モード選択'", 5, "the hub without storage")
        browser.wait_for(STATUS + ".includes('保存できませんでした')", 5, "the line about the save")
        check(True, f"the hub opened and the page says the save failed ({browser.eval(STATUS)!r})")
        check(not browser.errors, f"no console error {browser.errors}")
    except Failure as e:
        print("FAIL:", e, file=sys.stderr)
        if browser and browser.console:
            print("console:", *browser.console[-20:], sep="\n  ", file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print("test-web: all checks passed; screenshots in", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
