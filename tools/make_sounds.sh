#!/usr/bin/env bash
# Remakes the game's sounds from tools/sound_synth.cpp: the WAV effects in
# Sounds/ and the Ogg Vorbis loops in music/ of ASSETS_DIR (default: assets/).
# Needs a C++ compiler and oggenc (vorbis-tools). Each loop keeps the stream
# serial number of its file in assets/ (oggenc would draw a new one), so a
# remake of unchanged sounds gives the same bytes.
#
#   tools/make_sounds.sh [ASSETS_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/assets}"
command -v oggenc >/dev/null || { echo "make_sounds: oggenc is missing (apt-get install vorbis-tools)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -o "$work/sound_synth" "$root/tools/sound_synth.cpp"
"$work/sound_synth" "$work/out"
mkdir -p "$out/Sounds" "$out/music"
cp "$work/out/Sounds/"*.wav "$out/Sounds/"

# The serial of an Ogg file (bytes 14..17 of its first page, little-endian),
# or, for a new loop, one made from its name.
serial() {
  local ogg="$root/assets/music/$1.ogg"
  if [[ -f $ogg ]]; then
    od -An -tu4 --endian=little -j14 -N4 "$ogg" | tr -d ' '
  else
    printf '%s' "$1" | cksum | cut -d' ' -f1
  fi
}
for wav in "$work/out/music/"*.wav; do
  name="$(basename "${wav%.wav}")"
  oggenc --quiet -q 3 --serial "$(serial "$name")" -o "$out/music/$name.ogg" "$wav"
done
