#!/bin/bash
# Figures of the game in a real window (Xvfb, software OpenGL, openbox), each beside its floor or goal:
#   1. frames over 33 ms after the first second of an autoplay run of 5 levels from a fresh save that
#      answers the consent banner, collects the bonus, tours the settings and opens the store (levels
#      21 to 25: the store comes on the 25th), and the pictures rasterised on the main loop;
#   2. the first frame shown, from exec, beside a bare SDL program opening the same window and renderer;
#   3. the CPU an idle home screen and an idle level take, visible, without the focus and minimised,
#      beside a bare SDL window presenting a frame each refresh;
#   4. drawing the level screen beside its floor, one full-screen textured quad (bench_level_screen).
# The machine's load is printed first: CPU figures on a busy machine are noisy, so each is measured
# beside its floor in the same run, and repeated.
# Usage: bench/window_figures.sh [BUILD_DIR] [DISPLAY_NUMBER] [LEVELS]
set -u
build=${1:-build/release}
display=${2:-:26}
levels=${3:-5}
game="$build/quorvane"
bare="$build/bench/bench_bare_window"
[ -x "$game" ] || { echo "no $game: build it first" >&2; exit 2; }
[ -x "$bare" ] || { echo "no $bare: build the benchmarks first" >&2; exit 2; }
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
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
# Ask a friend would open a mail composer or a picture viewer, which takes the focus (and the game
# holds still without it): here they open nothing.
mkdir -p "$work/bin"
for tool in xdg-open xdg-email; do printf '#!/bin/sh\nexit 0\n' >"$work/bin/$tool" && chmod +x "$work/bin/$tool"; done
export PATH="$work/bin:$PATH"
ticks=$(getconf CLK_TCK)
echo "load: $(uptime | sed 's/.*load average: //') on $(nproc) cores"

# The CPU share of one core a process takes over SECONDS, as a percentage.
cpu_share() {
  local pid=$1 seconds=$2 a b
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  awk -v a="$a" -v b="$b" -v s="$seconds" -v t="$ticks" 'BEGIN { printf "%.1f", 100 * (b - a) / (s * t) }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# 1. An autoplay run: frames over 33 ms after the first second.
mkdir -p "$work/play"
"$game" --data-dir "$work/play" --cache-dir "$work/play/cache" --autoplay "$levels" --from-level 21 \
  --frame-times "$work/play.txt" --verbose --log "$work/play.log" >/dev/null 2>&1
status=$?
awk -v levels="$levels" -v status="$status" '
  /^#/ { next }
  { t += $1; n++; pics += $2; if (t > 1000 && $1 > 33) { over++; if ($2 > 0) rasterising++; if ($1 > worst) worst = $1 } }
  END {
    printf "autoplay %d levels (exit %d): %d frames, %d over 33 ms after the first second (goal 0; %d of them rasterising), worst %.1f ms; %d pictures rasterised\n",
           levels, status, n, over, rasterising, worst, pics
  }' "$work/play.txt"
seen() { grep -q -- "$2" "$work/play.log" && printf ' %s' "$1" || printf ' %s(NOT)' "$1"; }
echo "  on the way:$(seen banner 'User response received')$(seen bonus 'Schedule LocalNotification For Bonus')$(seen settings 'opening the settings')$(seen store 'free coins from the store')"

# 2. The first frame, from exec: the game (fresh save) and the bare program in turn, five times each.
for i in 1 2 3 4 5; do
  start=$(date +%s.%N)
  "$bare" first | awk -v s="$start" '/first frame shown at/ { printf "%.1f\n", ($5 - s) * 1000 }' >>"$work/first_bare"
  rm -rf "$work/first"
  mkdir -p "$work/first"
  start=$(date +%s.%N)
  "$game" --data-dir "$work/first" --cache-dir "$work/first/cache" --seconds 1 --frame-times "$work/first.txt" >/dev/null 2>&1
  awk -v s="$start" '/first frame shown at/ { printf "%.1f\n", ($6 - s) * 1000 }' "$work/first.txt" >>"$work/first_game"
done
b=$(median <"$work/first_bare")
g=$(median <"$work/first_game")
awk -v b="$b" -v g="$g" 'BEGIN { printf "first frame from exec: game %.1f ms, bare SDL %.1f ms (medians of 5): %.2fx the floor (goal 1.3)\n", g, b, g / b }'

# 3. Idle: the bare window presenting every refresh, then the game on its home screen (the consent
# banner answered) and on a level (a save three levels on, the play button pressed), each visible,
# then without the focus (the bare window over it), then minimised.
"$bare" run 12 >/dev/null 2>&1 &
bare_pid=$!
pids+=($bare_pid)
sleep 3
echo "bare SDL window, a frame each refresh: $(cpu_share $bare_pid 8) % of one core (the floor)"
wait $bare_pid 2>/dev/null

mkdir -p "$work/level"
"$game" --headless --data-dir "$work/level" --cache-dir "$work/level/cache" --autoplay 3 >/dev/null 2>&1
idle() {  # name data-dir x y (the press that brings the screen up; 0 0: none)
  local name=$1 dir=$2 x=$3 y=$4 pid win other
  "$game" --data-dir "$dir" --cache-dir "$dir/cache" --seconds 60 >/dev/null 2>&1 &
  pid=$!
  pids+=($pid)
  win=$(xdotool search --sync --limit 1 --pid $pid 2>/dev/null)
  sleep 4
  [ "$x" != 0 ] && xdotool mousemove --window "$win" "$x" "$y" click 1 && sleep 4
  echo "$name, visible: $(cpu_share $pid 8) % of one core (goal 25)"
  "$bare" run 30 30 >/dev/null 2>&1 &
  other=$!
  pids+=($other)
  sleep 2
  echo "$name, without the focus: $(cpu_share $pid 8) % of one core (goal 3)"
  kill $other 2>/dev/null
  sleep 1
  xdotool windowminimize "$win"
  sleep 2
  echo "$name, minimised: $(cpu_share $pid 8) % of one core (goal about 0)"
  kill $pid 2>/dev/null
}
mkdir -p "$work/home"
idle "home screen" "$work/home" 395 870  # "yes" on the consent banner
idle "level 4" "$work/level" 270 590     # the play button

# 4. Drawing the level screen beside its floor, both renderers.
if [ -x "$build/bench/bench_level_screen" ]; then
  # The figures through a file of their own: nothing else the run prints can get in their way.
  "$build/bench/bench_level_screen" --benchmark_filter=DrawOverFloor --benchmark_out="$work/draw.json" \
    --benchmark_out_format=json >/dev/null 2>&1
  python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "draw_over_floor" in b:
        print("%s: drawing %.2f ms, floor %.2f ms: %.1fx the floor (goal 3)" % (
            b["name"].split("/")[0], b["draw_ms"], b["floor_ms"], b["draw_over_floor"]))' "$work/draw.json"
fi
