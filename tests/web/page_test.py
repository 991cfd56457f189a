#!/usr/bin/python3
"""The page in a real browser: builds nothing, serves a built page folder on 127.0.0.1 and drives it in
headless Chromium through the DevTools protocol.

    tests/web/page_test.py PAGE_DIR [--port 9261] [--shots DIR] [--only NAME ...]

Each case says what it waited for when it fails. The last line is the summary.
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, BrowserError  # noqa: E402

PHONE = dict(width=390, height=844, scale=3, mobile=True, touch=True)
LAPTOP = dict(width=1280, height=800, scale=1, mobile=False, touch=False)


class Server:
    """The page folder as plain static files, as any static host serves them: no special headers."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    disable_nagle_algorithm = True  # else each kept-alive request waits ~40 ms

    def log_message(self, *args):
        pass


class Page:
    """The game's page in one browser: what the game says about itself (qv_probe) and the player's
    hands on it, in CSS pixels."""

    def __init__(self, browser, url):
        self.b = browser
        self.url = url

    def open(self, query="", **viewport):
        self.b.viewport(**viewport)
        self.b.navigate(self.url + query)
        self.b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 60, "the game to start")

    def probe(self, what):
        text = self.b.evaluate(f"Module.ccall('qv_probe', 'string', ['string'], [{json.dumps(what)}])")
        return json.loads(text) if text else None

    def wait_probe(self, what, until, timeout, description):
        deadline = time.time() + timeout
        value = None
        while time.time() < deadline:
            try:
                value = self.probe(what)
                if until(value):
                    return value
            except BrowserError:
                pass
            self.b.pump(0.2)
        tail = "\n    ".join(self.b.console[-12:])
        raise BrowserError(f"waited {timeout} s for {description} (probe {what!r} last gave {value!r}); "
                           f"the page's last console lines:\n    {tail}")

    def css(self, point):
        """A point of the canvas's drawing pixels on the page, in CSS pixels."""
        ratio = self.b.evaluate("Module.canvas.width / Module.canvas.getBoundingClientRect().width")
        return (point["x"] / ratio, point["y"] / ratio)

    def press(self, what, touch, description):
        point = self.wait_probe(what, lambda p: p is not None, 20, description)
        # A button may still be sliding in: press it once it has come to rest.
        for _ in range(50):
            self.b.pump(0.1)
            again = self.probe(what)
            if again == point:
                break
            point = again
        x, y = self.css(point)
        if touch:
            self.b.tap(x, y)
        else:
            self.b.click(x, y)

    def press_until(self, what, touch, description, probe, done, timeout=10):
        """Presses until it takes: a popup opening may still ignore a press on a button already in place."""
        deadline = time.time() + timeout
        while True:
            self.press(what, touch, description)
            try:
                return self.wait_probe(probe, done, 1.5, f"{description} to take")
            except BrowserError:
                if time.time() > deadline:
                    raise

    def to_level(self, touch):
        """From a fresh start to level 1 with nothing over it: the consent answered, Play pressed, the
        how-to-play page closed."""
        self.wait_probe("state", lambda s: s == "home", 30, "the home screen")
        self.press_until("agree", touch, "the consent banner's Agree", "agree", lambda p: p is None)
        self.press_until("play", touch, "the Play button", "tiles", lambda t: t, timeout=20)
        # The first visit opens how to play over level 1.
        self.wait_probe("popups", lambda n: n > 0, 10, "the how-to-play page")
        self.press_until("close", touch, "the how-to-play page's close button", "popups", lambda n: n == 0)

    def word_path(self, word):
        tiles = self.probe("tiles")
        path, used = [], set()
        for letter in word:
            i = next((k for k, t in enumerate(tiles) if t["letter"] == letter and k not in used), None)
            if i is None:
                raise BrowserError(f"the wheel cannot spell {word}: {tiles}")
            used.add(i)
            path.append(self.css(tiles[i]))
        # Small steps between the tiles, as a finger moves.
        points = [path[0]]
        for a, b in zip(path, path[1:]):
            for s in range(1, 7):
                points.append((a[0] + (b[0] - a[0]) * s / 6, a[1] + (b[1] - a[1]) * s / 6))
        return points


# ---- the cases ----

def case_autoplay(page, shots):
    """Autoplay of 3 levels from a fresh page, at a laptop's size: the desktop's summary line in the
    console and the title."""
    page.open("?autoplay=3", **LAPTOP)
    page.b.wait_for("Module.qvExit !== undefined", 400, "the autoplay of 3 levels to end")
    outcome = page.b.evaluate("Module.qvExit")
    title = page.b.evaluate("document.title")
    line = outcome["line"]
    assert outcome["status"] == 0, f"autoplay failed: {outcome}"
    assert line.startswith("autoplay: 3 levels cleared (1 to 3)"), line
    assert title == line, f"the title is {title!r}"
    assert any(l == line for l in page.b.console), "the summary line is not in the console"
    return line


