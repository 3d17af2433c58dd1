/*
 * Plays a counter's rise as one moving column. Count stores the range, has BuildColumn stack a
 * copy of the main text for each number, hides the main text and starts Roll, which slides the
 * column up until the last number stands where the first began. Roll then hides the column and
 * shows the main text again.
 */
#include "game/foundation/rolling_counter_text.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {
namespace {

using engine::Vec2;
namespace ui = engine::ui;

// A label that looks like `source`, under `parent`.
ui::Text* CopyText(const ui::Text& source, ui::RectTransform& parent) {
  const ui::RectTransform& from = source.rectTransform();
  ui::RectTransform* rt = ui::RectTransform::Create(source.gameObject().name(), &parent);
  // Both anchors meet at one point, so the size delta set below is the copy's full size, whatever
  // the parent's size.
  rt->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  rt->SetPivot(from.pivot());
  rt->SetSizeDelta(from.size());
  auto* text = rt->gameObject().AddComponent<ui::Text>();
  text->SetColor(source.color());
  text->material = source.material;
  text->raycastTarget = source.raycastTarget;
  text->fontSize = source.fontSize;
  text->bold = source.bold;
  text->italic = source.italic;
  text->alignment = source.alignment;
  text->wrap = source.wrap;
  text->resizeTextForBestFit = source.resizeTextForBestFit;
  text->resizeTextMinSize = source.resizeTextMinSize;
  text->resizeTextMaxSize = source.resizeTextMaxSize;
  text->supportRichText = source.supportRichText;
  text->lineSpacing = source.lineSpacing;
  return text;
}

}  // namespace

void RollingCounterText::Count(int from, int tar, float countTime) {
  if (!mainCounterText) return;
  currFrom = from;
  currTo = tar;
  // The column must exist before the routine starts, since Roll reads the root's position without
  // a check.
  BuildColumn(from, tar);
  mainCounterText->gameObject().SetActive(false);
  mainCounterText->SetText(std::to_string(tar));
  StartRoutine(Roll(static_cast<float>(tar - from) * 0.05f * countTime));
}

void RollingCounterText::BuildColumn(int from, int tar) {
  if (root) engine::Destroy(&root->gameObject());
  ui::Text& main = *mainCounterText;
  ui::RectTransform* parent = main.rectTransform().parentRect();
  ui::RectTransform* column = ui::RectTransform::Create("CounterTexts", parent);
  column->SetAnchoredPosition(Vec2(0));
  root = column;
  // The column's centred anchors and pivot make a copy's anchored position
  // its offset from the column's origin.
  Vec2 mainPlace = Vec2(main.transform().localPosition()) - Vec2(column->transform().localPosition());
  float height = main.rectTransform().size().y;
  for (int i = 0; i <= tar - from; ++i) {
    ui::Text* copy = CopyText(main, *column);
    // Lower rows hold higher numbers: from 3 to 7 gives five copies at offsets 0 to -4 heights,
    // and Roll moves the column up by 4 heights to bring 7 into place.
    copy->rectTransform().SetAnchoredPosition(mainPlace - Vec2(0, static_cast<float>(i) * height));
    copy->SetText(std::to_string(from + i));
  }
}

engine::Routine RollingCounterText::Roll(float duration) {
  float height = mainCounterText->rectTransform().size().y;
  Vec2 start = root->anchoredPosition();
  Vec2 target = start + Vec2(0, static_cast<float>(currTo - currFrom) * height);
  float timer = 0;
  // A negative duration skips the loop altogether; a zero duration still waits a frame and then
  // jumps to the target.
  while (timer <= duration) {
    co_await engine::NextFrame{};
    timer += engine::Time::unscaledDeltaTime();
    float t = duration > 0 ? std::min(timer / duration, 1.0f) : 1.0f;
    // The place is worked out from the fixed start rather than added to, so uneven frames build up
    // no error.
    if (root) root->SetAnchoredPosition(start + (target - start) * t);
  }
  if (root) root->gameObject().SetActive(false);
  if (mainCounterText) mainCounterText->gameObject().SetActive(true);
}

}  // namespace game
