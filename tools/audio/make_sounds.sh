#!/usr/bin/env bash
# Synthesises the game's sound effects and its music loop with sox, into resources/Audio/.
# Repeatable (-R): running it again gives byte-identical files, so the outputs are committed
# and the build needs no sox. Effects are 44.1 kHz mono WAV; the music is a mono Vorbis loop.
#   tools/audio/make_sounds.sh [output folder]
set -euo pipefail

out=${1:-"$(cd "$(dirname "$0")/../.." && pwd)/resources/Audio"}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

R=44100
sx() { sox -R -V1 "$@"; }

# A soft bell-like tone: a sine with a quieter octave, a short attack and an exponential-ish decay.
# tone FILE FREQ LENGTH [GAIN_DB]
tone() {
  local file=$1 f=$2 len=$3 g=${4:-0}
  local f2
  f2=$(awk -v f="$f" 'BEGIN { printf "%.2f", f * 2 }')
  sx -n -r $R -c 2 "$work/tone.wav" synth "$len" sine "$f" sine "$f2"
  sx "$work/tone.wav" "$file" remix 1v0.8,2v0.2 fade q 0.004 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.85 }')" gain "$g"
}

# Places FILE at OFFSET seconds of silence: at FILE OFFSET OUT
at() { sx "$1" "$3" pad "$2" 0; }