def case_touch_word(page, shots):
    """A finger on a phone: taps press the banner's Agree, Play and the close button; a drag across
    the wheel spells level 1's first word, which fills the grid and is saved. A phone screenshot.
    The phone turned on its side: the canvas takes the new size at the same density, the wheel is
    laid out again, and a drag over the tiles where they now are spells the other word."""
    page.b.send("Storage.clearDataForOrigin", origin=page.url.rstrip("/"), storageTypes="all")
    page.open("", **PHONE)
    assert page.b.evaluate("[Module.canvas.width, Module.canvas.height]") == [390 * 3, 844 * 3], \
        "the canvas is not drawn at the device's pixel ratio"
    page.to_level(touch=True)
    words = page.probe("words")
    page.b.touch_drag(page.word_path(words[0]), step=0.02)
    page.wait_probe("save", lambda s: s and words[0] in s["_levelWords"], 10, f"{words[0]} to be found and saved")
    page.b.pump(1.5)
    page.b.screenshot(os.path.join(shots, "phone-390x844@3.png"))
    upright = page.probe("tiles")
    page.b.viewport(**dict(PHONE, width=PHONE["height"], height=PHONE["width"]))
    page.b.wait_for(f"Module.canvas.width === {844 * 3} && Module.canvas.height === {390 * 3}", 10,
                    "the canvas to take the turned size")
    turned = page.wait_probe("tiles", lambda t: t and t != upright, 10, "the wheel to be laid out again")
    for t in turned:
        assert 0 <= t["x"] <= 844 * 3 and 0 <= t["y"] <= 390 * 3, f"a tile off the turned screen: {turned}"
    page.b.touch_drag(page.word_path(words[1]), step=0.02)
    page.wait_probe("save", lambda s: s and s["_currentLevel"] == 1, 10, f"{words[1]} to clear level 1")
    page.b.viewport(**PHONE)
    return f"{words[0]} upright, {words[1]} turned"


GREEK_ON_LATIN = {"Α": "a", "Β": "b", "Γ": "g", "Δ": "d", "Ε": "e", "Ζ": "z", "Η": "h", "Θ": "u", "Ι": "i",
                  "Κ": "k", "Λ": "l", "Μ": "m", "Ν": "n", "Ξ": "j", "Ο": "o", "Π": "p", "Ρ": "r", "Σ": "s",
                  "Τ": "t", "Υ": "y", "Φ": "f", "Χ": "x", "Ψ": "c", "Ω": "v"}


def case_keys_and_reload(page, shots):
    """Mouse and keys on a laptop: one word typed with Greek keys, the other with Latin keys where a
    Greek keyboard has its letters, which clears level 1; a reload finds the level, the coins and the
    found words as they were. A laptop screenshot."""
    page.b.send("Storage.clearDataForOrigin", origin=page.url.rstrip("/"), storageTypes="all")
    page.open("", **LAPTOP)
    page.to_level(touch=False)
    words = page.probe("words")
    for letter in words[-1]:
        page.b.key(text=letter)
        page.b.pump(0.05)
    page.b.key(key="Enter", code="Enter", keyCode=13)
    page.wait_probe("save", lambda s: s and words[-1] in s["_levelWords"], 10, f"Greek-typed {words[-1]} to be saved")
    page.b.pump(1.0)
    page.b.screenshot(os.path.join(shots, "laptop-1280x800.png"))
    for letter in words[0]:
        latin = GREEK_ON_LATIN[letter]
        page.b.key(text=latin, key=latin, code="Key" + latin.upper(), keyCode=ord(latin.upper()))
        page.b.pump(0.05)
    page.b.key(key="Enter", code="Enter", keyCode=13)
    page.wait_probe("save", lambda s: s and s["_currentLevel"] == 1, 10, f"Latin-typed {words[0]} to clear level 1")
    # Enter presses Next on the level-cleared screen; a word of level 2 gives the reload found words to keep.
    deadline = time.time() + 30
    while page.probe("words") in (None, words) and time.time() < deadline:
        page.b.key(key="Enter", code="Enter", keyCode=13)
        page.b.pump(1.0)
    second = page.wait_probe("words", lambda w: w and w != words, 5, "level 2")
    page.b.pump(1.0)
    for letter in second[0]:
        page.b.key(text=letter)
        page.b.pump(0.05)
    page.b.key(key="Enter", code="Enter", keyCode=13)
    before = page.wait_probe("save", lambda s: s and second[0] in s["_levelWords"], 10, f"{second[0]} of level 2")
    # Give the browser's storage its copy, then start again from the address.
    page.b.pump(0.5)
    page.b.reload()
    page.b.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 60, "the game to start again")
    after = page.wait_probe("save", lambda s: s is not None, 10, "the save after the reload")
    for key in ("_currentLevel", "_coins", "_levelWords"):
        assert after[key] == before[key], f"{key}: {before[key]!r} before the reload, {after[key]!r} after"
    page.wait_probe("state", lambda s: s == "home", 30, "the home screen after the reload")
    page.b.pump(3)
    assert page.probe("agree") is None, "the consent banner asked again after the reload"
    # The browser itself closed and started again, on the same profile.
    page.b.stop()
    page.b.start()
    page.open("", **LAPTOP)
    again = page.wait_probe("save", lambda s: s is not None, 10, "the save after the browser's restart")
    for key in ("_currentLevel", "_coins", "_levelWords"):
        assert again[key] == before[key], f"{key}: {before[key]!r} before, {again[key]!r} after the browser's restart"
    return (f"{words[-1]} and {words[0]} typed; level {after['_currentLevel'] + 1}, {after['_coins']} coins, {after['_levelWords']} "
            "kept across a reload and a browser restart")


