#!/usr/bin/python3
"""Figures of the page in headless Chromium, beside the desktop's headless run:

  - time from navigation to the first frame drawn and to Play being pressable (a fresh profile, the
    page served from 127.0.0.1 as plain files; medians of --runs loads);
  - the bytes the page fetched before Play was pressable, raw and gzip -9 (what a host that
    compresses would send);
  - frames per second during an autoplay of --levels levels: logic steps and pictures drawn per second
    of wall time in the page, and the desktop's headless run of the same levels (steps per second,
    drawing only what it needs, and with --draw, every frame).

    bench/web_figures.py [--page build/web] [--desktop build/release/quorvane] [--levels 3] [--runs 3]
"""
import argparse
import gzip
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from urllib.parse import urlparse

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from cdp import Browser  # noqa: E402
from page_test import LAPTOP, Server  # noqa: E402

SUMMARY = re.compile(r"(\d+) frames, [\d.]+ s of game time; ([\d.]+) s of wall time, (\d+) frames drawn")


def mark(browser, name):
    return browser.evaluate(f"(performance.getEntriesByName({name!r})[0] || {{}}).startTime")


def start_figures(page_dir, port, runs):
    firsts, playables, fetched = [], [], None
    for _ in range(runs):
        server = Server(page_dir)
        browser = Browser(port).start()
        try:
            browser.viewport(**LAPTOP)
            browser.navigate(server.url)
            browser.wait_for("performance.getEntriesByName('qv-playable').length > 0", 120, "Play to be pressable")
            firsts.append(mark(browser, "qv-first-frame"))
            playables.append(mark(browser, "qv-playable"))
            playable = playables[-1]
            entries = browser.evaluate(
                "[{name: location.href, start: 0}].concat(performance.getEntriesByType('resource')"
                ".map(e => ({name: e.name, start: e.startTime})))")
            fetched = sorted({urlparse(e["name"]).path.lstrip("/") or "index.html"
                              for e in entries if e["start"] <= playable})
            fetched = [f for f in fetched if os.path.isfile(os.path.join(page_dir, f))]
        finally:
            browser.cleanup()
            server.stop()
    raw = packed = 0
    for rel in fetched:
        path = os.path.join(page_dir, rel)
        if os.path.isfile(path):
            data = open(path, "rb").read()
            raw += len(data)
            packed += len(gzip.compress(data, 9))
    return statistics.median(firsts), statistics.median(playables), fetched, raw, packed


def page_autoplay(page_dir, port, levels):
    server = Server(page_dir)
    browser = Browser(port).start()
    try:
        browser.viewport(**LAPTOP)
        browser.navigate(server.url + f"?autoplay={levels}")
        browser.wait_for("typeof Module !== 'undefined' && Module.qvExit !== undefined", 120 * levels,
                         "the autoplay to end")
        line = browser.evaluate("Module.qvExit.line")
    finally:
        browser.cleanup()
        server.stop()
    return line


def desktop_autoplay(exe, levels, draw):
    with tempfile.TemporaryDirectory() as d:
        cmd = [exe, "--headless", "--autoplay", str(levels), "--data-dir", d, "--cache-dir", d, "--log",
               os.path.join(d, "log"), "--size", "1280x800"] + (["--draw"] if draw else [])
        out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
    return next(line for line in out.splitlines() if line.startswith("autoplay:"))


def rates(line):
    m = SUMMARY.search(line)
    steps, wall, drawn = int(m.group(1)), float(m.group(2)), int(m.group(3))
    return steps / wall, drawn / wall


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--desktop", default=os.path.join(ROOT, "build", "release", "quorvane"))
    ap.add_argument("--levels", type=int, default=3)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--port", type=int, default=9261)
    args = ap.parse_args()

    first, playable, fetched, raw, packed = start_figures(args.page, args.port, args.runs)
    print(f"page start (median of {args.runs} fresh loads, 1280x800):")
    print(f"  navigation to the first frame drawn   {first:8.0f} ms")
    print(f"  navigation to Play pressable          {playable:8.0f} ms")
    print(f"  fetched before Play: {len(fetched)} files ({', '.join(fetched)})")
    print(f"    raw {raw / 1e6:6.2f} MB, gzip -9 {packed / 1e6:6.2f} MB")

    line = page_autoplay(args.page, args.port, args.levels)
    steps, drawn = rates(line)
    print(f"autoplay of {args.levels} levels, 1280x800:")
    print(f"  page (headless Chromium)        {steps:7.1f} steps/s, {drawn:7.1f} frames drawn/s   [{line}]")
    if os.path.exists(args.desktop):
        for draw in (False, True):
            d_line = desktop_autoplay(args.desktop, args.levels, draw)
            d_steps, d_drawn = rates(d_line)
            label = "desktop headless, --draw" if draw else "desktop headless"
            print(f"  {label:31s} {d_steps:7.1f} steps/s, {d_drawn:7.1f} frames drawn/s")
    else:
        print(f"  (no desktop build at {args.desktop}: cmake --build --preset release)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
