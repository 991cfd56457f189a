"""A small DevTools-protocol client for headless Chromium: start the browser, drive one page.

Only what the page tests need: navigate, evaluate, pointer, touch and key events, screenshots,
device metrics, and the console's lines.
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class BrowserError(RuntimeError):
    pass


class Browser:
    """One headless Chromium on 127.0.0.1:port with its own profile folder (kept across restarts
    when profile is given, so its IndexedDB outlives the process)."""

    def __init__(self, port, profile=None, binary=None, extra_args=()):
        self.port = port
        self.binary = binary or shutil.which("chromium")
        self.extraArgs = list(extra_args)
        if not self.binary:
            raise BrowserError("chromium is not installed (Debian package chromium)")
        self.ownProfile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="qv-chromium-")
        self.proc = None
        self.ws = None
        self.nextId = 0
        self.events = []
        self.console = []

    def start(self):
        args = [self.binary, "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
                "--disable-gpu-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
                "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
                f"--remote-debugging-port={self.port}", "--remote-debugging-address=127.0.0.1",
                f"--user-data-dir={self.profile}", *self.extraArgs, "about:blank"]
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        target = None
        while time.time() < deadline and target is None:
            if self.proc.poll() is not None:
                raise BrowserError(f"chromium ended at start (status {self.proc.returncode})")
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=2) as r:
                    pages = [t for t in json.load(r) if t.get("type") == "page"]
                    target = pages[0] if pages else None
            except OSError:
                time.sleep(0.2)
        if target is None:
            raise BrowserError(f"chromium's DevTools did not answer on 127.0.0.1:{self.port}")
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.send("Page.enable")
        self.send("Runtime.enable")
        return self

    def stop(self):
        if self.ws:
            try:
                self.send("Browser.close", timeout=5)
            except Exception:
                pass
            self.ws.close()
            self.ws = None
        if self.proc:
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            self.proc = None

    def cleanup(self):
        self.stop()
        if self.ownProfile:
            shutil.rmtree(self.profile, ignore_errors=True)

    # ---- the protocol ----

    def _take(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            p = message["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
            self.console.append(text)
        elif message.get("method") == "Runtime.exceptionThrown":
            d = message["params"]["exceptionDetails"]
            self.console.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
        elif "method" in message:
            self.events.append(message)

    def send(self, method, timeout=60, **params):
        self.nextId += 1
        mine = self.nextId
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        deadline = time.time() + timeout
        while True:
            self.ws.settimeout(max(0.1, deadline - time.time()))
            try:
                message = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                raise BrowserError(f"{method}: no answer in {timeout} s")
            if message.get("id") == mine:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            self._take(message)

    def pump(self, seconds):
        """Takes the browser's events for a while (console lines among them)."""
        end = time.time() + seconds
        while time.time() < end:
            self.ws.settimeout(max(0.05, end - time.time()))
            try:
                self._take(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                pass

    def evaluate(self, expression, timeout=60):
        r = self.send("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise BrowserError(f"evaluate {expression!r}: {r['exceptionDetails'].get('text')}")
        return r.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what):
        """Waits until expression is true in the page; raises with what it waited for."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if self.evaluate(expression):
                    return
            except BrowserError:
                pass  # the page is not there yet
            self.pump(0.2)
        tail = "\n    ".join(self.console[-15:])
        raise BrowserError(f"waited {timeout} s for {what} ({expression}); the page's last console lines:\n    {tail}")

    # ---- the page ----

    def viewport(self, width, height, scale=1.0, mobile=False, touch=False):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=mobile, screenOrientation={"type": "portraitPrimary" if height >= width else
                                                    "landscapePrimary", "angle": 0 if height >= width else 90})
        self.send("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)

    def navigate(self, url):
        self.console.clear()
        self.send("Page.navigate", url=url)

    def reload(self):
        self.console.clear()
        self.send("Page.reload", ignoreCache=False)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def mouse(self, kind, x, y, buttons=1):
        button = "left" if kind != "mouseMoved" or buttons else "none"
        self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, buttons=buttons, clickCount=1)

    def click(self, x, y):
        # The pointer comes to the place first, as a hand's would.
        self.mouse("mouseMoved", x, y, buttons=0)
        self.pump(0.05)
        self.mouse("mousePressed", x, y)
        self.pump(0.05)
        self.mouse("mouseReleased", x, y, buttons=0)

    def drag(self, points, step=0.03):
        self.mouse("mousePressed", *points[0])
        for p in points[1:]:
            self.pump(step)
            self.mouse("mouseMoved", *p)
        self.pump(step)
        self.mouse("mouseReleased", *points[-1], buttons=0)

    def touch_drag(self, points, step=0.03):
        tp = lambda p: [{"x": p[0], "y": p[1], "id": 1}]
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=tp(points[0]))
        for p in points[1:]:
            self.pump(step)
            self.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=tp(p))
        self.pump(step)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap(self, x, y):
        self.touch_drag([(x, y)])

    def key(self, text=None, key=None, code=None, keyCode=0):
        """A key pressed and let go; text is the character it types (a Greek letter, say)."""
        down = {"type": "keyDown", "key": key or text, "code": code or "", "windowsVirtualKeyCode": keyCode}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key or text, code=code or "",
                  windowsVirtualKeyCode=keyCode)
