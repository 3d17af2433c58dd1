#!/usr/bin/env bash
# Remakes the built-in levels from their text (assets/Levels/*.txt, the
# source): the level files, then the level bot's proof of each one (the
# winning inputs beside it, searched again where the stored ones no longer
# finish) and its table in the README's section on making levels. Run it
# after a change to a level, the blob or the items.
#
#   tools/make_levels.sh [--fresh] [--no-stars] [--star-runs N] [LEVEL_NAME ...]
#                                                       (options go to level_bot)
#
# --fresh searches every level from nothing; --no-stars leaves a finished
# level as it is, short of three stars or not. tools/level_design/make_levels.py
# wrote the first texts from plans; run it only to start the texts over.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VREL_BUILD:-$root/build/release}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVREL_TESTS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$build" --target level_text level_bot
for text in "$root"/assets/Levels/*.txt; do
  "$build/level_text" encode "$text" "${text%.txt}.bytes"
done
table="$(mktemp)"
trap 'rm -f "$table"' EXIT
status=0
"$build/level_bot" --table "$table" "$@" || status=$?
# The table goes between the README's two markers, unless only some levels ran.
named=0
previous=""
for arg in "$@"; do
  case "$arg" in
    -*) ;;
    *) case "$previous" in --runs|--star-runs) ;; *) named=1 ;; esac ;;
  esac
  previous="$arg"
done
if [ $named -eq 0 ]; then
  python3 - "$root/README.md" "$table" <<'PY'
import sys
readme, table = sys.argv[1], open(sys.argv[2]).read()
text = open(readme).read()
start, end = '<!-- level table -->\n', '<!-- end of level table -->\n'
a, b = text.index(start) + len(start), text.index(end)
open(readme, 'w').write(text[:a] + table + text[b:])
PY
fi
exit $status
