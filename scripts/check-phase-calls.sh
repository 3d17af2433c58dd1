#!/usr/bin/env bash
# An override that calls a base's FixedUpdate/Update/LateUpdate must reach a
# real one: the engine's empty default in Behaviour marks the phase unused and
# the behaviour leaves that phase for good. Prints every call that ends in the
# default (or whose base cannot be told) and exits 1 if there is one.
# Usage: check-phase-calls.sh [SOURCE_DIR]   (default: the repository's src)
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}
cd "$root"

phase_re='(Fixed|Late)?Update'
call_re="[A-Za-z_][A-Za-z0-9_]*[[:space:]]*(<[^;]*>)?[[:space:]]*::[[:space:]]*$phase_re[[:space:]]*\\([[:space:]]*\\)"

files_naming() {  # files_naming NAME: the sources that may define class NAME
  grep -rlE --include='*.h' --include='*.cpp' "(class|struct)[[:space:]]+$1([^A-Za-z0-9_]|$)" . 2>/dev/null || true
}

# Both walk the definitions of class NAME: from "class NAME" (not a forward
# declaration, not a template parameter) to the "};" at its own indent.
# class_head NAME: what it derives from, one line a definition.
class_head() {
  files_naming "$1" | xargs -r awk -v name="$1" '
    { line = $0; gsub(/template[[:space:]]*<[^>]*>/, "", line) }
    !inhead && line ~ "(class|struct)[[:space:]]+" name "([^A-Za-z0-9_]|$)" && line !~ name "[[:space:]]*;" {
      inhead = 1; head = "" }
    inhead { head = head " " line; if (index(line, "{")) { sub(/\{.*/, "", head); print head; inhead = 0 } }'
}

# declares NAME PHASE: whether a definition of NAME overrides PHASE itself.
declares() {
  local files
  files=$(files_naming "$1")
  [[ -n $files ]] || return 1
  # shellcheck disable=SC2086  # source paths hold no spaces
  awk -v name="$1" -v phase="$2" '
    { line = $0; gsub(/template[[:space:]]*<[^>]*>/, "", line) }
    BEGIN { opens = "^[[:space:]]*(class|struct)[[:space:]]+" name "([^A-Za-z0-9_]|$)"
            overrides = "(^|[^A-Za-z0-9_])" phase "[[:space:]]*\\([[:space:]]*\\)"
            overrides = overrides "[[:space:]]*(const[[:space:]]*)?(override|final)" }
    !inbody && line ~ opens && line !~ name "[[:space:]]*;" {
      inbody = 1; opening = 1; match(line, /^[[:space:]]*/); indent = RLENGTH }
    inbody && line ~ overrides { found = 1 }
    inbody && (opening && index(line, "};") || !opening && match(line, /^[[:space:]]*\};/) && RLENGTH - 2 == indent) {
      inbody = 0 }
    { opening = 0 }
    END { exit found ? 0 : 1 }' $files
}

# candidates TYPE: the class a type names and, for a template, its last
# argument, which the singleton wrapper derives from.
candidates() {
  local type=$1 args
  sed -E 's/[[:space:]]*<.*//; s/.*:://' <<<"$type"
  [[ $type == *"<"* ]] || return 0
  args=${type#*<}
  args=${args%>*}
  local nested='[<][^<>]*[>]'
  while [[ $args =~ $nested ]]; do args=${args//"${BASH_REMATCH[0]}"/}; done
  args=$(sed -E 's/\{[^{}]*\}//g' <<<"$args")
  args=${args##*,}
  sed -E 's/[[:space:]]//g; s/.*:://' <<<"$args" | grep -E '^[A-Za-z_][A-Za-z0-9_]*$' || true
}

# bases_of NAME: the candidates of every base a definition of NAME lists.
bases_of() {
  local head base
  while IFS= read -r head; do
    [[ $head == *:* ]] || continue
    head=$(sed -E 's/^[^:]*[^:]:([^:]|$)/\1/' <<<"$head")
    # Split at the commas between bases, not those inside template arguments.
    local depth=0 part="" c i
    for ((i = 0; i < ${#head}; i++)); do
      c=${head:i:1}
      [[ $c == "<" ]] && depth=$((depth + 1))
      [[ $c == ">" ]] && depth=$((depth - 1))
      if [[ $c == "," && $depth == 0 ]]; then
        candidates "$(sed -E 's/(public|protected|private|virtual)[[:space:]]+//g; s/^[[:space:]]+//' <<<"$part")"
        part=""
      else
        part+=$c
      fi
    done
    candidates "$(sed -E 's/(public|protected|private|virtual)[[:space:]]+//g; s/^[[:space:]]+//' <<<"$part")"
  done < <(class_head "$1") | sort -u
}

# resolve NAME PHASE DEPTH: 0 when NAME's PHASE is a real one, 1 when it is
# the engine's default, 2 when nothing tells.
resolve() {
  local name=$1 phase=$2 depth=$3 base result=2
  [[ $name == Behaviour ]] && return 1
  declares "$name" "$phase" && return 0
  ((depth > 8)) && return 2
  for base in $(bases_of "$name"); do
    [[ $base == "$name" ]] && continue
    if resolve "$base" "$phase" $((depth + 1)); then return 0; elif [[ $? == 1 ]]; then result=1; fi
  done
  return $result
}

status=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  code=${rest#*:}
  code=${code%%//*}
  # The definition's own name is no call.
  code=$(sed -E "s/void[[:space:]]+[A-Za-z_][A-Za-z0-9_:]*::$phase_re[[:space:]]*\\([[:space:]]*\\)//g" <<<"$code")
  while IFS= read -r call; do
    [[ -z $call ]] && continue
    phase=$(sed -E "s/.*::[[:space:]]*($phase_re)[[:space:]]*\\(.*/\\1/" <<<"$call")
    type=$(sed -E "s/[[:space:]]*::[[:space:]]*$phase_re[[:space:]]*\\(.*//" <<<"$call")
    verdict=2
    for name in $(candidates "$type"); do
      if resolve "$name" "$phase" 0; then verdict=0; break; elif [[ $? == 1 ]]; then verdict=1; fi
    done
    case $verdict in
      0) continue ;;
      1) echo "$file:$line: $type::$phase() ends in the engine's empty default (the behaviour leaves that phase)" ;;
      *) echo "$file:$line: $type::$phase(): no base with its own $phase found (name the class that defines it)" ;;
    esac
    status=1
  done < <(grep -oE "$call_re" <<<"$code" || true)
done < <(grep -rnE --include='*.h' --include='*.cpp' "::[[:space:]]*$phase_re[[:space:]]*\\([[:space:]]*\\)" . || true)
exit $status