def case_hidden(page, shots):
    """The tab hidden behind another: the game holds still (no steps, the sound suspended) and goes on
    when it is shown again."""
    page.open("", **LAPTOP)
    page.wait_probe("state", lambda s: s == "home", 30, "the home screen")
    sound = "Object.keys(AL.contexts).map(k => AL.contexts[k].audioCtx.state)"
    assert page.b.evaluate(sound) == ["running"], page.b.evaluate(sound)
    other = page.b.send("Target.createTarget", url="about:blank")["targetId"]
    try:
        page.b.wait_for("document.visibilityState === 'hidden'", 5, "the tab to be hidden")
        held = page.probe("frames")
        page.b.pump(2)
        moved = page.probe("frames") - held
        assert moved <= 6, f"the game ran {moved} steps while its tab was hidden"
        assert page.b.evaluate(sound) == ["suspended"], f"the sound plays on while hidden: {page.b.evaluate(sound)}"
    finally:
        page.b.send("Target.closeTarget", targetId=other)
    page.b.wait_for("document.visibilityState === 'visible'", 5, "the tab to be shown again")
    shown = page.probe("frames")
    page.b.pump(1)
    assert page.probe("frames") - shown > 30, "the game did not go on once shown"
    assert page.b.evaluate(sound) == ["running"], page.b.evaluate(sound)
    return f"{moved} steps in 2 s hidden"


CASES = [("autoplay", case_autoplay), ("touch", case_touch_word), ("keys-reload", case_keys_and_reload),
         ("hidden", case_hidden)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("--port", type=int, default=9261)
    ap.add_argument("--shots", default=None)
    ap.add_argument("--only", nargs="*")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        print(f"page tests: no page in {args.page} (build it with the web preset)")
        print("page tests: FAILED (no page)")
        return 1
    shots = args.shots or os.path.join(args.page, "..", "web-shots")
    os.makedirs(shots, exist_ok=True)
    server = Server(args.page)
    started = time.time()
    failed, passed = [], []
    browser = None
    try:
        browser = Browser(args.port).start()
        page = Page(browser, server.url)
        for name, case in CASES:
            if args.only and name not in args.only:
                continue
            t0 = time.time()
            try:
                detail = case(page, shots)
                passed.append(name)
                print(f"page test {name}: passed in {time.time() - t0:.1f} s: {detail}", flush=True)
            except Exception as e:  # noqa: BLE001 - each case reports and the next one runs
                failed.append(name)
                print(f"page test {name}: FAILED after {time.time() - t0:.1f} s: {e}", flush=True)
                if not isinstance(e, (AssertionError, BrowserError)):
                    traceback.print_exc()
    except BrowserError as e:
        print(f"page tests: the browser could not be driven: {e}")
        failed.append("browser")
    finally:
        if browser:
            browser.cleanup()
        server.stop()
    verdict = "passed" if not failed else "FAILED (" + ", ".join(failed) + ")"
    print(f"page tests: {len(passed)} passed, {len(failed)} failed in {time.time() - started:.0f} s; "
          f"screenshots in {os.path.normpath(shots)}: {verdict}")
    return 0 if not failed else 1


if __name__ == "__main__":
    sys.exit(main())
