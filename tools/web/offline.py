#!/usr/bin/env python3
"""Writes the page's service worker into a built page's folder: web/service-worker.js under a header
naming this build's files with their SHA-256 and the version, a hash of them all, so that a new build
is a new service worker and a new cache.

    python3 tools/web/offline.py PAGE_DIR [--later GLOB ...]

Files matching a --later pattern (relative to PAGE_DIR, e.g. 'resources/Data/*') are not needed
before Play: the worker keeps the others first, once Play can be pressed, and these after them.
"""

import argparse
import fnmatch
import hashlib
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEMPLATE = os.path.join(ROOT, "web", "service-worker.js")
WORKER = "service-worker.js"


def page_files(page):
    out = []
    for folder, dirs, files in os.walk(page):
        dirs.sort()
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(folder, name), page).replace(os.sep, "/")
            if rel != WORKER:
                out.append(rel)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("page")
    ap.add_argument("--later", action="append", default=[])
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        sys.exit("offline.py: no index.html in " + args.page)
    files = {}
    whole = hashlib.sha256()
    for rel in page_files(args.page):
        with open(os.path.join(args.page, rel), "rb") as f:
            sha = hashlib.sha256(f.read()).hexdigest()
        later = any(fnmatch.fnmatchcase(rel, pattern) for pattern in args.later)
        files[rel] = {"sha256": sha, "early": not later}
        whole.update(("%s %s\n" % (rel, sha)).encode())
    version = whole.hexdigest()[:16]
    with open(TEMPLATE, encoding="utf-8") as f:
        body = f.read()
    header = "const VERSION = %s;\nconst FILES = %s;\n" % (json.dumps(version),
                                                       json.dumps(files, indent=1, sort_keys=True))
    # Below the strict-mode line, which has to come first.
    strict = "'use strict';\n"
    if strict not in body:
        sys.exit("offline.py: no strict-mode line in " + TEMPLATE)
    with open(os.path.join(args.page, WORKER), "w", encoding="utf-8") as f:
        f.write(body.replace(strict, strict + header, 1))
    early = sum(1 for v in files.values() if v["early"])
    print("offline.py: version %s, %d files needed before Play, %d later" % (version, early, len(files) - early))


if __name__ == "__main__":
    main()
