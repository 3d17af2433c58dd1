#include "game/foundation/transition_image.h"

#include "engine/render/render_texture.h"

namespace game {

void TransitionImage::Awake() {
  RawImage::Awake();
  stateChange_ = TransitionEffectHandler::OnTransitionStateChange().Add(
      [this](TransitionType type, bool transitioning) { OnTransitionStateChanged(type, transitioning); });
}

void TransitionImage::Start() {
  TransitionEffectHandler* handler = TransitionEffectHandler::Instance();
  if (!handler) {
    SetEnabled(false);  // nothing to show; a bare image would be a white screen
    return;
  }
  texture = handler->RenderTexture();
  SetColor(engine::Color(1, 1, 1, 1));
  SetEnabled(handler->CurrentlyTransitioning());
}

void TransitionImage::OnTransitionStateChanged(TransitionType type, bool transitioning) {
  // The texture may have been made or replaced since the start.
  if (TransitionEffectHandler* handler = TransitionEffectHandler::Instance()) texture = handler->RenderTexture();
  SetEnabled(type != TransitionType::Hide || transitioning);
}

}  // namespace game
