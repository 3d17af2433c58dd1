#!/usr/bin/env bash
# Remakes assets/Sounds (WAV effects) and assets/music (Ogg Vorbis loops)
# from tools/sound_synth.cpp. Needs a C++ compiler and oggenc (vorbis-tools).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
command -v oggenc >/dev/null || { echo "make_sounds: oggenc is missing (apt-get install vorbis-tools)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -o "$work/sound_synth" "$root/tools/sound_synth.cpp"
"$work/sound_synth" "$work/out"
mkdir -p "$root/assets/Sounds" "$root/assets/music"
cp "$work/out/Sounds/"*.wav "$root/assets/Sounds/"
for wav in "$work/out/music/"*.wav; do
  oggenc --quiet -q 3 -o "$root/assets/music/$(basename "${wav%.wav}").ogg" "$wav"
done
