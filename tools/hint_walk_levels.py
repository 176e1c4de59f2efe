#!/usr/bin/env python3
"""Walks every shipped level by hints with `cellwright-tools hint-walk --steps`: once from the
start and once from a board with one to three wrong numbers (and some right ones), and checks
every step against the level's answer: each placement is the answer's, no elimination takes
the answer away, no cell needs `reveal`, and every walk ends on the answer.

  tools/hint_walk_levels.py [--tools PATH] [--levels DIR] [--seed N]
  tools/hint_walk_levels.py --collection FILE   (9x9 lines "COLLECTION NAME PUZZLE")

Prints one line of figures per board size (or per collection, with the forcing chains' share
of the steps, the most in one puzzle and the share of every technique) and exits 1 when any
step was untrue or any walk needed a reveal or did not end solved.
"""
import argparse
import collections
import json
import os
import random
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CHARS = "0123456789ABC"
SIDES = [4, 6, 9, 12]
FORCING = ("forcing-chain", "forcing-net")


def read_list(folder, n, difficulty):
    levels = []
    k = 0
    while True:
        path = os.path.join(folder, "sudoku_%dx%d_%d_%d.kqdat" % (n, n, difficulty, k))
        if not os.path.exists(path):
            return levels
        with open(path, "rb") as f:
            data = f.read()
        for record in data.split(b"-"):
            if record:
                fields = bytes((~b) & 255 for b in record).decode().split("#")
                levels.append((fields[1], fields[2]))
        k += 1


def positions(levels, n, rng):
    """(line, answer) pairs: every level from the start, then with wrong numbers."""
    out = []
    for puzzle, answer in levels:
        out.append((puzzle, answer))
        board = list(puzzle)
        open_cells = [i for i, c in enumerate(puzzle) if c == "0"]
        rng.shuffle(open_cells)
        wrong = rng.randint(1, 3)
        for i in open_cells[:wrong]:
            board[i] = rng.choice([CHARS[v] for v in range(1, n + 1) if CHARS[v] != answer[i]])
        for i in open_cells[wrong:wrong + rng.randint(0, len(open_cells) // 3)]:
            board[i] = answer[i]
        out.append((puzzle + " " + "".join(board), answer))
    return out


def walk_collection(tools, path):
    groups = collections.OrderedDict()
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                group, name, puzzle = line.split()
                groups.setdefault(group, []).append((name, puzzle.replace(".", "0")))
    failures = 0
    total = collections.Counter()
    for group, puzzles in groups.items():
        start = time.time()
        run = subprocess.run([tools, "hint-walk", "2", "--steps"],
                             input="".join(p + "\n" for _, p in puzzles),
                             capture_output=True, text=True, check=True)
        seconds = time.time() - start
        counts = collections.Counter()
        untrue = unsolved = reveals = errors = steps = 0
        forcing = []
        index = 0
        answer = None
        for text in run.stdout.splitlines():
            obj = json.loads(text)
            if "error" in obj:
                errors += 1
                print("  %s: %s" % (puzzles[index][0], obj["error"]))
                index += 1
            elif "technique" in obj:
                pass
            else:
                unsolved += not obj["solved"]
                steps += obj["steps"]
                counts.update(obj["counts"])
                reveals += obj["counts"].get("reveal", 0)
                forcing.append((sum(obj["counts"].get(t, 0) for t in FORCING), puzzles[index][0]))
                index += 1
        failures += unsolved + reveals + errors
        total.update(counts)
        fc = sum(counts.get(t, 0) for t in FORCING)
        most = max(forcing) if forcing else (0, "-")
        print("%s: %d puzzles, %d steps in %.1f s: %d unsolved, %d reveals, %d errors; forcing "
              "chains and nets %d (%.1f%%), at most %d in one (%s)" % (
                  group, len(puzzles), steps, seconds, unsolved, reveals, errors, fc,
                  100.0 * fc / max(steps, 1), most[0], most[1]))
        print("  " + ", ".join("%s %d" % kv for kv in sorted(counts.items(), key=lambda kv: -kv[1])))
    steps = sum(total.values())
    print("all: %d steps; " % steps + ", ".join(
        "%s %.1f%%" % (k, 100.0 * v / steps) for k, v in sorted(total.items(), key=lambda kv: -kv[1])))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().split("\n")[0])
    parser.add_argument("--tools", default=os.path.join(HERE, "..", "build", "release", "bin",
                                                        "cellwright-tools"))
    parser.add_argument("--levels", default=os.path.join(HERE, "..", "assets", "levels"))
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--collection")
    args = parser.parse_args()
    if args.collection:
        return walk_collection(args.tools, args.collection)
    rng = random.Random(args.seed)
    failures = 0
    for mode, n in enumerate(SIDES):
        work = []
        for difficulty in range(4):
            work += positions(read_list(args.levels, n, difficulty), n, rng)
        if not work:
            continue
        start = time.time()
        run = subprocess.run([args.tools, "hint-walk", str(mode), "--steps"],
                             input="".join(line + "\n" for line, _ in work),
                             capture_output=True, text=True, check=True)
        seconds = time.time() - start
        counts = collections.Counter()
        untrue = unsolved = reveals = errors = steps = 0
        index = 0
        for text in run.stdout.splitlines():
            obj = json.loads(text)
            answer = work[index][1]
            if "error" in obj:
                errors += 1
                index += 1
            elif "technique" in obj:
                untrue += sum(CHARS[v] != answer[c] for c, v in obj["place"])
                untrue += sum(CHARS[v] == answer[c] for c, v in obj["eliminate"])
                reveals += obj["technique"] == "reveal"
            else:
                unsolved += not obj["solved"] or obj["board"] != answer
                steps += obj["steps"]
                counts.update(obj["counts"])
                index += 1
        failures += untrue + unsolved + reveals + errors + (index != len(work))
        print("%dx%d: %d positions (%d levels), %d steps in %.1f s: %d untrue, %d unsolved, "
              "%d reveals, %d errors" % (n, n, len(work), len(work) // 2, steps, seconds, untrue,
                                         unsolved, reveals, errors))
        print("  " + ", ".join("%s %d" % kv for kv in sorted(counts.items(), key=lambda kv: -kv[1])))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
