/*
 * Keeps the blob standing on a level's tube and plays its trip to another one. Two nested
 * rectangles split the work: the root is placed on the map, while the animation moves, scales and
 * fades only its child "Jumper", which carries the figure. Initialize makes the figure and must
 * come before Travel for there to be one to see. Travel runs Journey, which plays the dive, moves
 * the root while the blob is invisible, plays the jump out and then calls back. Buttons are held
 * as handles across the waits and tested again afterwards.
 */
#include "game/menus/moving_blob.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/sound_manager.h"
#include "game/menus/level_button.h"
#include "game/menus/menu_blob_figure.h"
#include "game/menus/menu_layout.h"
#include "game/menus/menu_player.h"
#include "game/player/blob_struct.h"
#include "game/player/config_database.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec3;

// The Jumper's height at the end of the dive and at the start of the jump out. Both clips share
// it, so the move between tubes shows no break.
constexpr float kInsideTube = -190;

// Adds one hop's height, scale and opacity tracks to a state. The path "Jumper" must match the
// child's name in Build, and that child needs the CanvasGroup for the fade. Key times are in
// seconds, the last one equal to the state's length.
void Hop(engine::AnimatorState& state, std::initializer_list<std::pair<float, float>> heights,
         std::initializer_list<std::pair<float, Vec3>> scales, std::initializer_list<std::pair<float, float>> alphas) {
  auto& y = state.AddTrack<float>("Jumper");
  for (auto [t, v] : heights) y.AddKey(t, v);
  y.SetInterpolation(engine::KeyInterpolation::EaseInOut)
      .Bind<ui::RectTransform>([](ui::RectTransform& rect, float value) { rect.SetAnchoredPosition(Vec2(0, value)); });
  auto& s = state.AddTrack<Vec3>("Jumper");
  for (auto [t, v] : scales) s.AddKey(t, v);
  s.SetInterpolation(engine::KeyInterpolation::EaseInOut).BindLocalScale();
  auto& a = state.AddTrack<float>("Jumper");
  for (auto [t, v] : alphas) a.AddKey(t, v);
  a.Bind<ui::CanvasGroup>([](ui::CanvasGroup& group, float value) { group.alpha = value; });
}

std::shared_ptr<const engine::AnimatorController> BlobController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer& layer = controller->layer(0);
  // The constant keys are needed: they bring height, scale and opacity back to rest after a dive
  // has left the Jumper sunk and transparent.
  Hop(layer.AddState("Idle", 1, true), {{0, 0.f}, {1, 0.f}}, {{0, Vec3(1)}, {1, Vec3(1)}}, {{0, 1.f}, {1, 1.f}});
  // Up, a stretch over the rim, and down into the jelly.
  Hop(layer.AddState(MovingBlob::JumpInTubeAnimationName, 0.7f),
      {{0, 0.f}, {0.28f, 130.f}, {0.7f, kInsideTube}},
      {{0, Vec3(1.1f, 0.9f, 1)}, {0.28f, Vec3(0.92f, 1.1f, 1)}, {0.5f, Vec3(0.7f, 1.15f, 1)}, {0.7f, Vec3(0.45f, 0.8f, 1)}},
      {{0, 1.f}, {0.55f, 1.f}, {0.7f, 0.f}});
  // Starts from the very height, scale and opacity the dive ended with, rises past the rim to 140,
  // squashes on landing at 0.5 and settles at rest.
  Hop(layer.AddState(MovingBlob::JumpOutTubeAnimationName, 0.6f),
      {{0, kInsideTube}, {0.32f, 140.f}, {0.6f, 0.f}},
      {{0, Vec3(0.45f, 0.8f, 1)}, {0.32f, Vec3(0.9f, 1.12f, 1)}, {0.5f, Vec3(1.12f, 0.88f, 1)}, {0.6f, Vec3(1)}},
      {{0, 0.f}, {0.12f, 1.f}, {0.6f, 1.f}});
  layer.SetDefaultState("Idle");
  return controller;
}

}  // namespace

