/*
 * Builds the screen shown between two scenes and runs the load behind it. The scene builder
 * creates the widgets, then hands them to the component through its public handles, which the
 * loading routine reads later. That routine drains the waiting messages, settles on a target,
 * picks a hint and starts a background load whose activation is held back. Progress and elapsed
 * real time together decide when the new scene may appear. Missing singletons or widgets are
 * skipped, and an empty target falls back to the menu.
 */
#include "game/screens/loading_scene.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/text_localizer.h"
#include "game/foundation/scene_messages.h"
#include "game/foundation/scene_names.h"
#include "game/screens/backdrop.h"
#include "game/screens/game_logo.h"
#include "game/screens/game_scenes.h"

namespace game {
namespace {

// Hints are numbered from 1. A count of 8 asks for Range(1, 9); a count of 0 is raised to 1 and
// asks for Range(1, 2), so the range is not empty.
int RandomHint(int numberOfHints) { return engine::Random::Range(1, std::max(1, numberOfHints) + 1); }

using engine::Vec2;
using engine::Vec3;
using engine::ui::DefaultControls;
using engine::ui::RectTransform;

// The mascot squashes and stretches on the spot while the next scene loads.
std::shared_ptr<engine::AnimatorController> BounceController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  auto& bounce = controller->layer(0).AddState("Bounce", 0.8f, true);
  // The first and last keys are equal, so the cycle repeats without a jump. Width and height trade
  // off, 1.1 x 0.9 = 0.99 against 0.92 x 1.1 = 1.012, which keeps the blob's apparent volume
  // nearly constant.
  bounce.AddTrack<Vec3>("")
      .AddKey(0, Vec3(1.1f, 0.9f, 1))
      .AddKey(0.4f, Vec3(0.92f, 1.1f, 1))
      .AddKey(0.8f, Vec3(1.1f, 0.9f, 1))
      .BindLocalScale();
  return controller;
}

engine::ui::Text* Label(RectTransform& parent, const char* name, Vec2 position, Vec2 size, int fontSize) {
  engine::ui::Text* text = DefaultControls::CreateText(parent, "", fontSize);
  text->gameObject().SetName(name);
  auto* rect = RectTransform::Of(text->gameObject());
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  text->alignment = engine::ui::TextAnchor::MiddleCenter;
  return text;
}

void BuildLoadingScreen() {
  auto* canvas = DefaultControls::CreateCanvas("LoadingCanvas");
  RectTransform& root = *RectTransform::Of(canvas->gameObject());
  Backdrop::BuildSky(root);
  auto* loading = engine::GameObject::Create("Loading")->AddComponent<LoadingScene>();

  RectTransform* blob = GameLogo::BuildBlob(root, 260, GameLogo::kBlobGreen);
  // The pivot sits at the bottom centre, so the scale animation squashes the blob towards its feet
  // instead of lifting it off the spot.
  blob->SetPivot(Vec2(0.5f, 0));
  blob->SetAnchoredPosition(Vec2(0, 0));
  blob->gameObject().AddComponent<engine::Animator>(BounceController())->SetUpdateMode(
      engine::AnimatorUpdateMode::UnscaledTime);

  engine::ui::Text* word = Label(root, "LoadText", Vec2(0, -90), Vec2(800, 90), 64);
  word->bold = true;
  // Localized once shown: the texts are not read yet while the scene builds.
  word->gameObject().AddComponent<TextLocalizer>()->key = "ID_LOADING";
  word->gameObject().SetActive(false);
  // This word shares its place with the text created next; LoadTarget shows one and hides the
  // other for the menu and the splash.
  loading->loadText = &word->gameObject();
  loading->text = Label(root, "Text", Vec2(0, -90), Vec2(800, 90), 50);

  engine::ui::Image* panel = DefaultControls::CreatePanel(root, Vec2(1400, 170));
  panel->gameObject().SetName("HintText");
  auto* panelRect = RectTransform::Of(panel->gameObject());
  panelRect->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  panelRect->SetAnchoredPosition(Vec2(0, 150));
  engine::ui::Text* hint = Label(*panelRect, "Hint", Vec2(0), Vec2(1320, 140), 46);
  // A long hint shrinks to fit the 1320 x 140 box, while the maximum of 46 stops a short one from
  // growing.
  hint->resizeTextForBestFit = true;
  hint->resizeTextMaxSize = 46;
  panel->gameObject().SetActive(false);
  loading->hintText = &panel->gameObject();
  // Must match the texts ID_HINT_1 to ID_HINT_8, as the key is built from the drawn number.
  loading->numberOfHints = 8;
}

}  // namespace

