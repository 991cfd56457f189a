#!/usr/bin/env bash
# Makes the store screenshots with the game's own --screenshot: make_screenshots.sh EXE OUTDIR.
# A first run answers the consent question, collects the daily bonus and clears level 25, so the
# pictures show the home screen and a level without a popup over them.
set -euo pipefail
exe=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
run() {
  HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    "$exe" --headless --size 540x960 --data-dir "$work/save" --cache-dir "$work/cache" "$@" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; exit 1; }
}
run --autoplay 1 --from-level 25
run --frames 240 --screenshot "3.5:$out/home.png"
run --autoplay 1 --screenshot "4:$out/level.png"
