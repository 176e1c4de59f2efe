#!/usr/bin/env bash
# Start-up and idle figures under Xvfb, side by side: the game with its default renderer and
# with --opengl, a bare SDL program in each mode (built here), and the desktop Sudoku programs
# /usr/games/sgt-solo and gnome-sudoku when they are installed (a missing one is skipped).
#
# First frame and peak memory: medians over rounds that run every program once each, in an
# order that turns round by round, after one warm-up run of each. The first frame is read
# from the X server's events (frame_probe.c: the first damage to a mapped window that leaves
# a picture in it), not by polling the screen. Then each program is left alone on each of
# its screens (menu, a running game, a paused game, where it has them) and sampled: CPU,
# redraws (damage reports) and thread wake-ups a second.
# The program, the X server and the probe each run pinned to a core of their own.
# Then the game alone: peak memory after 100 and after CW_SESSION_MOVES note moves on a
# 12x12 board (headless, a frame drawn every 25 moves), and the frame times of the busiest
# screens from bench_busy_frames (the slowest frame of each).
#
#   bench/startup/startup.sh [BUILD_DIR]          (default build/release)
#   CW_STARTUP_ROUNDS=7     rounds of first-frame runs
#   CW_IDLE_SECONDS=30      seconds sampled on each screen (0: no idle samples)
#   CW_BENCH_CORES=P,X,Q    cores for the program, the X server and the probe
#                           (default the machine's last three)
#   CW_SESSION_MOVES=5000   moves of the long session (0: none)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
rounds=${CW_STARTUP_ROUNDS:-7}
idle=${CW_IDLE_SECONDS:-30}
moves=${CW_SESSION_MOVES:-5000}
game="$build/bin/cellwright"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 2; }
for tool in Xvfb taskset cc pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (./dev setup)" >&2; exit 2; }
done

cores=${CW_BENCH_CORES:-}
if [ -z "$cores" ]; then
  n=$(nproc)
  if [ "$n" -ge 3 ]; then
    cores="$((n - 1)),$((n - 2)),$((n - 3))"
  else
    cores="0,0,0"
  fi
fi
IFS=, read -r core_program core_x core_probe <<<"$cores"

tmp=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
cc -O2 -o "$tmp/frame_probe" bench/startup/frame_probe.c -lX11 -lXdamage -lXtst
# shellcheck disable=SC2046
cc -O2 -o "$tmp/bare_sdl" bench/startup/bare_sdl.c $(pkg-config --cflags --libs sdl2)

number=150
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
taskset -c "$core_x" Xvfb ":$number" -screen 0 800x1300x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$number"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.05; done
sleep 0.5

size=540x1170
mkdir -p "$tmp/cw-default" "$tmp/cw-gl" "$tmp/gnome/.local/share" "$tmp/gnome/.config"

# The game's own choice of renderer, from its log.
"$tmp/frame_probe" --settle 0.2 -- "$game" --verbose --size "$size" --lang en \
  --data-dir "$tmp/cw-default" >/dev/null 2>"$tmp/choice.log" || true
renderer=$(grep -o ', renderer [a-z0-9_]*' "$tmp/choice.log" | head -1 | cut -d' ' -f3 || true)
renderer=${renderer:-unknown}

# name|label|steps (NAME=ACTIONS separated by ;)|command...
cw_steps="menu=;game=key:Return,wait:1.5,key:Return;paused=key:p"
programs=(
  "cw|cellwright (default: $renderer)|$cw_steps|$game --size $size --lang en --data-dir $tmp/cw-default"
  "cwgl|cellwright --opengl|$cw_steps|$game --opengl --size $size --lang en --data-dir $tmp/cw-gl"
  "baresw|bare SDL (software)|menu=|$tmp/bare_sdl software 540 1170"
  "baregl|bare SDL (OpenGL)|menu=|$tmp/bare_sdl opengl 540 1170"
)
if [ -x /usr/games/sgt-solo ]; then
  # Its first screen is a running game, without a menu or a pause.
  programs+=("solo|sgt-solo|game=|/usr/games/sgt-solo")
