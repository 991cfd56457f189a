#!/bin/bash
# Figures of the game in a real window (Xvfb, software OpenGL, openbox), from a fresh save:
#   frames over 33 ms after the first second of an autoplay run (and the pictures rasterised),
#   the CPU an idle home screen takes, visible and minimised.
# Usage: bench/window_figures.sh [BUILD_DIR] [DISPLAY_NUMBER] [LEVELS]
set -u
build=${1:-build/release}
display=${2:-:26}
levels=${3:-5}
game="$build/quorvane"
[ -x "$game" ] || { echo "no $game: build it first" >&2; exit 2; }
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (apt-get install xvfb openbox xdotool)" >&2; exit 2; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display ALSOFT_DRIVERS=null
ticks=$(getconf CLK_TCK)

# The CPU share of one core a process takes over SECONDS, as a percentage.
cpu_share() {
  local pid=$1 seconds=$2 a b
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  awk -v a="$a" -v b="$b" -v s="$seconds" -v t="$ticks" 'BEGIN { printf "%.1f", 100 * (b - a) / (s * t) }'
}

# 1. An autoplay run: frames over 33 ms after the first second.
mkdir -p "$work/play"
"$game" --data-dir "$work/play" --autoplay "$levels" --frame-times "$work/play.txt" >"$work/play.log" 2>&1
status=$?
awk -v levels="$levels" -v status="$status" '
  /^#/ { next }
  { t += $1; n++; pics += $2; if (t > 1000 && $1 > 33) { over++; if ($2 > 0) rasterising++; if ($1 > worst) worst = $1 } }
  END {
    printf "autoplay %d levels (exit %d): %d frames, %d over 33 ms after the first second (goal 0; %d of them rasterising), worst %.1f ms; %d pictures rasterised\n",
           levels, status, n, over, rasterising, worst, pics
  }' "$work/play.txt"

# 2. The home screen left alone: visible, then minimised.
mkdir -p "$work/idle"
"$game" --data-dir "$work/idle" --seconds 40 >/dev/null 2>&1 &
game_pid=$!
pids+=($game_pid)
sleep 6
echo "home screen, visible: $(cpu_share $game_pid 8) % of one core (goal 25)"
if win=$(xdotool search --sync --limit 1 --pid $game_pid 2>/dev/null); then
  xdotool windowminimize "$win"
  sleep 2
  echo "home screen, minimised: $(cpu_share $game_pid 8) % of one core (goal about 0)"
fi
kill $game_pid 2>/dev/null
