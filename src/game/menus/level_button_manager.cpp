/*
 * Lays out the level map of one world and keeps its gates and buttons for use by the next world
 * shown. InitBUttons drives the work: it looks up the world's level entries, has EnsureGates add
 * the gates still lacking, hides the surplus, fills in each shown button and derives endX_ from
 * the last one. LayPath comes last because it reads the finished button list and endX_. ButtonX
 * and PathY work in map coordinates, so buttons, dots and end markers follow one curve whichever
 * gate they hang under.
 */
#include "game/menus/level_button_manager.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel.h"
#include "game/menus/blueprint_ui.h"
#include "game/menus/level_button.h"
#include "game/menus/lock_gate.h"
#include "game/menus/menu_art.h"
#include "game/player/config_database.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

constexpr float kBadgeDrop = 146;  // from a button's middle down to its number
constexpr float kDotSpacing = 46;

// The slot's middle in map coordinates, half a spacing into its share of the section. Gate 0, slot
// 0 gives 160 + 330 + 120 = 610; gate 1, slot 0 gives 3340, one section of 2730 further on.
float ButtonX(int gate, int slot) {
  return LevelButtonManager::kLeftPad + gate * LevelButtonManager::kSectionWidth + LevelButtonManager::kGateWidth +
         LevelButtonManager::kButtonSpacing * (slot + 0.5f);
}

}  // namespace

// An entry without the prefix is returned whole; "Levels/12" gives "12".
std::string LevelButtonManager::LevelName(const std::string& entry) {
  constexpr std::string_view kPrefix = "Levels/";
  const auto at = entry.find(kPrefix);
  return at == std::string::npos ? entry : entry.substr(at + kPrefix.size());
}

// The two sines add up to at most 90 either way of the middle line.
float LevelButtonManager::PathY(float x) { return 70 * std::sin(x / 290) + 20 * std::sin(x / 117 + 1.1f); }

void LevelButtonManager::OnEnable() {
  // Before the gates under it are enabled: they add their targets anew.
  if (ConfigDatabase* config = ConfigDatabase::Instance()) config->gates.clear();
}

// Only adds gates: those already there keep their place and number, since a new number is the
// list's current length. A smaller count changes nothing.
void LevelButtonManager::EnsureGates(int count) {
  auto* content = ui::RectTransform::Of(gameObject());
  GuiPanel* screen = GetComponentInParent<GuiPanel>();
  while (static_cast<int>(lockGates.size()) < count) {
    const int number = static_cast<int>(lockGates.size());
    LockGate* gate = LockGate::Build(*content, number, GateTarget(number));
    auto* rect = ui::RectTransform::Of(gate->gameObject());
    rect->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
    rect->SetPivot(Vec2(0, 0.5f));
    rect->SetSizeDelta(Vec2(kSectionWidth, 760));
    rect->SetAnchoredPosition(Vec2(kLeftPad + number * kSectionWidth, 0));
    if (auto* picture = gate->GateObjectTransform.Get()) {
      picture->SetAnchoredPosition(Vec2(40, PathY(kLeftPad + number * kSectionWidth + 160)));
    }
    for (int slot = 0; slot < kLevelsPerGate; ++slot) {
      LevelButton* button = LevelButton::Build(*rect);
      auto* buttonRect = ui::RectTransform::Of(button->gameObject());
      buttonRect->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
      const float x = ButtonX(number, slot);
      // The x is made relative to the gate's left edge, but the height is taken at the map x, so
      // the curve runs on unbroken from one gate to the next.
      buttonRect->SetAnchoredPosition(Vec2(x - (kLeftPad + number * kSectionWidth), PathY(x) + 20));
      button->gate = gate;
    }
    lockGates.emplace_back(gate);
    // Gates made after the screen loaded join its buttons here.
    if (screen && !screen->buttons.empty()) {
      for (GuiButton* guiButton : gate->gameObject().GetComponentsInChildren<GuiButton>(true)) {
        guiButton->InitDinamicCreated(true);
      }
    }
  }
}