else
  echo "sgt-solo: not installed, skipped (apt-get install sgt-puzzles)"
fi
sudoku=$(PATH="$PATH:/usr/games" command -v gnome-sudoku || true)
if [ -n "$sudoku" ]; then
  # Difficulty list first (Easy has the focus), the pause button at the header's right.
  programs+=("gnome|gnome-sudoku|menu=;game=key:Return;paused=click:549:27|$sudoku")
else
  echo "gnome-sudoku: not installed, skipped (apt-get install gnome-sudoku)"
fi

field() { cut -d'|' -f"$2" <<<"$1"; }

# run ENTRY [PROBE ARGS...]: one probe run of the program, its report on stdout.
run() {
  local entry=$1
  shift
  local cmd
  cmd=$(field "$entry" 4)
  # shellcheck disable=SC2086
  HOME="$tmp/gnome" XDG_DATA_HOME="$tmp/gnome/.local/share" XDG_CONFIG_HOME="$tmp/gnome/.config" \
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
    taskset -c "$core_probe" "$tmp/frame_probe" "$@" -- taskset -c "$core_program" $cmd \
    2>/dev/null || echo "failed"
}

median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else print v[int((NR + 1) / 2)]}'; }

echo "cores: program $core_program, X server $core_x, probe $core_probe; $rounds rounds"
for entry in "${programs[@]}"; do
  run "$entry" --settle 0.5 >/dev/null  # warm-up: file caches, first-start data
done
count=${#programs[@]}
for round in $(seq 0 $((rounds - 1))); do
  for k in $(seq 0 $((count - 1))); do
    entry=${programs[$(((k + round) % count))]}
    run "$entry" --settle 1 >>"$tmp/$(field "$entry" 1).runs"
  done
done

declare -A frame memory
printf '\n%-30s %12s %12s %12s\n' "first frame ($rounds rounds)" "first frame" "window map" "VmHWM"
for entry in "${programs[@]}"; do
  name=$(field "$entry" 1)
  runs="$tmp/$name.runs"
  frame[$name]=$(grep -o 'first_frame_ms=[0-9.]*' "$runs" | cut -d= -f2 | median)
  map=$(grep -o 'map_ms=[0-9.-]*' "$runs" | cut -d= -f2 | median)
  kib=$(grep -o 'vmhwm_kib=[0-9]*' "$runs" | cut -d= -f2 | median)
  memory[$name]=$(awk -v k="$kib" 'BEGIN {if (k == "-") print "-"; else printf "%.1f", k / 1024}')
  failed=$(grep -c failed "$runs" || true)
  note=""
  [ "$failed" -gt 0 ] && note="  ($failed failed)"
  printf '%-30s %9s ms %9s ms %8s MiB%s\n' "$(field "$entry" 2)" "${frame[$name]}" "$map" \
    "${memory[$name]}" "$note"
done

declare -A cpu
if [ "$idle" != 0 ]; then
  printf '\nleft alone %s s a screen: CPU %%, redraws a second, thread wake-ups a second\n' "$idle"
  printf '%-30s %-26s %-26s %-26s\n' "" "menu" "running game" "paused game"
  for entry in "${programs[@]}"; do
    name=$(field "$entry" 1)
    args=(--settle 1 --sample "$idle")
    IFS=';' read -r -a steps <<<"$(field "$entry" 3)"
    for s in "${steps[@]}"; do args+=(--step "$s"); done
    out=$(run "$entry" "${args[@]}")
    line=$(printf '%-30s' "$(field "$entry" 2)")
    for screen in menu game paused; do
      got=$(grep "idle screen=$screen " <<<"$out" || true)
      if [ -z "$got" ]; then
        cell="-"
      else
        c=$(grep -o 'cpu_percent=[0-9.-]*' <<<"$got" | cut -d= -f2)
        r=$(grep -o 'redraws_per_s=[0-9.]*' <<<"$got" | cut -d= -f2)
        w=$(grep -o 'wakes_per_s=[0-9.-]*' <<<"$got" | cut -d= -f2)
        cell="$c% ${r}/s ${w}/s"
        cpu[$name.$screen]=$c
      fi
      line+=$(printf ' %-26s' "$cell")
    done
    echo "$line"
  done
fi

ratio() {  # ratio A B: A / B to two places, or "-"
  awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || a == "" || b == "" || b + 0 == 0) print "-"; else printf "%.2f", a / b}'
}
printf '\nratios\n'
printf '  first frame  cellwright / bare SDL (software)    %s\n' "$(ratio "${frame[cw]}" "${frame[baresw]}")"
printf '  first frame  cellwright --opengl / bare SDL (GL) %s\n' "$(ratio "${frame[cwgl]}" "${frame[baregl]}")"
for peer in solo gnome; do
  [ -n "${frame[$peer]:-}" ] || continue
  label=sgt-solo
  [ "$peer" = gnome ] && label=gnome-sudoku
  printf '  first frame  cellwright / %-22s %s\n' "$label" "$(ratio "${frame[cw]}" "${frame[$peer]}")"
  printf '  VmHWM        cellwright / %-22s %s\n' "$label" "$(ratio "${memory[cw]}" "${memory[$peer]}")"
  if [ -n "${cpu[cw.game]:-}" ] && [ -n "${cpu[$peer.game]:-}" ]; then
    printf '  idle CPU of a running game: cellwright %s%%, %s %s%%\n' "${cpu[cw.game]}" "$label" \
      "${cpu[$peer.game]}"
  fi
