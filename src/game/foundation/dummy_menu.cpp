/*
 * Hands out negative menu ids on demand from one counter.
 */
#include "game/foundation/dummy_menu.h"

namespace game {
namespace {

int gNextDummyId = -1;

}  // namespace

int DummyMenu::UniqueID() {
  if (!id_) id_ = gNextDummyId--;
  return *id_;
}

}  // namespace game
