#!/usr/bin/env python3
"""Lays out the page's resources: what its package carries, and what is left beside the page to be
fetched when first needed.

    python3 tools/web/stage.py RESOURCES PACKED BESIDE

PACKED (packed into the page's data file, read before Play) gets the resources folder as it is,
except the level files past the first two (a new player's start) and with the WAV sounds as Ogg
Vorbis (sox, repeatable); BESIDE gets those level files, unchanged. Files are rewritten only when
their bytes change, so an unchanged tree links nothing anew.
"""

import os
import shutil
import subprocess
import sys
import tempfile

PACKED_LEVEL_FILES = 2


def level_number(rel):
    parts = rel.split("/")
    if len(parts) == 2 and parts[0] == "Data" and parts[1].isdigit():
        return int(parts[1])
    return None


def put(data, target, written):
    written.add(os.path.normpath(target))
    if os.path.isfile(target):
        with open(target, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)


def ogg(source):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "sound.ogg")
        subprocess.run(["sox", "-R", source, "-C", "3", out], check=True)
        with open(out, "rb") as f:
            return f.read()


def prune(folder, written):
    for here, dirs, files in os.walk(folder, topdown=False):
        for name in files:
            path = os.path.normpath(os.path.join(here, name))
            if path not in written:
                os.remove(path)
        for name in dirs:
            path = os.path.join(here, name)
            if not os.listdir(path):
                os.rmdir(path)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    resources, packed, beside = sys.argv[1:]
    if shutil.which("sox") is None:
        sys.exit("stage.py: sox is needed to make the page's sounds (Debian package sox)")
    written = set()
    for here, dirs, files in os.walk(resources):
        dirs.sort()
        for name in sorted(files):
            source = os.path.join(here, name)
            rel = os.path.relpath(source, resources).replace(os.sep, "/")
            number = level_number(rel)
            if number is not None and number > PACKED_LEVEL_FILES:
                target = os.path.join(beside, rel)
            elif rel.startswith("Audio/") and rel.endswith(".wav"):
                put(ogg(source), os.path.join(packed, rel[:-4] + ".ogg"), written)
                continue
            else:
                target = os.path.join(packed, rel)
            with open(source, "rb") as f:
                put(f.read(), target, written)
    prune(packed, written)
    prune(beside, written)


if __name__ == "__main__":
    main()
