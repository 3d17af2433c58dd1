/*
 * Covers and uncovers the screen with an animated ink effect, mainly around a scene change. `Show`
 * and `Hide` both go through `Play`, which refuses to overlap a running transition, starts the
 * animator state and leaves the ending to a routine. That routine frees the handler for the next
 * transition, stops the drawing, raises the event and runs the callback. `Show` turns the main
 * canvas's input off and only the end of a `Hide` turns it on again, so each cover needs a later
 * `Hide`.
 */
#include "game/foundation/transition_effect_handler.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/create_transition_rt.h"
#include "game/foundation/logger.h"
#include "game/foundation/transition_image.h"
#include "game/foundation/transition_shaders.h"

namespace game {

// Static, so listeners subscribe without needing a handler instance.
engine::Event<TransitionType, bool> TransitionEffectHandler::onTransitionStateChange_;

namespace {

constexpr float kInkFlowSeconds = 0.7f;
constexpr float kInkFlowOutSeconds = 0.6f;
// Above every screen and popup of the game.
constexpr int kInkSortingOrder = 30000;

// "InkFlow" and "InkFlowOut" drive the ink pass of the handler's own
// CreateTransitionRT; both ease in and out.
std::shared_ptr<engine::AnimatorController> InkController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer& layer = controller->layer(0);
  // Has no tracks, so it writes nothing to the ink material.
  layer.AddState("Idle", 1.0f);
  auto addFlow = [&](std::string_view name, float seconds, float flowOut) {
    // The state lasts as long as its progress track, and `WaitForAnimation` takes its waiting time
    // from this length.
    engine::AnimatorState& state = layer.AddState(std::string(name), seconds);
    state.AddTrack<float>()
        .SetInterpolation(engine::KeyInterpolation::EaseInOut)
        .AddKey(0, 0)
        .AddKey(seconds, 1)
        .Bind<CreateTransitionRT>([](CreateTransitionRT& fx, float progress) {
          if (fx.mat) fx.mat->SetFloat("_Progress", progress);
        });
    // A single key holds the value for the whole state, telling the shared material which
    // direction is playing.
    state.AddTrack<float>().AddKey(0, flowOut).Bind<CreateTransitionRT>([](CreateTransitionRT& fx, float value) {
      if (fx.mat) fx.mat->SetFloat("_FlowOut", value);
    });
  };
  addFlow(TransitionEffectHandler::inkFlowInAnimationStateName, kInkFlowSeconds, 0);
  addFlow(TransitionEffectHandler::inkFlowOutAnimationStateName, kInkFlowOutSeconds, 1);
  return controller;
}

engine::Vec2 InkTextureSize() {
  // Each side is at least 1 pixel, so a screen reported as 0 x 0 still gives a valid texture size.
  return engine::Vec2(std::max(1, engine::Screen::width()), std::max(1, engine::Screen::height()));
}

engine::GameObject* BuildHandler() {
  auto* root = engine::GameObject::Create("TransitionEffectHandler");
  auto* camera = root->AddComponent<engine::Camera>();
  camera->SetCullingMask(0);  // it draws nothing of the scene, only the ink pass
  camera->SetBackgroundColor(engine::Color(0, 0, 0, 0));
  engine::Vec2 size = InkTextureSize();
  camera->SetTargetTexture(engine::RenderTexture::Create(static_cast<int>(size.x), static_cast<int>(size.y)));
  root->AddComponent<CreateTransitionRT>()->mat = TransitionShaders::CreateInkMaterial();
  // Unscaled time matches the real-time wait in `WaitForAnimation`; on game time, a paused game
  // would freeze the ink while the wait ran out.
  root->AddComponent<engine::Animator>(InkController())->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  root->AddComponent<engine::AudioSource>()->SetVolume(0.8f);
  // Added after the camera, ink pass, animator and audio source, so they are already there when
  // `OnAwake` looks them up.
  root->AddComponent<TransitionEffectHandler>()->whooshClip = engine::AudioClip::Load("Sounds/transitionWhoosh");

  engine::ui::RectTransform* canvasRect = engine::ui::RectTransform::Create("TransitionCanvas");
  canvasRect->transform().SetParent(&root->transform(), false);
  canvasRect->gameObject().AddComponent<engine::ui::Canvas>()->SetSortingOrder(kInkSortingOrder);
  engine::ui::RectTransform* imageRect = engine::ui::RectTransform::Create("TransitionImage", canvasRect);
  imageRect->StretchToParent();
  // The image takes no presses itself; input is blocked through the main canvas's raycaster
  // instead.
  imageRect->gameObject().AddComponent<TransitionImage>()->raycastTarget = false;
  return root;
}

}  // namespace

void TransitionEffectHandler::RegisterTemplate() {
  engine::Resources::RegisterTemplate("TransitionEffectHandler", BuildHandler);
}

