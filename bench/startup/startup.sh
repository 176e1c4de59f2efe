#!/usr/bin/env bash
# Start-up figures under Xvfb: time to the first painted frame, peak resident memory (VmHWM)
# and the CPU share while idle on the first screen, medians of 7 runs after a warm-up.
# Also measures the desktop Sudoku programs /usr/games/sgt-solo and gnome-sudoku the same way
# when they are installed, for comparison.
#   bench/startup/startup.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
runs=${CW_STARTUP_RUNS:-7}
game="$build/bin/cellwright"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed" >&2; exit 2; }

tmp=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
cc -O2 -o "$tmp/paint_probe" bench/startup/paint_probe.c -lX11

number=150
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 800x1300x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$number"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
sleep 0.5

median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else print v[int((NR + 1) / 2)]}'; }

# measure NAME PROGRAM [ARGS...]
measure() {
  local name=$1
  shift
  local out="$tmp/runs.txt"
  : >"$out"
  "$tmp/paint_probe" 0.5 0 -- "$@" >/dev/null 2>&1 || true  # warm-up: caches, first-start data
  for _ in $(seq "$runs"); do
    "$tmp/paint_probe" 1 2 -- "$@" >>"$out" 2>/dev/null || echo "failed" >>"$out"
  done
  local paint mem cpu failed
  paint=$(grep -o 'first_paint_ms=[0-9.]*' "$out" | cut -d= -f2 | median)
  mem=$(grep -o 'vmhwm_kib=[0-9]*' "$out" | cut -d= -f2 | median)
  cpu=$(grep -o 'idle_cpu_percent=[0-9.-]*' "$out" | cut -d= -f2 | median)
  failed=$(grep -c failed "$out" || true)
  local mib="-"
  [ "$mem" != "-" ] && mib=$(awk -v k="$mem" 'BEGIN {printf "%.1f", k / 1024}')
  printf '%-26s first paint %7s ms   VmHWM %6s MiB   idle CPU %5s %%   (%d runs, %d failed)\n' \
    "$name" "$paint" "$mib" "$cpu" "$runs" "$failed"
}

mkdir -p "$tmp/data-soft" "$tmp/data-gl"
measure "cellwright (software)" "$game" --software --size 540x1170 --lang en --data-dir "$tmp/data-soft"
measure "cellwright (OpenGL)" "$game" --size 540x1170 --lang en --data-dir "$tmp/data-gl"
if [ -x /usr/games/sgt-solo ]; then
  measure "sgt-solo" /usr/games/sgt-solo
fi
sudoku=$(PATH="$PATH:/usr/games" command -v gnome-sudoku || true)
if [ -n "$sudoku" ]; then
  HOME="$tmp" measure "gnome-sudoku" "$sudoku"
fi
