#!/usr/bin/env bash
# The code's floors: the engine includes nothing of the game, and in each
# layer a folder includes only itself and the folders listed before it.
# Prints every include that reaches up and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Bottom first. A folder's subfolders count as the folder; files directly in
# src/engine or src/game stand on top of their layer.
engine_order=(core codec storage assets input physics anim audio net platform render ui app)
game_order=(foundation services player level run items lab online menus editor screens)

status=0
while IFS= read -r hit; do
  echo "engine reaches into the game: $hit"
  status=1
done < <(grep -rnE '#include "game/' engine || true)

rank() {  # rank NAME ORDER...
  local name=$1 i=0
  shift
  for folder in "$@"; do
    [[ $folder == "$name" ]] && { echo "$i"; return; }
    i=$((i + 1))
  done
  echo "$#"
}

# check LAYER ORDER...: no include from a folder of src/LAYER to one above it,
# and every folder has a place in the order.
check() {
  local layer=$1
  shift
  local hit file rest from to
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}; rest=${rest#*:}
    from=${file#"$layer"/}; from=${from%%/*}
    [[ $file == "$layer"/*/* ]] || continue  # a file of src/LAYER itself
    to=$(sed -E "s|.*#include \"$layer/([^/\"]+)/.*|\\1|" <<<"$rest")
    [[ $to == "$rest" ]] && continue  # an include of a file of src/LAYER itself
    if [[ $(rank "$from" "$@") -lt $(rank "$to" "$@") ]]; then
      echo "$from reaches up into $to: $file: $rest"
      status=1
    fi
  done < <(grep -rnE "#include \"$layer/" "$layer")

  local folder name
  for folder in "$layer"/*/; do
    name=$(basename "$folder")
    [[ $(rank "$name" "$@") -lt $# ]] || { echo "$layer/$name has no place in the order (scripts/check-layers.sh)"; status=1; }
  done
}

check engine "${engine_order[@]}"
check game "${game_order[@]}"
exit $status