void LevelButtonManager::InitBUttons(int packId) {
  initializedLevelButtons.clear();
  buttons.clear();
  tutorialHighlighted = false;
  ConfigDatabase* config = ConfigDatabase::Instance();
  const std::vector<std::string> none;
  const std::vector<std::string>& names =
      config && packId >= 0 && packId < static_cast<int>(config->Levels().size()) ? config->Levels()[packId].LevelNames()
                                                                                  : none;
  const int n = static_cast<int>(names.size());
  if (comingSoon) comingSoon->SetActive(n < kCompleteWorld);
  if (endTube) endTube->SetActive(n >= kCompleteWorld);

  // A gate for every started group of ten, so that the levels after the
  // last full group have buttons too.
  const int gatesNeeded = (n + kLevelsPerGate - 1) / kLevelsPerGate;
  EnsureGates(gatesNeeded);
  for (int g = 0; g < static_cast<int>(lockGates.size()); ++g) {
    LockGate* gate = lockGates[static_cast<std::size_t>(g)].Get();
    if (!gate) continue;
    gate->gameObject().SetActive(g < gatesNeeded);
    int slot = 0;
    // Buttons hidden for a shorter world must be found again, hence the search through inactive
    // ones too. With 23 levels three gates show, and the third keeps slots 0 to 2, because 20 to
    // 22 are below 23.
    for (LevelButton* button : gate->gameObject().GetComponentsInChildren<LevelButton>(true)) {
      button->gameObject().SetActive(g * kLevelsPerGate + slot < n);
      ++slot;
    }
  }
  for (const auto& gate : lockGates) {
    if (!gate || !gate->gameObject().activeSelf()) continue;
    // Only active buttons are wanted here, so that entry i of the list pairs with names[i] below.
    for (LevelButton* button : gate->gameObject().GetComponentsInChildren<LevelButton>()) buttons.emplace_back(button);
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    LevelButton& button = *buttons[i];
    button.levelNumber = static_cast<int>(i) + 1;
    button.level = LevelName(names[i]);
    button.Initialize();
    if (button.blueprintContainer) {
      // Icons from the previous build go first, or they would pile up with the new one.
      for (engine::Transform* child : button.blueprintContainer->transform().children()) {
        engine::Destroy(&child->gameObject());
      }
      const UnlockableItems kind =
          config ? config->GetBlueprintTypeByLevelNumber(packId, button.levelNumber) : UnlockableItems::None;
      if (kind != UnlockableItems::None) Blueprint_UI::Create(*button.blueprintContainer, kind);
    }
    // Should two entries share a name, the later button takes the place in the map.
    initializedLevelButtons[button.level] = &button;
  }

  // With 23 levels the last button is gate 2, slot 2, at 6550, and the end stands at 6862. The
  // empty case is split off because n - 1 would be negative there.
  const float lastX = buttons.empty() ? kLeftPad : ButtonX((n - 1) / kLevelsPerGate, (n - 1) % kLevelsPerGate);
  endX_ = lastX + kButtonSpacing * 1.3f;
  for (const auto& end : {comingSoon, endTube}) {
    if (auto* rect = end ? ui::RectTransform::Of(*end) : nullptr) rect->SetAnchoredPosition(Vec2(endX_, PathY(endX_) + 20));
  }
  if (auto* content = ui::RectTransform::Of(gameObject())) {
    content->SetSizeDelta(Vec2(endX_ + 420, content->sizeDelta().y));
  }
  LayPath();
}

void LevelButtonManager::LayPath() {
  if (!path) return;
  for (engine::Transform* child : path->transform().children()) engine::Destroy(&child->gameObject());
  const float start = kLeftPad + 60;
  auto circle = engine::Sprites::Get("shapes/circle");
  std::vector<float> stops;
  for (const auto& button : buttons) {
    if (auto* rect = button ? ui::RectTransform::Of(button->gameObject()) : nullptr) {
      // A button's position is relative to its gate, so the gate's is added to get back to map
      // coordinates.
      stops.push_back(rect->parentRect()->anchoredPosition().x + rect->anchoredPosition().x);
    }
  }
  stops.push_back(endX_);
  float from = start;
  for (float stop : stops) {
    // Dots from just past one stop to just before the next, along the path.
    for (float x = from + kDotSpacing; x < stop - 50; x += kDotSpacing) {
      const Vec2 at(x, PathY(x) + 20 - kBadgeDrop);
      MenuArt::Picture(*path, "DotShadow", circle, Vec2(22, 12), Color(0.1f, 0.1f, 0.2f, 0.18f), at + Vec2(0, -9));
      MenuArt::Picture(*path, "Dot", circle, Vec2(22), Color(1.0f, 0.97f, 0.9f, 0.95f), at);
    }
    from = stop + 10;
  }
}

void LevelButtonManager::SetLockGates() {
  for (const auto& gate : lockGates) {
    if (gate) gate->CheckUnlock();
  }
}

// Goes by the gate's own index, not its place in the list, and also finds gates hidden for the
// shown world.
LockGate* LevelButtonManager::GateNumbered(int number) const {
  for (const auto& gate : lockGates) {
    if (gate && gate->index == number) return gate.Get();
  }
  return nullptr;
}

}  // namespace game
