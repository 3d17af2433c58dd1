/*
 * Puts together one palette card in code and records its parts in the entry component that sits on
 * the card's own button. The picture, the unlocked group, the locked group, the counter tag and
 * the outline are separate children, so each can be switched or filled without touching the
 * others. Two local helpers make the coloured plates and the captions, and both turn off ray hits
 * so that a tap on any of them still counts for the card. Build leaves the picture, the level text
 * and the count unfilled; the handles it stores are the way to fill them later.
 */
#include "game/editor/item_elem.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/editor/editor_sprites.h"
#include "game/editor/limited_item_counter.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Vec2;

constexpr Vec2 kCard{150, 150};

// Sliced drawing stretches only the middle of the button sprite, so one picture serves a 78 by 38
// badge and a 150 by 150 veil with equal corners.
ui::Image* Face(ui::RectTransform& parent, const char* name, Vec2 size, engine::Color color) {
  ui::Image* image = DC::CreateImage(parent, size);
  image->gameObject().SetName(name);
  image->SetSprite(DC::ButtonSprite());
  image->type = ui::Image::Type::Sliced;
  image->SetColor(color);
  image->raycastTarget = false;
  return image;
}

ui::Text* Caption(ui::RectTransform& parent, const char* name, int size, engine::Color ink) {
  ui::Text* text = DC::CreateText(parent, "", size, ink);
  text->gameObject().SetName(name);
  text->bold = true;
  text->raycastTarget = false;
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->wrap = false;
  return text;
}

}  // namespace

itemElem* itemElem::Build(ui::RectTransform& parent) {
  ui::Button* card = DC::CreateButton(parent, "", P::panel, kCard);
  card->gameObject().SetName("ItemElem");
  ui::RectTransform& root = *ui::RectTransform::Of(card->gameObject());
  auto* entry = card->gameObject().AddComponent<itemElem>();
  entry->selectButton = card;

  ui::Image* picture = DC::CreateImage(root, Vec2(128));
  picture->gameObject().SetName("Preview");
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  entry->previewImages.emplace_back(picture);

  // The "Unlocked" and "Locked" groups each cover the whole card, and switching one object shows
  // or hides everything inside it. The picture and the counter hang on the root instead, so they
  // stay in either state.
  ui::RectTransform* open = ui::RectTransform::Create("Unlocked", &root);
  open->StretchToParent();
  entry->unlocked = &open->gameObject();
  ui::Image* badge = Face(*open, "New", Vec2(78, 38), P::accent);
  // Anchor and pivot are both the top right corner, so the offset moves the badge 6 units past the
  // card's right edge and 10 past its top.
  badge->rectTransform().SetAnchors(Vec2(1, 1), Vec2(1, 1));
  badge->rectTransform().SetPivot(Vec2(1, 1));
  badge->rectTransform().SetAnchoredPosition(Vec2(6, 10));
  ui::Text* fresh = Caption(badge->rectTransform(), "Label", 24, P::lightText);
  fresh->SetText(LocalizationManager::Text("ID_EDITOR_NEW"));
  fresh->rectTransform().StretchToParent();
  entry->newItem = &badge->gameObject();

  ui::RectTransform* shut = ui::RectTransform::Create("Locked", &root);
  shut->StretchToParent();
  entry->locked = &shut->gameObject();
  ui::Image* veil = Face(*shut, "Veil", kCard, P::text.WithAlpha(0.35f));
  veil->rectTransform().StretchToParent();
  ui::Image* padlock = DC::CreateImage(*shut, Vec2(60));
  padlock->SetSprite(EditorSprites::IconSprite(EditorSprites::Icon::Lock));
  padlock->SetColor(P::lightText);
  padlock->raycastTarget = false;
  padlock->rectTransform().SetAnchoredPosition(Vec2(0, 14));
  ui::Image* plate = Face(*shut, "Plate", Vec2(132, 40), P::text.WithAlpha(0.8f));
  plate->rectTransform().SetAnchoredPosition(Vec2(0, -48));
  ui::Text* level = Caption(plate->rectTransform(), "UnlockText", 24, P::lightText);
  level->rectTransform().StretchToParent(4, 0, 4, 0);
  // Wrapping is off for captions, so a long text has to shrink to stay on the plate: from 24 down
  // to 16 at the smallest.
  level->resizeTextForBestFit = true;
  level->resizeTextMinSize = 16;
  level->resizeTextMaxSize = 24;
  entry->unlockText = level;

  ui::Image* tag = Face(root, "Counter", Vec2(92, 38), P::text.WithAlpha(0.8f));
  tag->rectTransform().SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  tag->rectTransform().SetPivot(Vec2(0.5f, 0));
  tag->rectTransform().SetAnchoredPosition(Vec2(0, 6));
  ui::Text* count = Caption(tag->rectTransform(), "Count", 26, P::lightText);
  count->rectTransform().StretchToParent();
  auto* counter = tag->gameObject().AddComponent<LimitedItemCounter>();
  counter->textRenderer = count;
  // The card stands for no kind yet, so its counter starts on the empty type.
  counter->SetType(ItemType::Null);
  entry->counter = counter;

  // The chosen card wears the editor's bright outline.
  ui::Image* ring = DC::CreateImage(root, kCard + Vec2(16));
  // At 166 by 166 the outline reaches 8 units past each edge of the card.
  ring->gameObject().SetName("Chosen");
  ring->SetSprite(EditorSprites::Frame());
  ring->type = ui::Image::Type::Sliced;
  ring->raycastTarget = false;
  entry->chosen = &ring->gameObject();
  // The handle must be set before this call, because SetChosen does nothing when it finds no ring.
  entry->SetChosen(false);
  return entry;
}

void itemElem::SetChosen(bool on) {
  if (engine::GameObject* ring = chosen.Get()) ring->SetActive(on);
}

}  // namespace game