void LoadingScene::RegisterScene() {
  engine::SceneManager::Register(SceneNames::kLoadingScene, [] {
    GameScenes::EnsurePersistentObjects();
    BuildLoadingScreen();
  });
}

void LoadingScene::LoadFollowingScene(const std::string& scene) { engine::SceneManager::LoadScene(scene); }

void LoadingScene::Awake() {
  // The pause panel's map button leaves with the clock still at 0; without this reset the next
  // scene could start frozen.
  engine::Time::SetTimeScale(1);
  if (text) text->SetText("<size=50></size>");
}

void LoadingScene::Start() { StartRoutine(LoadTarget()); }

engine::Routine LoadingScene::LoadTarget() {
  // Taken before the unloading, so that work counts towards the minimum display time.
  const double start = engine::Time::realtimeSinceStartup();
  engine::Resources::UnloadUnusedAssets();

  Messenger* messenger = Messenger::Instance();
  // Without a messenger the list is empty, which is why the loop below can use the pointer
  // unchecked.
  std::vector<ValueTable> messages = messenger ? messenger->ReceiveMessageFromPreviousScene() : std::vector<ValueTable>{};
  if (hintText) {
    auto* hint = hintText->GetComponentInChildren<engine::ui::Text>(true);
    if (hint && LocalizationManager::Instance()) {
      hint->SetText(LocalizationManager::Instance()->GetString("ID_HINT_" + std::to_string(RandomHint(numberOfHints))));
    }
  }
  std::string target;
  // A message with the level key is consumed whole; if several carry it, the last one wins, and a
  // value that is not text leaves the target empty.
  for (ValueTable& message : messages) {
    if (message.Has(LoadingSceneMessage::kLevelToLoad)) {
      target = message.GetText(LoadingSceneMessage::kLevelToLoad).value_or("");
    } else {
      messenger->SendMessageToNextScene(std::move(message));
    }
  }
  if (target.empty()) {
    // Every way in posts one; should one ever be missing, the player is not
    // left on this screen but brought back to the menu.
    engine::Log::Error("Loading scene: no \"LevelToLoad\" message; going to the menu");
    target = SceneNames::kMainMenu;
  }
  if (target == SceneNames::kMainMenu || target == SceneNames::kSplash) {
    if (loadText) loadText->SetActive(true);
    if (text) text->gameObject().SetActive(false);
  }
  async_ = engine::SceneManager::LoadSceneAsync(target);
  if (!async_) co_return;  // unknown scene: logged by the scene manager
  // Must come before the first wait, or the scene could appear ahead of the two conditions below.
  async_->SetAllowSceneActivation(false);
  if (hintText) hintText->SetActive(true);

  auto op = async_;
  co_await engine::Until{[op] { return static_cast<double>(op->progress()) >= kActivationProgress; }};
  // If 89 % is reached after 1.2 s, the routine waits another 1.8 s; after 4 s it goes on at once.
  const double elapsed = engine::Time::realtimeSinceStartup() - start;
  if (elapsed < kMinimumSeconds) co_await engine::RealSeconds{static_cast<float>(kMinimumSeconds - elapsed)};
  op->SetAllowSceneActivation(true);
}

}  // namespace game
