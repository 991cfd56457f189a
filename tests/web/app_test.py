#!/usr/bin/env python3
"""The page as an app, in headless Chromium: installable, a small first download, offline play on
the second visit, an update that replaces the cache and keeps the save, ask a friend's download and
the policy link's new tab.

    tests/web/app_test.py [PAGE_DIR]      (default build/web; the page built with the web preset)

Serves copies of the page from 127.0.0.1 (QV_APP_TEST_PORT, default 8002), gzip-compressed as a
static host would, and drives Chromium through DevTools on QV_APP_TEST_DEVTOOLS (default 9262).
Ends with 'app tests: N passed, N failed in S s'.
"""
import functools
import gzip
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PORT = int(os.environ.get("QV_APP_TEST_PORT", "8002"))
DEVTOOLS = int(os.environ.get("QV_APP_TEST_DEVTOOLS", "9262"))
BUDGET = 3 * 1000 * 1000  # compressed bytes before Play can be pressed
ORIGIN = f"http://127.0.0.1:{PORT}/"


class Handler(http.server.SimpleHTTPRequestHandler):
    """A plain static host that compresses what it sends when the browser takes gzip."""

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().send_head()
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), 9, mtime=0)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


Handler.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                              **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                                 ".js": "text/javascript"})


class QuietServer(http.server.ThreadingHTTPServer):
    allow_reuse_address = True
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # the browser drops connections it no longer needs (a reload, the worker's own fetches)


class Server:
    """Serves a folder; stop() cuts the network off (the port refuses), start() brings it back."""

    def __init__(self, folder):
        self.folder = folder
        self.httpd = None

    def start(self):
        handler = functools.partial(Handler, directory=self.folder)
        self.httpd = QuietServer(("127.0.0.1", PORT), handler)
        self.httpd.disable_nagle_algorithm = True
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


def copy_page(source, into):
    shutil.copytree(source, into)
    return into


def new_build(folder):
    """The same game as a new build: a changed page, so a new list of files and a new version."""
    with open(os.path.join(folder, "index.html"), "a", encoding="utf-8") as f:
        f.write("<!-- a later build -->\n")
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "web", "offline.py"), folder, "--later",
                    "resources/*"], check=True, stdout=subprocess.DEVNULL)


