#!/bin/sh
# Peak memory (maximum resident set size, from /usr/bin/time -v) of whole game runs, beside their goals.
#
#   bench/memory.sh [BUILD_DIR]        default build/release
#
# Headless: every level in one process, plain and drawing a number of levels ($QV_DRAW_LEVELS,
# default 30: drawing every frame of all of them takes far longer). In a window (when Xvfb is
# there): the game on display $QV_DISPLAY (default :25) with a window manager, beside a bare SDL
# window on the same OpenGL, both for $QV_WINDOW_SECONDS seconds (default 20).
set -eu

build=${1:-build/release}
game=$build/quorvane
draw_levels=${QV_DRAW_LEVELS:-30}
display=${QV_DISPLAY:-:25}
window_seconds=${QV_WINDOW_SECONDS:-20}
goal_mb=80

[ -x "$game" ] || { echo "memory.sh: no $game (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "memory.sh: needs /usr/bin/time (package time)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/qv_memory.XXXXXX")
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
wm=
xvfb=

# Runs a command under time -v; prints its peak in KiB (the command's output goes to $work/out; a
# run that fails shows its tail on stderr).
peak_kib() {
  /usr/bin/time -v -o "$work/time" "$@" >"$work/out" 2>&1 || tail -n 3 "$work/out" >&2
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time"
}

report() {  # name kib
  awk -v n="$1" -v k="$2" -v g="$goal_mb" 'BEGIN {
    mb = k * 1024 / 1e6
    printf "%-44s %7.1f MB (%6.1f MiB)   goal <= %d MB   %s\n", n, mb, k / 1024, g, (mb <= g ? "ok" : "OVER") }'
}

run_headless() {  # name args...
  name=$1
  shift
  kib=$(peak_kib "$game" --headless --data-dir "$work/data" --cache-dir "$work/cache" "$@")
  rm -rf "$work/data" "$work/cache"
  report "$name" "$kib"
}

run_headless "headless, levels 1-2924 in one process" --autoplay 2924 --from-level 1
run_headless "headless --draw, levels 1-$draw_levels" --draw --autoplay "$draw_levels" --from-level 1

if ! command -v Xvfb >/dev/null; then
  echo "window: skipped (no Xvfb)"
  exit 0
fi
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
for m in openbox xfwm4; do
  if command -v $m >/dev/null; then
    $m >/dev/null 2>&1 &
    wm=$!
    break
  fi
done
sleep 1

# The floor: a bare SDL window with the same accelerated renderer, presenting every frame.
cat >"$work/bare.c" <<'EOF'
#include <SDL.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  const Uint32 ms = (Uint32)(argc > 1 ? atof(argv[1]) * 1000 : 20000);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
  if (!r) return 1;
  const Uint32 end = SDL_GetTicks() + ms;
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 40, 90, 160, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  SDL_Quit();
  return 0;
}
EOF
if cc -O2 -o "$work/bare" "$work/bare.c" $(pkg-config --cflags --libs sdl2) 2>"$work/cc"; then
  bare=$(peak_kib "$work/bare" "$window_seconds")
  game_kib=$(peak_kib "$game" --autoplay 1000 --seconds "$window_seconds" --data-dir "$work/data" --cache-dir "$work/cache")
  awk -v b="$bare" -v g="$game_kib" 'BEGIN {
    printf "%-44s %7.1f MB (%6.1f MiB)\n", "window: bare SDL window (the floor)", b * 1024 / 1e6, b / 1024
    printf "%-44s %7.1f MB (%6.1f MiB)   %.1f MB over the floor\n", "window: the game, autoplay", g * 1024 / 1e6, g / 1024, (g - b) * 1024 / 1e6 }'
else
  echo "window: skipped (the bare SDL window does not build: $(head -n 1 "$work/cc"))"
fi
