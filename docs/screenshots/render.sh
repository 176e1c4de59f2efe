#!/bin/sh
# Renders the README's pictures of the main screens into this folder with the game's
# automation driver (headless, English, a fresh player). Run it again whenever a screen
# changes:   docs/screenshots/render.sh [path/to/cellwright [OUT_DIR]]
# (OUT_DIR, default this folder: where the pictures go; the suite renders into a scratch
# folder and fails when they differ from the committed ones.)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=${1:-$root/build/release/bin/cellwright}
out=${2:-$here}
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ ! -x "$bin" ]; then
    echo "no game binary at $bin (build it with ./dev, or name it)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Points are design units: 1125 wide, 2437.5 high at 540 x 1170, origin bottom left.
cat > "$work/script.txt" <<SCRIPT
expect scene MenuScene
wait 0.2
screenshot $out/menu.png

# Help: the rules page, then a swipe to the first tool page.
tap 687.8 131.6
waitfor scene HelpScene
wait 0.3
screenshot $out/help_rules.png
press 900 1300
move 600 1300
move 200 1300
release 200 1300
wait 0.6
screenshot $out/help_tools.png
key back
waitfor scene MenuScene

# A 9x9 level list, then its first level.
tap text "9×9"
waitfor scene LevelScene
wait 0.2
screenshot $out/levels.png
tap text "1"
waitfor scene GameScene
wait 0.5

# Notes in an empty cell, with the highlights of its area and numbers.
tap 202 1729
wait 0.3
tap 562 800
wait 0.3
tap 62 598
wait 0.3
tap 437 598
wait 0.3
tap 812 598
wait 0.6
screenshot $out/game.png
tap 562 800
wait 0.3

# A hint on display.
key h
wait 1.5
screenshot $out/hint.png
key space
wait 0.3

# Mistakes until the game is lost: the game-over panel.
tap 312 1729
key 1
key 2
key 3
key 4
key 5
key 6
key 7
key 8
key 9
wait 2.5
screenshot $out/game_over.png
SCRIPT

"$bin" --headless --size 540x1170 --lang en --data-dir "$work/data" --assets "$root/assets" \
    --script "$work/script.txt"
echo "pictures written to $out"