bool TransitionEffectHandler::LoadSceneWithTransition(std::string_view scene) {
  // Covering the screen for a scene that never comes would leave it covered
  // with its input off.
  if (!engine::SceneManager::IsRegistered(scene)) {
    Logger::LogError("TransitionEffectHandler: no scene named \"", scene, "\"");
    return false;
  }
  // The callback runs after the ink has flowed in, when the caller's view may no longer be valid,
  // so it keeps its own copy of the name.
  std::string name(scene);
  TransitionEffectHandler* handler = Instance();
  if (!handler) {
    Logger::LogWarning("TransitionEffectHandler: none in this scene; loading \"", name, "\" without the ink");
    engine::SceneManager::LoadScene(name);
    return true;
  }
  // False when a transition is already running; the scene is then not loaded.
  return handler->Show([name] { engine::SceneManager::LoadScene(name); });
}

bool TransitionEffectHandler::Show(std::function<void()> cb) {
  return Play(TransitionType::Show, inkFlowInAnimationStateName, std::move(cb));
}

bool TransitionEffectHandler::Hide(std::function<void()> cb) {
  return Play(TransitionType::Hide, inkFlowOutAnimationStateName, std::move(cb));
}

std::shared_ptr<engine::RenderTexture> TransitionEffectHandler::RenderTexture() const {
  return camera ? camera->targetTexture() : nullptr;
}

void TransitionEffectHandler::OnAwake() {
  camera = GetComponent<engine::Camera>();
  anim = GetComponent<engine::Animator>();
  imgEffect = GetComponent<CreateTransitionRT>();
  whoosh = GetComponent<engine::AudioSource>();
  // Follows the lookups because it works through those fields. The camera and the ink pass stay
  // off except during a transition.
  SetRendering(false);
}

bool TransitionEffectHandler::Play(TransitionType type, std::string_view state, std::function<void()> cb) {
  // A refused request is not queued, and its callback is dropped.
  if (currentlyTransitioning) return false;
  // Checked before the flag is set: only the routine clears the flag, so it must not be set when
  // no routine will be started.
  if (!gameObject().activeInHierarchy()) {
    Logger::LogWarning("TransitionEffectHandler: inactive, no transition played");
    return false;
  }
  currentlyTransitioning = true;
  if (type == TransitionType::Show) {
    SetInput(false);
    // The ink out must start from the picture the ink in left, so only a
    // fresh cover follows a changed screen size.
    MatchTargetToScreen();
  }
  SetRendering(true);
  if (anim) anim->Play(state);
  if (whoosh && whooshClip) whoosh->PlayOneShot(whooshClip);
  onTransitionStateChange_.Raise(type, true);
  StartRoutine(WaitForAnimation(type, std::move(cb)));
  return true;
}

engine::Routine TransitionEffectHandler::WaitForAnimation(TransitionType type, std::function<void()> cb) {
  // The animator needs a frame to enter the state just played; read earlier, the length could be
  // that of the previous state. For the ink in it is 0.7 seconds.
  co_await engine::NextFrame{};
  float length = anim ? anim->GetCurrentAnimatorStateInfo(0).length : 0;
  co_await engine::RealSeconds{length};
  // The flag and the drawing are reset before the listeners and the callback run, so either can
  // start the next transition at once. Reset afterwards, they would cut off the one just started.
  currentlyTransitioning = false;
  SetRendering(false);
  onTransitionStateChange_.Raise(type, false);
  // After a `Show` this runs with input still off; after a `Hide` it runs just before input
  // returns.
  if (cb) cb();
  if (type == TransitionType::Hide) SetInput(true);
}

void TransitionEffectHandler::SetInput(bool enabled) {
  // Looked up on every call because the callback of a `Show` may load another scene, with a
  // different main canvas.
  engine::GameObject* canvas = engine::GameObject::FindWithTag(kMainCanvasTag);
  if (!canvas) return;
  if (auto* raycaster = canvas->GetComponent<engine::ui::GraphicRaycaster>()) raycaster->SetEnabled(enabled);
}

void TransitionEffectHandler::SetRendering(bool on) {
  if (imgEffect) imgEffect->SetEnabled(on);
  if (camera) camera->SetEnabled(on);
}

void TransitionEffectHandler::MatchTargetToScreen() {
  if (!camera) return;
  engine::Vec2 size = InkTextureSize();
  int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  const auto& target = camera->targetTexture();
  if (!target) {
    camera->SetTargetTexture(engine::RenderTexture::Create(width, height));
  } else if (target->width() != width || target->height() != height) {
    // Resized in place, so whoever already holds the shared texture keeps the one being drawn
    // into.
    target->Resize(width, height);
  }
}

}  // namespace game