# Mixes inputs without the 1/n scaling and brings the peak to PEAK dBFS: mixdown OUT PEAK IN...
mixdown() {
  local o=$1 peak=$2
  shift 2
  if [ $# -eq 1 ]; then
    sx "$1" "$o" gain -n "$peak"
  else
    sx -m "$@" "$o" gain -n "$peak"
  fi
}

# --- AbstractClick: a soft, rounded tap.
sx -n -r $R -c 1 "$work/c1.wav" synth 0.05 sine 1250 fade q 0.002 0.05 0.045
sx -n -r $R -c 1 "$work/c2.wav" synth 0.03 pinknoise lowpass 3000 fade q 0.001 0.03 0.028 gain -14
mixdown "$out/AbstractClick.wav" -3 "$work/c1.wav" "$work/c2.wav"

# --- AbstractWoosh: filtered noise that swells and falls away, with a moving phaser.
sx -n -r $R -c 1 "$work/w1.wav" synth 0.42 pinknoise gain -6 highpass 350 lowpass 2200 \
  phaser 0.8 0.74 3 0.4 0.9 -t fade h 0.18 0.42 0.24
mixdown "$out/AbstractWoosh.wav" -4 "$work/w1.wav"

# --- LetterDisplay: a light marimba-like pop for each letter that lands in the grid.
tone "$work/l1.wav" 880 0.14
mixdown "$out/LetterDisplay.wav" -4 "$work/l1.wav"

# --- LetterBoardSnap1: a short woody snap, low enough to stay pleasant when played several
# times faster for later letters of a drag.
sx -n -r $R -c 1 "$work/s1.wav" synth 0.16 pluck 330 gain -6 lowpass 1800 lowpass 2400 fade q 0.001 0.16 0.12
sx -n -r $R -c 1 "$work/s2.wav" synth 0.012 whitenoise gain -3 lowpass 3000 lowpass 3000 fade q 0.0005 0.012 0.011 gain -10
mixdown "$out/LetterBoardSnap1.wav" -4 "$work/s1.wav" "$work/s2.wav"

# --- WrongWord: two soft falling notes (G4 then E-flat 4), muted, never harsh.
sx -n -r $R -c 1 "$work/x1.wav" synth 0.16 triangle 392 lowpass 1500 fade q 0.005 0.16 0.12
sx -n -r $R -c 1 "$work/x2.wav" synth 0.26 triangle 311.13 lowpass 1500 fade q 0.005 0.26 0.22
at "$work/x2.wav" 0.14 "$work/x2p.wav"
mixdown "$out/WrongWord.wav" -5 "$work/x1.wav" "$work/x2p.wav"

# --- ExtraWord: a quick bright sparkle (E6, B6).
tone "$work/e1.wav" 1318.5 0.22 -2
tone "$work/e2.wav" 1975.5 0.30 -4
at "$work/e2.wav" 0.07 "$work/e2p.wav"
mixdown "$out/ExtraWord.wav" -5 "$work/e1.wav" "$work/e2p.wav"

# --- CorrectWord: a happy rising arpeggio (C5, E5, G5, C6).
i=0
for f in 523.25 659.25 783.99 1046.5; do
  tone "$work/k$i.wav" "$f" 0.32
  at "$work/k$i.wav" "$(awk -v i=$i 'BEGIN { print i * 0.07 }')" "$work/kp$i.wav"
  i=$((i + 1))
done
mixdown "$out/CorrectWord.wav" -3 "$work"/kp?.wav

# --- IncrementValue: a tiny tick; it plays on every frame of a count, so it is very short.
sx -n -r $R -c 1 "$work/i1.wav" synth 0.03 sine 1760 fade q 0.001 0.03 0.028
mixdown "$out/IncrementValue.wav" -9 "$work/i1.wav"

# --- ValueReached: a warm two-note chime (C6 with G6) that rings out.
tone "$work/v1.wav" 1046.5 0.7
tone "$work/v2.wav" 1567.98 0.6 -4
at "$work/v2.wav" 0.04 "$work/v2p.wav"
mixdown "$out/ValueReached.wav" -3 "$work/v1.wav" "$work/v2p.wav"

# --- LevelCleared: a short fanfare, G4 C5 E5 then a held C major chord.
i=0
for f in 392 523.25 659.25; do
  tone "$work/f$i.wav" "$f" 0.28
  at "$work/f$i.wav" "$(awk -v i=$i 'BEGIN { print i * 0.13 }')" "$work/fp$i.wav"
  i=$((i + 1))
done
for f in 523.25 659.25 783.99 1046.5; do
  sx -n -r $R -c 2 "$work/fc.wav" synth 1.1 triangle "$f" sine "$f"
  sx "$work/fc.wav" "$work/fcm.wav" remix 1v0.4,2v0.6 lowpass 3500 fade q 0.02 1.1 0.8
  at "$work/fcm.wav" 0.39 "$work/fp$i.wav"
  i=$((i + 1))
done
mixdown "$work/fan.wav" -3 "$work"/fp?.wav
sx "$work/fan.wav" "$out/LevelCleared.wav" pad 0 0.5 reverb 30 50 60 fade q 0 1.99 0.4 gain -n -3

# --- CoinsRain: a shower of small coin chimes at fixed, uneven times and pitches.
times=(0.00 0.06 0.11 0.19 0.24 0.31 0.37 0.42 0.50 0.55 0.63 0.68 0.76 0.83 0.90 0.99 1.07 1.18)
freqs=(2637 3136 2794 3520 2960 3322 2637 3951 3136 2794 3520 2489 3322 2960 3136 2637 3520 2794)
for j in "${!times[@]}"; do
  g=$(awk -v j="$j" 'BEGIN { print -2 - (j % 3) * 2 - j * 0.35 }')
  tone "$work/r$j.wav" "${freqs[$j]}" 0.12 "$g"
  at "$work/r$j.wav" "${times[$j]}" "$work/rp$(printf %02d "$j").wav"
done
mixdown "$out/CoinsRain.wav" -4 "$work"/rp??.wav

# --- AmbientMusic: a calm pad over four chords, 4 s each, with a few bell notes.
L=16
X=4
chords=("130.81 164.81 196.00 246.94" "110.00 130.81 164.81 196.00" "87.31 130.81 174.61 220.00" "98.00 146.83 196.00 246.94")
mixes=()
for c in 0 1 2 3; do
  read -r -a notes <<<"${chords[$c]}"
  args=()
  for f in "${notes[@]}"; do args+=(sine "$f"); done
  sx -n -r $R -c 4 "$work/ch.wav" synth 6 "${args[@]}"
  sx "$work/ch.wav" "$work/chm.wav" remix - tremolo 0.25 20 fade h 1.6 6 2.4
  at "$work/chm.wav" $((c * 4)) "$work/chp$c.wav"
  mixes+=("$work/chp$c.wav")
done
# A few soft bell notes on top, the same every bar pair.
bells=("0.5 659.25" "2.5 783.99" "4.5 659.25" "6.5 587.33" "8.5 523.25" "10.5 587.33" "12.5 659.25" "14.5 493.88")
for b in "${!bells[@]}"; do
  read -r t f <<<"${bells[$b]}"
  tone "$work/b$b.wav" "$f" 1.6 -14
  at "$work/b$b.wav" "$t" "$work/bp$b.wav"
  mixes+=("$work/bp$b.wav")
done
sx -m "${mixes[@]}" "$work/long.wav" pad 0 $X lowpass 2500 reverb 40 50 80 trim 0 $((L + X))
# Whatever sounds past L (the last chord's release and the reverb) is added back onto the start,
# as if the piece had been played on a circle: the loop has no seam to hide.
sx "$work/long.wav" "$work/head.wav" trim 0 $X
sx "$work/long.wav" "$work/tail.wav" trim $L $X
sx -m -v 1 "$work/head.wav" -v 1 "$work/tail.wav" "$work/start.wav"
sx "$work/long.wav" "$work/body.wav" trim $X $((L - X))
sx "$work/start.wav" "$work/body.wav" "$work/loop.wav"
sx "$work/loop.wav" -C 5 "$out/AmbientMusic.ogg" gain -n -4

echo "sounds written to $out"
