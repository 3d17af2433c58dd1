/*
 * Finds the scene to load in the messages left by the previous scene, hands the other messages on,
 * and loads that scene in the background. Activation is held back until loading has reached its
 * threshold and a minimum time has passed. Awake resets the time scale, and Start launches the
 * routine that does the rest.
 */
#include "game/foundation/loading_scene.h"

#include <random>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"

namespace game {
namespace {

int RandomHint(int numberOfHints) {
  static std::mt19937 random{std::random_device{}()};
  // Both bounds are inclusive, so hints are numbered from 1. A count of zero or less still gives
  // 1, because the upper bound may not lie below the lower.
  return std::uniform_int_distribution<int>(1, std::max(1, numberOfHints))(random);
}

}  // namespace

void LoadingScene::LoadFollowingScene(const std::string& scene) { engine::SceneManager::LoadScene(scene); }

void LoadingScene::Awake() {
  engine::Time::SetTimeScale(1);
  if (text) text->SetText("<size=50></size>");
}

void LoadingScene::Start() { StartRoutine(LoadTarget()); }

engine::Routine LoadingScene::LoadTarget() {
  const double start = engine::Time::realtimeSinceStartup();
  engine::Resources::UnloadUnusedAssets();

  Messenger* messenger = Messenger::Instance();
  // Without a messenger the list is empty, so the loop below never reaches its use of the null
  // pointer.
  std::vector<ValueTable> messages = messenger ? messenger->ReceiveMessageFromPreviousScene() : std::vector<ValueTable>{};
  if (hintText) {
    if (auto* hint = hintText->GetComponent<engine::ui::Text>(); hint && LocalizationManager::Instance()) {
      hint->SetText(LocalizationManager::Instance()->GetString("ID_HINT_" + std::to_string(RandomHint(numberOfHints))));
    }
  }
  std::string target;
  for (ValueTable& message : messages) {
    if (message.Has("LevelToLoad")) {
      // When several messages name a level, the last one wins.
      target = message.GetText("LevelToLoad").value_or("");
    } else {
      messenger->SendMessageToNextScene(std::move(message));
    }
  }
  if (target.empty()) {
    // Every way in posts one; should one ever be missing, the player is not
    // left on this screen but brought back to the menu.
    engine::Log::Error("Loading scene: no \"LevelToLoad\" message; going to the menu");
    target = "mainMenu";
  }
  if (target == "mainMenu" || target == "splash") {
    if (loadText) loadText->SetActive(true);
    if (text) text->gameObject().SetActive(false);
  }
  async_ = engine::SceneManager::LoadSceneAsync(target);
  if (!async_) co_return;  // unknown scene: logged by the scene manager
  // Has to come before the wait, or the scene could take over as soon as it is loaded.
  async_->SetAllowSceneActivation(false);
  if (hintText) hintText->SetActive(true);

  auto op = async_;
  co_await engine::Until{[op] { return static_cast<double>(op->progress()) >= kActivationProgress; }};
  const double elapsed = engine::Time::realtimeSinceStartup() - start;
  // Waits only for what is left of the minimum; a slower load goes on at once.
  if (elapsed < kMinimumSeconds) co_await engine::RealSeconds{static_cast<float>(kMinimumSeconds - elapsed)};
  op->SetAllowSceneActivation(true);
}

}  // namespace game
