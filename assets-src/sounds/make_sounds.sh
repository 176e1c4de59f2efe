#!/usr/bin/env bash
# Synthesises the game's sound effects with sox (Debian: sox, libsox-fmt-mp3) into
# assets/sounds/. Soft bell-like tones; every file is brought to the same loudness (RMS)
# with its peak kept below -1 dBFS.
#   usage: make_sounds.sh [OUT_DIR]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${1:-$HERE/../../assets/sounds}
RATE=44100
TARGET_RMS_DB=-19   # loudness every effect is brought to
PEAK_DB=-1          # never louder than this at any sample
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SOX=(sox -D -R -q)  # no dither, repeatable output

# note FILE SECONDS FREQ [HARMONIC_MIX] - a struck tone: sine with a soft second partial,
# quick attack and a logarithmic decay.
note() {
    local file=$1 len=$2 freq=$3 mix=${4:-0.25}
    "${SOX[@]}" -n -r $RATE -c 1 "$WORK/a.wav" synth "$len" sine "$freq"
    "${SOX[@]}" -n -r $RATE -c 1 "$WORK/b.wav" synth "$len" sine "$(echo "$freq * 2" | bc -l)"
    "${SOX[@]}" -m -v 1 "$WORK/a.wav" -v "$mix" "$WORK/b.wav" "$WORK/c.wav"
    "${SOX[@]}" "$WORK/c.wav" "$file" fade l 0.004 "$len" "$(echo "$len - 0.004" | bc -l)"
}

# at FILE DELAY IN - pads IN with DELAY seconds of silence in front.
at() { "${SOX[@]}" "$3" "$1" pad "$2" 0; }

# level IN OUT - same RMS for every effect, peak limited.
level() {
    local in=$1 out=$2
    "${SOX[@]}" "$in" "$WORK/n.wav" gain -n 0
    local rms pk gain
    rms=$(sox "$WORK/n.wav" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}')
    pk=0
    gain=$(echo "$TARGET_RMS_DB - ($rms)" | bc -l)
    # never raise the peak above PEAK_DB
    if (( $(echo "$gain > $PEAK_DB - $pk" | bc -l) )); then gain=$PEAK_DB; fi
    case "$out" in
        *.mp3) "${SOX[@]}" "$WORK/n.wav" -C 128 "$out" gain "$gain" ;;
        *) "${SOX[@]}" "$WORK/n.wav" -b 16 "$out" gain "$gain" ;;
    esac
}

# Button: a short soft tick, a falling sine blip.
"${SOX[@]}" -n -r $RATE -c 1 "$WORK/button.wav" synth 0.07 sine 1500-700 fade h 0.002 0.07 0.06 lowpass 4000
level "$WORK/button.wav" "$OUT/effect_button.wav"

# Number placed: a light wooden "tock".
note "$WORK/num_a.wav" 0.16 784 0.15
"${SOX[@]}" "$WORK/num_a.wav" "$WORK/num.wav" lowpass 3000
level "$WORK/num.wav" "$OUT/effect_num.mp3"

# Row, column or box done: two rising bell notes.
note "$WORK/r1.wav" 0.45 1046.5
note "$WORK/r2.wav" 0.55 1568
at "$WORK/r2d.wav" 0.09 "$WORK/r2.wav"
"${SOX[@]}" -m "$WORK/r1.wav" "$WORK/r2d.wav" "$WORK/right.wav" reverb 30 50 40 gain -n 0
level "$WORK/right.wav" "$OUT/effect_right.wav"

# Mistake: a muted low double knock, falling.
note "$WORK/w1.wav" 0.16 330 0.4
note "$WORK/w2.wav" 0.24 262 0.4
at "$WORK/w2d.wav" 0.12 "$WORK/w2.wav"
"${SOX[@]}" -m "$WORK/w1.wav" "$WORK/w2d.wav" "$WORK/wrong.wav" lowpass 1200
level "$WORK/wrong.wav" "$OUT/effect_wrong.mp3"

# Won: a bright rising arpeggio ending on a held chord.
i=0
for f in 523.25 659.25 783.99 1046.5; do
    note "$WORK/s$i.wav" 1.1 "$f"
    at "$WORK/sd$i.wav" "$(echo "$i * 0.11" | bc -l)" "$WORK/s$i.wav"
    i=$((i + 1))
done
"${SOX[@]}" -m "$WORK/sd0.wav" "$WORK/sd1.wav" "$WORK/sd2.wav" "$WORK/sd3.wav" "$WORK/succ.wav" \
    reverb 40 50 60 gain -n 0
level "$WORK/succ.wav" "$OUT/effect_success.mp3"

# Lost: a slow, gentle falling minor figure.
i=0
for f in 392 311.13 261.63; do
    note "$WORK/f$i.wav" 0.9 "$f" 0.3
    at "$WORK/fd$i.wav" "$(echo "$i * 0.22" | bc -l)" "$WORK/f$i.wav"
    i=$((i + 1))
done
"${SOX[@]}" -m "$WORK/fd0.wav" "$WORK/fd1.wav" "$WORK/fd2.wav" "$WORK/fail.wav" \
    lowpass 2500 reverb 40 50 60 gain -n 0
level "$WORK/fail.wav" "$OUT/effect_failure.mp3"

for f in "$OUT"/effect_*; do
    printf '%-22s %6s s  RMS %6s dB  peak %6s dB\n' "$(basename "$f")" \
        "$(soxi -D "$f" | xargs printf '%.2f')" \
        "$(sox "$f" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}')" \
        "$(sox "$f" -n stats 2>&1 | awk '/Pk lev dB/ {print $4}')"
done