def version_of(folder):
    with open(os.path.join(folder, "service-worker.js"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("const VERSION = "):
                return json.loads(line[len("const VERSION = "):].rstrip().rstrip(";"))
    raise AssertionError("no VERSION in the service worker")


# ---- steps in the page ----

PLAYABLE = "window.qvPlayable === true"
# One cache holding every file of the build, and the page under the worker's control.
CACHED_ALL = """(async () => {
  const names = await caches.keys();
  if (names.length !== 1 || !navigator.serviceWorker.controller) return false;
  return (await (await caches.open(names[0])).keys()).length === %d;
})()"""


def files_of(folder):
    out = 0
    for _, _, files in os.walk(folder):
        out += len(files)
    return out - 1  # the service worker itself


def wait_cached(b, folder, what):
    b.wait_for(CACHED_ALL % files_of(folder), 60, what)


def autoplay(b, url, what):
    b.navigate(url)
    b.wait_for("Module.qvExit !== undefined", 120, what)
    result = b.evaluate("Module.qvExit")
    assert result["status"] == 0, f"{what}: {result}"
    return result


def save_bytes(b):
    return b.evaluate("Array.from(FS.readFile('/data/dump_v19.dat')).join(',')")


# ---- the cases ----

def installable_with_a_small_first_download(page, profile):
    server = Server(copy_page(page, os.path.join(profile, "site")))
    server.start()
    b = Browser(DEVTOOLS, profile=os.path.join(profile, "chromium")).start()
    try:
        b.send("Network.enable")
        b.send("Network.setCacheDisabled", cacheDisabled=True)
        b.navigate(ORIGIN)
        b.wait_for(PLAYABLE, 120, "Play can be pressed")
        fetched = sum(e["params"]["encodedDataLength"] for e in b.events if e.get("method") == "Network.loadingFinished")
        print(f"  bytes fetched before Play: {fetched} (budget {BUDGET})")
        assert 0 < fetched <= BUDGET, f"{fetched} bytes fetched before Play, over {BUDGET}"
        errors = b.send("Page.getInstallabilityErrors")["installabilityErrors"]
        assert errors == [], f"installability errors: {errors}"
        manifest = b.send("Page.getAppManifest")
        assert not manifest.get("errors"), manifest.get("errors")
        data = json.loads(manifest["data"])
        assert data["short_name"] == "ΚΟΡΒΑΝΗ" and data["orientation"] == "portrait" and data["display"] == "fullscreen"
    finally:
        b.cleanup()
        server.stop()


def second_visit_plays_offline(page, profile):
    site = copy_page(page, os.path.join(profile, "site"))
    server = Server(site)
    server.start()
    b = Browser(DEVTOOLS, profile=os.path.join(profile, "chromium")).start()
    try:
        b.navigate(ORIGIN)
        b.wait_for(PLAYABLE, 120, "Play can be pressed")
        wait_cached(b, site, "every file of the game kept by the service worker")
        server.stop()
        # A level of the two files the package carries, and one of a file fetched later.
        autoplay(b, ORIGIN + "?autoplay=1", "a level played with the network off")
        autoplay(b, ORIGIN + "?autoplay=1&from=350", "level 350 played with the network off")
    finally:
        b.cleanup()
        server.stop()


def an_update_replaces_the_cache_and_keeps_the_save(page, profile):
    site = copy_page(page, os.path.join(profile, "site"))
    server = Server(site)
    server.start()
    b = Browser(DEVTOOLS, profile=os.path.join(profile, "chromium")).start()
    try:
        autoplay(b, ORIGIN + "?autoplay=1", "a level played on the first build")
        wait_cached(b, site, "the first build kept")
        old = version_of(site)
        b.navigate(ORIGIN)
        b.wait_for(PLAYABLE, 120, "the first build's home screen")
        saved = save_bytes(b)
        new_build(site)
        new = version_of(site)
        assert new != old
        b.navigate(ORIGIN)
        b.wait_for(f"caches.keys().then(k => k.length === 1 && k[0] === 'quorvane-{new}')", 60,
                   "the new build's cache alone")
        b.wait_for(PLAYABLE, 120, "the new build's home screen")
        b.wait_for("fetch('service-worker.js').then(r => r.text()).then(t => t.includes('%s'))" % new, 30,
                   "the new build running")
        assert save_bytes(b) == saved, "the save changed across the update"
        server.stop()
        autoplay(b, ORIGIN + "?autoplay=1", "the next level, offline, on the new build")
    finally:
        b.cleanup()
        server.stop()


def ask_a_friend_downloads_where_files_cannot_be_shared(page, profile):
    server = Server(copy_page(page, os.path.join(profile, "site")))
    server.start()
    b = Browser(DEVTOOLS, profile=os.path.join(profile, "chromium")).start()
    downloads = os.path.join(profile, "downloads")
    try:
        # A browser that offers no sharing of files, whatever this one can do.
        b.send("Page.addScriptToEvaluateOnNewDocument",
               source="Navigator.prototype.canShare = function () { return false; };")
        b.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads, eventsEnabled=True)
        autoplay(b, ORIGIN + "?autoplay=1&from=11&verbose=1", "level 11 played, ask a friend pressed")
        names = [e["params"]["suggestedFilename"] for e in b.events if e.get("method") == "Browser.downloadWillBegin"]
        assert len(names) == 1 and names[0].startswith("quor_vane_") and names[0].endswith(".png"), names
        assert any("the picture was downloaded as " + names[0] in line for line in b.console), \
            "the player is told of the download"
    finally:
        b.cleanup()
        server.stop()


def the_policy_link_opens_a_new_target(page, profile):
    server = Server(copy_page(page, os.path.join(profile, "site")))
    server.start()
    # Autoplay's presses are the game's own, not the browser's gestures, which a player's tap is: the
    # browser's popup blocker is not what this looks at.
    b = Browser(DEVTOOLS, profile=os.path.join(profile, "chromium"), extra_args=["--disable-popup-blocking"]).start()
    try:
        b.send("Target.setDiscoverTargets", discover=True)
        with open(os.path.join(ROOT, "resources", "settings.json"), encoding="utf-8") as f:
            policy = json.load(f)["privacy_policy_url"]
        b.navigate(ORIGIN + "?autoplay=1")

        def policy_tab():
            for e in b.events:
                info = e.get("params", {}).get("targetInfo", {})
                if e.get("method") in ("Target.targetCreated", "Target.targetInfoChanged") and \
                        info.get("type") == "page" and info.get("url", "").startswith(policy):
                    return info
            return None
        deadline = time.time() + 120
        while policy_tab() is None and time.time() < deadline:
            b.pump(0.2)
        tab = policy_tab()
        assert tab is not None, f"no new target for {policy}"
        # The player comes back from the policy's tab: the game plays on.
        b.send("Target.closeTarget", targetId=tab["targetId"])
        b.send("Page.bringToFront")
        b.wait_for("Module.qvExit !== undefined", 120, "the level played on after the policy's tab")
        assert b.evaluate("Module.qvExit")["status"] == 0
    finally:
        b.cleanup()
        server.stop()


CASES = [installable_with_a_small_first_download, second_visit_plays_offline,
         an_update_replaces_the_cache_and_keeps_the_save, ask_a_friend_downloads_where_files_cannot_be_shared,
         the_policy_link_opens_a_new_target]


def main():
    page = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web"))
    if not os.path.isfile(os.path.join(page, "service-worker.js")):
        sys.exit(f"app_test: no built page in {page} (cmake --build --preset web)")
    only = os.environ.get("QV_APP_TEST_ONLY")
    passed = failed = 0
    started = time.time()
    for case in CASES:
        if only and only not in case.__name__:
            continue
        profile = tempfile.mkdtemp(prefix="qv-app-test-")
        start = time.time()
        try:
            case(page, profile)
            passed += 1
            print(f"ok   {case.__name__} ({time.time() - start:.1f} s)")
        except Exception:
            failed += 1
            print(f"FAIL {case.__name__} ({time.time() - start:.1f} s)")
            traceback.print_exc()
        finally:
            shutil.rmtree(profile, ignore_errors=True)
    print(f"app tests: {passed} passed, {failed} failed in {time.time() - started:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
