#!/usr/bin/env bash
# Regenerates every level of the game: the raw puzzle lists (orig_data/), the verified
# lists (level_data/) and the shipped level files (assets/levels/), then checks them all
# (one solution, the hints solve each level, no two levels of a size alike up to moves of
# rows, lines, bands, stacks and renaming) and writes grade-report.md.
#   assets-src/levels/regenerate.sh            uses build/release/bin/cellwright-tools
#   CELLWRIGHT_TOOLS=path/to/cellwright-tools SEED=20261222 THREADS=2 \
#     assets-src/levels/regenerate.sh          (the files do not depend on THREADS)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
TOOLS=${CELLWRIGHT_TOOLS:-}
if [ -z "$TOOLS" ]; then
  cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$ROOT/build/release" --target cellwright-tools
  TOOLS="$ROOT/build/release/bin/cellwright-tools"
fi
SEED=${SEED:-20261222}
THREADS=${THREADS:-$(nproc)}
RAW_LINES_PER_FILE=500

rm -rf "$HERE/orig_data" "$HERE/level_data" "$HERE/result"
start=$(date +%s)
"$TOOLS" generate --root "$HERE" --seed "$SEED" --threads "$THREADS"

# Stage one per list (mode, difficulty, levels), each verified list copied to level_data/.
mkdir -p "$HERE/level_data"
for list in "0 0 40" "1 0 400" "1 1 400" "1 2 320" "1 3 160" \
            "2 0 2000" "2 1 2000" "2 2 2000" "2 3 2000" "3 0 2000"; do
  set -- $list
  files=$(( ($3 + RAW_LINES_PER_FILE - 1) / RAW_LINES_PER_FILE ))
  "$TOOLS" build-levels --root "$HERE" stage1 "$1" "$2" "$files" 0
  cp "$HERE"/result/sudoku_*.txt "$HERE/level_data/"
done

# Stage two: numbered, scrambled level files of 200 levels.
"$TOOLS" build-levels --root "$HERE" stage2
mkdir -p "$ROOT/assets/levels"
rm -f "$ROOT"/assets/levels/sudoku_*.kqdat
cp "$HERE"/result/*.kqdat "$ROOT/assets/levels/"
rm -rf "$HERE/result"
echo "levels built in $(( $(date +%s) - start )) s"

"$TOOLS" verify-levels --levels "$ROOT/assets/levels"
"$TOOLS" grade-report --levels "$ROOT/assets/levels" > "$HERE/grade-report.md"
cat "$HERE/grade-report.md"
