#!/usr/bin/python3
"""The page's first frame after navigation on a slow line (20 Mbit/s, 40 ms round trip, cache
off) in headless Chromium, RUNS loads in a fresh profile each, against what the line itself
takes for the files the first frame needs.

usage: bench/web_first_frame.py [RUNS] [SITE_DIR]     (needs `make web`)
"""
import os
import shutil
import statistics
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests/web"))
import test_page as page  # noqa: E402  the page's own test driver

RUNS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
page.SITE = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build-web/site"))


def main():
    work = tempfile.mkdtemp(prefix="zor-bench-first-frame-")
    server = page.serve(page.SITE)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    times, line = [], 0
    try:
        for run in range(RUNS):
            browser = page.Browser(os.path.join(work, f"profile-{run}"))
            try:
                first_frame_ms, _ = page.load_on_slow_line(browser, url)
                browser.wait_for("window.zorLateArrived === 1", 30, "the tune after the first frame")
                _, sent = page.first_frame_bytes(browser.eval(page.FETCHES))
                line = page.line_ms(sent)
            finally:
                browser.close()
            times.append(first_frame_ms)
            print(f"load {run + 1}: first frame {first_frame_ms:.0f} ms after navigation")
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print(f"first frame: median {statistics.median(times):.0f} ms, {min(times):.0f}–{max(times):.0f}"
          f" ms over {RUNS} loads; the line alone {line:.0f} ms for what it needs")


if __name__ == "__main__":
    main()
