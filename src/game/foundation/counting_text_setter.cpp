/*
 * Pushes both limits into the text's material every frame, so changed limits reach it without a
 * further call.
 */
#include "game/foundation/counting_text_setter.h"

#include "engine/render/material.h"
#include "engine/ui/text.h"

namespace game {

void CountingTextSetter::Update() {
  if (!text || !text->material) return;
  text->material->SetFloat(yLowerLimitPropertyName, yLower);
  text->material->SetFloat(yUpperLimitPropertyName, yUpper);
}

}  // namespace game
