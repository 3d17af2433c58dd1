#!/usr/bin/env bash
# The code's floors: the engine includes nothing of the game, and each game
# folder includes only itself and the folders listed before it. Prints every
# include that reaches up and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Bottom first. A folder's subfolders count as the folder.
order=(foundation services player level run items lab online menus editor screens)

status=0
while IFS= read -r hit; do
  echo "engine reaches into the game: $hit"
  status=1
done < <(grep -rnE '#include "game/' engine || true)

rank() {
  local i
  for i in "${!order[@]}"; do [[ ${order[$i]} == "$1" ]] && { echo "$i"; return; }; done
  echo "${#order[@]}"  # files in src/game itself (the composition root) stand on top
}

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}; rest=${rest#*:}
  from=${file#game/}; from=${from%%/*}
  [[ $file == game/*/* ]] || from=""
  to=$(sed -E 's|.*#include "game/([^/"]+)/.*|\1|' <<<"$rest")
  [[ $to == "$rest" ]] && continue  # a file of src/game itself
  if [[ -n $from && $(rank "$from") -lt $(rank "$to") ]]; then
    echo "$from reaches up into $to: ${hit%%:*}: ${rest}"
    status=1
  fi
done < <(grep -rnE '#include "game/' game)

for folder in game/*/; do
  name=$(basename "$folder")
  [[ $(rank "$name") -lt ${#order[@]} ]] || { echo "game/$name has no place in the order (scripts/check-layers.sh)"; status=1; }
done
exit $status