done

# session MOVES: a script that opens a 12x12 game and toggles notes MOVES times, moving along
# the rows, drawing a frame every 25 moves.
session() {
  local count=$1 keys=(1 2 3 4 5 6 7 8 9 a b c) col=0 dir=right
  printf '%s\n' 'open menu' 'tap text "12×12"' 'wait 1' 'key enter' 'wait 1' 'key n'
  for ((i = 0; i < count; i++)); do
    echo "key ${keys[$((i % 12))]}"
    if ((i % 3 == 2)); then
      if ((col == 11)); then
        echo "key down"
        col=0
        if [ $dir = right ]; then dir=left; else dir=right; fi
      else
        echo "key $dir"
        col=$((col + 1))
      fi
    fi
    if ((i % 25 == 24)); then echo "screenshot $tmp/frame.png"; fi
  done
  printf '%s\n' "screenshot $tmp/frame.png" quit
}

if [ "$moves" != 0 ]; then
  declare -A peak
  for count in 100 "$moves"; do
    session "$count" >"$tmp/session.txt"
    rm -rf "$tmp/session-data"
    peak[$count]=$(SDL_AUDIODRIVER=dummy taskset -c "$core_program" /usr/bin/time -f '%M' \
      "$game" --headless --size "$size" --lang en --data-dir "$tmp/session-data" \
      --script "$tmp/session.txt" 2>&1 >/dev/null | tail -1)
  done
  printf '\n12x12 notes session: peak %s KiB after 100 moves, %s KiB after %s: growth %s MiB\n' \
    "${peak[100]}" "${peak[$moves]}" "$moves" \
    "$(awk -v a="${peak[100]}" -v b="${peak[$moves]}" 'BEGIN {printf "%.2f", (b - a) / 1024}')"
fi

busy="$build/bin/bench_busy_frames"
if [ -x "$busy" ]; then
  printf '\nbusiest screens (headless, software renderer): slowest and median frame\n'
  SDL_AUDIODRIVER=dummy taskset -c "$core_program" "$busy" --benchmark_min_time=1 \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_/ {
      name = $1; gsub(/"/, "", name); sub(/\/manual_time/, "", name)
      worst = ""; median = ""
      for (i = 1; i <= NF; i++) { if (h[i] == "worst_ms") worst = $i; if (h[i] == "median_ms") median = $i }
      printf "  %-36s worst %6.2f ms   median %6.2f ms\n", name, worst, median
      next }
      /^name,/ { for (i = 1; i <= NF; i++) { h[i] = $i; gsub(/"/, "", h[i]) } }'
else
  echo "no $busy: build it for the frame times"
fi
