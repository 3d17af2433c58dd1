/*
 * Picks a how-to-play card from the actual level's number on the first Update, shows it and stops
 * time; Close hides the cards and starts time again. The choice is made once and kept by decided_,
 * so a closed card does not come back by itself. Handles are tested before use, so a card that was
 * not set is skipped.
 */
#include "game/run/tutorial_anim.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/level/level_manager.h"
#include "game/player/profile.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

void SetTimeScale(float scale) {
  if (Profile* profile = Profile::Instance()) {
    profile->TimeScaler(scale);
  } else {
    engine::Time::SetTimeScale(scale);
  }
}

int LevelNumber() {
  LevelManager* level = LevelManager::Instance();
  return level ? level->ActualLevel().levelNumber : -1;
}

}  // namespace

engine::GameObject* TutorialAnim::CardFor(int levelNumber) const {
  switch (levelNumber) {
    case 1: return tapTutorial.Get();
    case 3: return holdTutorial.Get();
    case 9: return jetpackTutorial.Get();
    case 15: return jumperTutorial.Get();
    case 19: return antygravityTutorial.Get();
    default: return nullptr;
  }
}

void TutorialAnim::Update() {
  // Once, after every Start of the first frame: the level is read by then.
  if (decided_) return;
  // Set before the checks: a first frame without a level manager, or on a level without a card,
  // also counts as decided and is not tried again.
  decided_ = true;
  LevelManager* level = LevelManager::Instance();
  const Profile* profile = Profile::Instance();
  if (!level || level->ActualLevel().worldIndex != 0) return;
  // Without a profile the tutorial counts as not over, so the card still shows.
  if (profile && profile->tutorialState == TutorailStates::end) return;
  engine::GameObject* card = CardFor(level->ActualLevel().levelNumber);
  if (!card) return;
  card->SetActive(true);
  SetTimeScale(0);
}

engine::GameObject* TutorialAnim::ShownCard() const {
  for (const auto& card : {tapTutorial, holdTutorial, jetpackTutorial, jumperTutorial, antygravityTutorial}) {
    if (engine::GameObject* object = card.Get(); object && object->activeSelf()) return object;
  }
  return nullptr;
}

void TutorialAnim::Close() {
  // Without a level manager the number is -1 and nothing is sent. Levels 9, 15 and 19 have a card
  // but send no action here.
  if (TrelmUtil* publisher = TrelmUtil::Instance()) {
    const int level = LevelNumber();
    if (level == 1) publisher->TEATutorialAction(4, "4_点击如何玩确定按钮_绿色对勾_第1关");
    if (level == 3) publisher->TEATutorialAction(7, "7_点击如何玩确定按钮_绿色对勾_第3关");
  }
  for (const auto& card : {tapTutorial, holdTutorial, jetpackTutorial, jumperTutorial, antygravityTutorial}) {
    if (engine::GameObject* object = card.Get()) object->SetActive(false);
  }
  // Time goes to 1 whatever the scale was before, even when no card was up.
  SetTimeScale(1);
}

}  // namespace game
