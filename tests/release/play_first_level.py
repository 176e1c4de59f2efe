#!/usr/bin/env python3
"""Plays the first 4x4 level to the win with an installed game, run from the root folder
with no CELLWRIGHT_* variables: the first run dumps the board, the installed cellwright-tools
solves it, the second run taps every answer in.

    play_first_level.py GAME TOOLS
"""
import json
import os
import subprocess
import sys
import tempfile

TO_GAME = """waitfor scene MenuScene
tap text "4×4"
waitfor scene LevelScene
tap text "1"
waitfor scene GameScene
"""


def run_game(game, work, script):
    path = os.path.join(work, "script.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    env = {k: v for k, v in os.environ.items() if not k.startswith("CELLWRIGHT_")}
    args = [game, "--headless", "--lang", "en", "--data-dir", os.path.join(work, "data"),
            "--script", path]
    done = subprocess.run(args, cwd="/", env=env, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"{game} exited with {done.returncode}:\n{done.stdout}{done.stderr}")


def centre(node):
    x, y, w, h = node["rect"]
    return f"tap {x + w / 2:.1f} {y + h / 2:.1f}\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, tools = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        dump = os.path.join(work, "game.json")
        run_game(game, work, TO_GAME + f"dump {dump}\n")
        with open(dump, encoding="utf-8") as f:
            nodes = json.load(f)["nodes"]

        cells = [n for n in nodes if n["class"] == "GridNode"]
        if len(cells) != 16:
            sys.exit(f"expected 16 cells, the dump has {len(cells)}")
        # A given number is a label right under its cell; the note labels sit deeper.
        givens = {n["parent"]: n["text"] for n in nodes
                  if n["class"] == "Label" and n.get("text") and n["visible"]
                  and nodes[n["parent"]]["class"] == "GridNode"}
        puzzle = "".join(givens.get(c["id"], "0") for c in cells)
        # The number row: labels of the menu items of a menu.
        buttons = {}
        for n in nodes:
            if n["class"] == "Label" and n.get("text"):
                item = nodes[n["parent"]]
                if item["class"] == "MenuItemSprite" and nodes[item["parent"]]["class"] == "Menu":
                    buttons[n["text"]] = item

        solved = subprocess.run([tools, "solve", "0"], input=puzzle + "\n", cwd="/",
                                capture_output=True, text=True, timeout=60)
        fields = solved.stdout.split()
        if solved.returncode != 0 or len(fields) != 2 or fields[0] != "1":
            sys.exit(f"{tools} solve 0 on {puzzle}: {solved.stdout}{solved.stderr}")
        answer = fields[1]

        script = TO_GAME + "wait 2\n"
        for cell, given, number in zip(cells, puzzle, answer):
            if given == "0":
                script += centre(cell) + centre(buttons[number])
        script += 'expect notext "Puzzle solved!"\nwait 1.2\nexpect text "Puzzle solved!"\n'
        run_game(game, work, script)
    print(f"played the first 4x4 level ({puzzle}) to the win with {game}")


if __name__ == "__main__":
    main()
