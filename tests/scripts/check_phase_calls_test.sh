#!/usr/bin/env bash
# Runs scripts/check-phase-calls.sh over small trees, one a case, and checks
# which calls it reports. Exits 1 on the first case that comes out wrong.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-phase-calls.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The engine's base, and a game base with a real Update, in every tree.
common='class Behaviour { protected: virtual void Update() {} virtual void LateUpdate() {} };
class Selectable : public Behaviour {
 protected:
  void Update() override;
};
template <class T, class Base>
class Singleton : public Base {};'

# case NAME EXPECTED CODE: EXPECTED is "clean" or the text of the report.
failures=0
case_() {
  local name=$1 expected=$2 code=$3 dir="$work/$1" out
  mkdir -p "$dir"
  printf '%s\n%s\n' "$common" "$code" >"$dir/case.h"
  out=$("$check" "$dir" 2>&1) && [[ $expected == clean ]] && return 0
  if [[ $expected != clean && $out == *"$expected"* ]]; then return 0; fi
  echo "case $name: expected '$expected', got: ${out:-nothing, exit 0}"
  failures=$((failures + 1))
}

case_ real_base clean 'class Toggle : public Selectable { void Update() override { Selectable::Update(); } };'
case_ through_intermediate clean 'class Mid : public Selectable {};
class Leaf : public Mid { void Update() override { Mid::Update(); } };'
case_ singleton_of_real_base clean 'class Hub : public Singleton<Hub, Selectable> {
  void Update() override { Singleton<Hub, Selectable>::Update(); }
};'
case_ definition_is_no_call clean 'void Selectable::Update() {}'
case_ call_in_comment clean 'void Selectable::Update() {}  // not Behaviour::Update();'
case_ static_helper_with_arguments clean 'struct Calls { static void Update(Behaviour& b); };
void Run(Behaviour& b) { Calls::Update(b); }'
case_ engine_default "Behaviour::Update() ends in the engine's empty default" \
  'class Item : public Behaviour { void Update() override { Behaviour::Update(); } };'
case_ qualified_default "Behaviour::LateUpdate() ends in the engine's empty default" \
  'class Item : public Behaviour { void LateUpdate() override { this->engine::Behaviour::LateUpdate(); } };'
case_ one_line_definition "Behaviour::Update() ends in the engine's empty default" \
  'class Item : public Behaviour { void Update() override; };
void Item::Update() { Behaviour::Update(); }'
case_ intermediate_without_phase "Mid::Update() ends in the engine's empty default" \
  'class Mid : public Behaviour {};
class Leaf : public Mid { void Update() override { Mid::Update(); } };'
case_ real_base_lacks_other_phase "Selectable::LateUpdate() ends in the engine's empty default" \
  'class Toggle : public Selectable { void LateUpdate() override { Selectable::LateUpdate(); } };'
case_ singleton_of_plain_behaviour "Singleton<Hub, Behaviour>::Update() ends in the engine's empty default" \
  'class Hub : public Singleton<Hub, Behaviour> {
  void Update() override { Singleton<Hub, Behaviour>::Update(); }
};'
case_ unknown_base "Nowhere::Update(): no base with its own Update found" \
  'class Item : public Behaviour { void Update() override { Nowhere::Update(); } };'

exit $((failures > 0))
