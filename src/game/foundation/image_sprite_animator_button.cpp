/*
 * Steps an index through a list of sprites in a coroutine that starts on enable and stops on
 * disable. The pointer handlers only set a flag, which the coroutine reads at its next step, so a
 * press does not change the picture at once.
 */
#include "game/foundation/image_sprite_animator_button.h"

#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace game {

void ImageSpriteAnimatorButton::Awake() { image_ = GetComponent<engine::ui::Image>(); }

void ImageSpriteAnimatorButton::OnEnable() { StartAnimation(); }

void ImageSpriteAnimatorButton::OnDisable() { StopAnimation(); }

void ImageSpriteAnimatorButton::StartAnimation() {
  // Stopping the earlier routine first keeps two loops from advancing the same index.
  StopRoutine(sequence_);
  sequence_ = StartRoutine(Flip());
}

void ImageSpriteAnimatorButton::StopAnimation() {
  StopRoutine(sequence_);
  index = 0;
}

engine::Routine ImageSpriteAnimatorButton::Flip() {
  while (isActiveAndEnabled() && !defaultSprites.empty()) {
    auto i = static_cast<std::size_t>(index);
    const auto& sprites = isOnPointerDown && i < selectedSprites.size() ? selectedSprites : defaultSprites;
    if (image_ && i < sprites.size()) image_->SetSprite(sprites[i]);
    // The default list sets the cycle: with 4 sprites, index 3 wraps to 0.
    index = static_cast<int>((i + 1) % defaultSprites.size());
    co_await engine::Seconds{secBetweenSprites};
  }
}

void ImageSpriteAnimatorButton::OnPointerDown(engine::ui::PointerEventData&) { isOnPointerDown = true; }

void ImageSpriteAnimatorButton::OnPointerExit(engine::ui::PointerEventData&) { isOnPointerDown = false; }

}  // namespace game
