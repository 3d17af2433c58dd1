#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/test_engine.h"

namespace ui_test {

using engine::Vec2;
namespace ui = engine::ui;

/// Engine options for a window of `width` x `height` pixels.
inline testing_support::TestEngine::Options Screen(int width, int height,
                                                   engine::EngineConfig::Video video = engine::EngineConfig::Video::None) {
  testing_support::TestEngine::Options o;
  o.video = video;
  o.width = width;
  o.height = height;
  return o;
}

/// A root canvas scaled from 1920x1080 (matching `match`), with a raycaster.
inline ui::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, float match = 0) {
  ui::RectTransform* rt = ui::RectTransform::Create(name);
  auto* canvas = rt->gameObject().AddComponent<ui::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = rt->gameObject().AddComponent<ui::CanvasScaler>();
  scaler->matchWidthOrHeight = match;
  rt->gameObject().AddComponent<ui::GraphicRaycaster>();
  return canvas;
}

/// A child rectangle with its lower-left corner at `min` and size `size`
/// (canvas units from the parent's lower-left corner).
inline ui::RectTransform* MakeRect(const std::string& name, ui::RectTransform& parent, Vec2 min, Vec2 size) {
  ui::RectTransform* rt = ui::RectTransform::Create(name, &parent);
  rt->SetAnchors(Vec2(0), Vec2(0));
  rt->SetPivot(Vec2(0));
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(min);
  return rt;
}

/// A plain-colour image over a child rectangle.
inline ui::Image* MakeImage(const std::string& name, ui::RectTransform& parent, Vec2 min, Vec2 size,
                            engine::Color color = engine::Color()) {
  auto* image = MakeRect(name, parent, min, size)->gameObject().AddComponent<ui::Image>();
  image->SetColor(color);
  return image;
}

inline void Press(Vec2 p) {
  using engine::InputEvent;
  engine::Input::Inject(InputEvent::Pointer(InputEvent::Type::PointerMove, p));
  engine::Input::Inject(InputEvent::Pointer(InputEvent::Type::PointerDown, p));
}
inline void MoveTo(Vec2 p) {
  engine::Input::Inject(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerMove, p));
}
inline void Release(Vec2 p) {
  engine::Input::Inject(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, p));
}

}  // namespace ui_test
