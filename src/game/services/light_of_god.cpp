/*
 * Builds the redeem button and, in debug builds, the corner spots and the developer panel, then
 * runs the tap sequence that opens it. Each spot sends its number to InputNum, which tracks
 * progress in index and valid. A full match shows the panel, turns logging on and prints the event
 * counts. OnEnable resets the sequence, so leaving the screen and coming back gives a new try.
 */
#include "game/services/light_of_god.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/logger.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_ids.h"
#include "game/services/plugin_manager.h"
#include "game/services/service_screens.h"
#include "game/services/service_texts.h"
#include "game/services/trelm_analytics.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using engine::Color;
using engine::Vec2;

constexpr Vec2 kSpot(150, 150);
constexpr Vec2 kPanel(1100, 820);

// The order of the corners gives the numbers kSequence uses, so the two must change together.
void BuildTapSpots(ui::RectTransform& root, LightOfGod& owner) {
  const Vec2 corners[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
  engine::Handle<LightOfGod> self = &owner;
  for (int i = 0; i < 4; ++i) {
    ui::RectTransform* spot = ui::RectTransform::Create("Tap" + std::to_string(i), &root);
    spot->SetAnchors(corners[i], corners[i]);
    // With the pivot in the same corner as the anchor, the spot lies fully inside the screen's
    // edges.
    spot->SetPivot(corners[i]);
    spot->SetSizeDelta(kSpot);
    // Invisible, yet it takes the tap.
    auto* face = spot->gameObject().AddComponent<ui::Image>();
    face->SetColor(Color(1, 1, 1, 0));
    auto* button = spot->gameObject().AddComponent<ui::Button>();
    button->targetGraphic = face;
    // The handle is tested at each tap, so a click that outlives the component does nothing.
    engine::Forever(button->onClick().Add([self, i] {
      if (self) self->InputNum(i);
    }));
  }
}

// Fills in owner.target and owner.countsText, which InputNum and PrintMTAEvent use later.
void BuildDebugPanel(ui::RectTransform& root, LightOfGod& owner) {
  ui::RectTransform* holder = ui::RectTransform::Create("DebugPanel", &root);
  holder->StretchToParent();
  // A plain dim over the whole screen that takes every touch under the panel.
  ui::Image* dim = DC::CreateImage(*holder, Vec2(1920, 1080));
  dim->SetColor(Palette::text.WithAlpha(0.55f));
  dim->rectTransform().StretchToParent();
  ui::RectTransform* window = ServiceScreens::Window(*holder, kPanel, "ID_DEBUG_PANEL_TITLE", Palette::primary);
  ui::Toggle* invincible = DC::CreateToggle(*window, ServiceTexts::Get("ID_DEBUG_INVINCIBLE"), Vec2(620, 90));
  invincible->gameObject().SetName("Invincible");
  ui::RectTransform::Of(invincible->gameObject())->SetAnchoredPosition(Vec2(0, kPanel.y / 2 - 150));
  // Shows the current setting without firing the change event; the listener is added just after.
  invincible->SetIsOnWithoutNotify(PluginManager::invincible());
  engine::Forever(invincible->onValueChanged().Add([](bool on) { PluginManager::SetInvincible(on); }));

  ui::Text* heading = ServiceScreens::Label(*window, "ID_DEBUG_EVENT_COUNTS", 40, Palette::text);
  heading->rectTransform().SetSizeDelta(Vec2(kPanel.x - 120, 60));
  heading->rectTransform().SetAnchoredPosition(Vec2(0, kPanel.y / 2 - 240));
  ui::Image* sheet = DC::CreatePanel(*window, Vec2(kPanel.x - 120, 470), Palette::field);
  sheet->rectTransform().SetAnchoredPosition(Vec2(0, -120));
  // The sheet is for reading only and lets touches through to what lies beneath.
  sheet->raycastTarget = false;
  ui::Text* counts = DC::CreateText(sheet->rectTransform(), "", 32, Palette::text);
  counts->gameObject().SetName("EventCounts");
  counts->rectTransform().StretchToParent(30, 20, 30, 20);
  counts->alignment = ui::TextAnchor::UpperLeft;
  counts->wrap = true;
  // A long list of events shrinks from size 32 down to 16 to fit the sheet.
  counts->resizeTextForBestFit = true;
  counts->resizeTextMinSize = 16;
  counts->resizeTextMaxSize = 32;
  owner.countsText = counts;

  engine::Handle<engine::GameObject> panel = &holder->gameObject();
  ServiceScreens::CloseButton(*window, [panel] {
    if (panel) panel->SetActive(false);
  });
  // Hidden until the sequence is complete; the close button hides it again in the same way.
  holder->gameObject().SetActive(false);
  owner.target = &holder->gameObject();
}

}  // namespace

LightOfGod* LightOfGod::Build(ui::RectTransform& screen) {
  ui::RectTransform* root = ui::RectTransform::Create("LightOfGod", &screen);
  root->StretchToParent();
  auto* owner = root->gameObject().AddComponent<LightOfGod>();
  ui::Button* redeem = ServiceScreens::WideButton(*root, "RedeemButton", "ID_REDEEM_CODE_BUTTON", Palette::accent,
                                                  Vec2(360, 110));
  engine::Handle<LightOfGod> self = owner;
  engine::Forever(redeem->onClick().Add([self] {
    if (self) self->ShowRedeemPopup();
  }));
  owner->btnRedeem = &redeem->gameObject();
  // Decided at compile time; without the panel, target and countsText stay null, and their users
  // check for that.
  if constexpr (kHasDebugPanel) {
    BuildTapSpots(*root, *owner);
    BuildDebugPanel(*root, *owner);
  }
  return owner;
}

// The switch is read just here, so a change while the screen is open shows at the next enable.
// Without a bridge the button is hidden.
void LightOfGod::OnEnable() {
  index = 0;
  valid = true;
  const TrelmUtil* bridge = TrelmUtil::Instance();
  if (btnRedeem) btnRedeem->SetActive(bridge && bridge->redeemCodeStatus);
}

// Taps 0, 1, 2 bring index to 3. A 3 then moves it to 4, while any other number sets valid to
// false and later taps are ignored until OnEnable.
void LightOfGod::InputNum(int number) {
  if constexpr (!kHasDebugPanel) return;
  if (!valid || index >= static_cast<int>(kSequence.size())) return;
  if (number != kSequence[static_cast<std::size_t>(index)]) {
    valid = false;
    return;
  }
  // The eighth right tap, at index 7, falls through to open the panel.
  if (index + 1 < static_cast<int>(kSequence.size())) {
    ++index;
    return;
  }
  if (target) target->SetActive(true);
  Logger::EnableLog();
  // Locks the sequence once used, so further taps on the corners don't repeat the work.
  valid = false;
  PrintMTAEvent();
}

void LightOfGod::ShowRedeemPopup() {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->OpenPopup(ScreenIds::kRedeemCodePopup);
}

// The log gets the bare text even when it is empty; the panel shows a "no events" line instead.
void LightOfGod::PrintMTAEvent() {
  std::string text;
  for (const auto& [name, count] : TrelmAnalytics::SentCounts()) text += name + ":" + std::to_string(count) + "\n";
  Logger::Log(text);
  if (countsText) countsText->SetText(text.empty() ? ServiceTexts::Get("ID_DEBUG_NO_EVENTS") : text);
}

}  // namespace game
