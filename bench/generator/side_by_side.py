#!/usr/bin/env python3
"""12x12 puzzle generation side by side with /usr/games/sgt-solo's 3x4 puzzles.

Rounds alternate the two programs on one pinned core: each round times CW_GEN_PUZZLES
fitting puzzles of every 12x12 list band with bench_generator (a new seed stream per round),
then as many 3x4 puzzles of each of Solo's difficulty letters (one timestamp per printed
puzzle). Prints mean, median and worst milliseconds per puzzle.

    bench/generator/side_by_side.py [BUILD_DIR]   (default build/release)
    CW_GEN_ROUNDS (5), CW_GEN_PUZZLES (10), CW_GEN_CORE (the last core)
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
BENCH = os.path.join(BUILD, "bin", "bench_generator")
SOLO = "/usr/games/sgt-solo"
ROUNDS = int(os.environ.get("CW_GEN_ROUNDS", "5"))
PUZZLES = int(os.environ.get("CW_GEN_PUZZLES", "10"))
CORE = os.environ.get("CW_GEN_CORE", str(os.cpu_count() - 1))
BANDS = ["singles", "locked candidates", "subsets", "fish and wings", "chains"]
LETTERS = {"t": "trivial", "b": "basic", "i": "intermediate", "a": "advanced",
           "e": "extreme", "u": "unreasonable"}


def pinned(command):
    return (["taskset", "-c", CORE] if shutil.which("taskset") else []) + command


def ours(seed):
    env = dict(os.environ, CW_BENCH_PUZZLES=str(PUZZLES), CW_BENCH_SEED=str(seed))
    out = subprocess.run(pinned([BENCH, "--benchmark_filter=FittingPuzzle/3/",
                                 "--benchmark_format=json"]),
                         env=env, check=True, capture_output=True, text=True).stdout
    rows = {}
    for b in json.loads(out)["benchmarks"]:
        band = int(b["name"].split("/")[3])
        rows[band] = (b["mean_ms"], b["median_ms"], b["worst_ms"])
    return rows


def solo(letter):
    proc = subprocess.Popen(pinned(["stdbuf", "-oL", SOLO, "--generate", str(PUZZLES),
                                    "3x4d" + letter]),
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    times = []
    last = time.monotonic()
    for _ in proc.stdout:
        now = time.monotonic()
        times.append((now - last) * 1000)
        last = now
    proc.wait()
    return times


def main():
    if not os.access(BENCH, os.X_OK):
        sys.exit(f"no {BENCH}: build first")
    have_solo = os.access(SOLO, os.X_OK) and shutil.which("stdbuf")
    mine = {band: [] for band in range(len(BANDS))}
    theirs = {letter: [] for letter in LETTERS}
    for r in range(ROUNDS):
        for band, figures in ours(r + 1).items():
            mine[band].append(figures)
        if have_solo:
            for letter in LETTERS:
                theirs[letter] += solo(letter)
        print(f"round {r + 1} of {ROUNDS} done", file=sys.stderr)
    print(f"{ROUNDS} rounds of {PUZZLES} puzzles, core {CORE}; ms per puzzle")
    print(f"{'':44} {'mean':>9} {'median':>9} {'worst':>9}")
    for band, rounds in mine.items():
        mean = statistics.mean(f[0] for f in rounds)
        median = statistics.median(f[1] for f in rounds)
        worst = max(f[2] for f in rounds)
        print(f"{'cellwright 12x12 ' + BANDS[band]:44} {mean:9.1f} {median:9.1f} {worst:9.1f}")
    for letter, times in theirs.items():
        if times:
            print(f"{'sgt-solo 3x4d' + letter + ' (' + LETTERS[letter] + ')':44} "
                  f"{statistics.mean(times):9.1f} {statistics.median(times):9.1f} "
                  f"{max(times):9.1f}")
    print("(our median: the median of the rounds' medians; Solo's first puzzle of a round "
          "includes its start)")


if __name__ == "__main__":
    main()