MovingBlob* MovingBlob::Build(ui::RectTransform& parent) {
  ui::RectTransform* root = ui::RectTransform::Create("MovingBlob", &parent);
  root->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  // With the pivot at the bottom centre, the root's position is the point the blob stands on.
  root->SetPivot(Vec2(0.5f, 0));
  root->SetSizeDelta(Vec2(170));
  ui::RectTransform* jumper = ui::RectTransform::Create("Jumper", root);
  jumper->StretchToParent();
  jumper->gameObject().AddComponent<ui::CanvasGroup>();
  ui::RectTransform* sample = ui::RectTransform::Create("SampleChar", jumper);
  sample->SetSizeDelta(Vec2(150));
  sample->SetAnchoredPosition(Vec2(0, 0));
  auto* blob = root->gameObject().AddComponent<MovingBlob>();
  blob->anim = root->gameObject().AddComponent<engine::Animator>(BlobController());
  blob->sampleChar = sample;
  blob->jumper_ = jumper;
  return blob;
}

void MovingBlob::Initialize(LevelButton* defaultButton) {
  currentlyOnThisButton = defaultButton;
  // Initialize may run again, so the old figure goes first. The Jumper is shown again too, since a
  // journey into the blob's own tube hides it.
  if (initializedChar) engine::Destroy(&initializedChar->gameObject());
  initializedChar.Reset();
  if (jumper_) jumper_->gameObject().SetActive(true);
  if (anim) anim->Play("Idle");
  if (sampleChar) {
    // Made beside the sample, under the Jumper, so that the hops carry it along.
    MenuBlobFigure* figure = MenuBlobFigure::Create(*sampleChar->parentRect(), menu_player::SelectedRecipe(), 150);
    // Its foot on the bottom of the blob's rectangle, which stands on the tube.
    const float parentHeight = sampleChar->parentRect()->size().y;
    ui::RectTransform::Of(figure->gameObject())
        ->SetAnchoredPosition(Vec2(0, -parentHeight / 2 + 150 * MenuBlobFigure::kFootDrop));
    figure->ChangeState(MenuBlobMood::Idle);
    initializedChar = figure;
    sampleChar->gameObject().SetActive(false);
  }
  // A world without levels has no button to stand on.
  gameObject().SetActive(defaultButton != nullptr);
  // Started only after the object has been made active above.
  if (defaultButton) StartRoutine(PlaceWhenLaidOut(defaultButton));
}

// Waits one frame for the layout to give the buttons their final positions; the button may be gone
// by then.
engine::Routine MovingBlob::PlaceWhenLaidOut(engine::Handle<LevelButton> button) {
  co_await engine::NextFrame{};
  if (button) PlaceOn(*button);
}

// Only moves the root. It leaves currentlyOnThisButton alone, so callers that change tubes must
// set that themselves.
void MovingBlob::PlaceOn(LevelButton& button) {
  auto* rect = ui::RectTransform::Of(gameObject());
  if (rect && button.blobPosition) MenuLayout::PlaceAtWorld(*rect, button.blobPosition->transform().position());
}

void MovingBlob::Travel(LevelButton* to, std::function<void()> callback) {
  // A hidden blob cannot play the trip, so the callback runs at once, before Travel returns.
  if (!gameObject().activeInHierarchy()) {
    if (callback) callback();
    return;
  }
  StartRoutine(Journey(to, std::move(callback)));
}

// The length is read a frame after Play, once the new state is current. Without an animator the
// wait is just that frame.
engine::Routine MovingBlob::PlayToEnd(const char* state) {
  if (anim) anim->Play(state);
  co_await engine::NextFrame{};
  const float length = anim ? anim->GetCurrentAnimatorStateInfo(0).length : 0;
  if (length > 0) co_await engine::Seconds{length};
}

engine::Routine MovingBlob::Journey(engine::Handle<LevelButton> to, std::function<void()> callback) {
  if (currentlyOnThisButton) currentlyOnThisButton->ExpandTube(0.8f, false, 0.4f);
  co_await PlayToEnd(JumpInTubeAnimationName);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->StopLoopedSound(LevelButton::kJellyLoop);
  // A null target, one destroyed during the dive and the current button all take the other branch,
  // where the blob stays down.
  if (to && to != currentlyOnThisButton) {
    // The dive ended at zero opacity, so this jump across the map is not seen.
    PlaceOn(*to);
    to->ExpandTube(0.5f, true, 0);
    co_await PlayToEnd(JumpOutTubeAnimationName);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->StopLoopedSound(LevelButton::kJellyLoop);
    currentlyOnThisButton = to;
  } else if (jumper_) {
    // Gone into the tube it stands on.
    jumper_->gameObject().SetActive(false);
  }
  if (callback) callback();
}

}  // namespace game
