/*
 * Shows the five liquid stocks from the player's data and sells one capacity level at a time for
 * coins. A machine fills the handles, partly through BuildUpgradeButton, and then calls Show,
 * which writes the current numbers into whichever handles are set. Upgrade charges the player,
 * raises the capacities, calls Show again and saves. The object keeps only handles and upgrade
 * settings; the stocks, the level and the price live in PlayerData.
 */
#include "game/lab/liquid_stock.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_events.h"
#include "game/lab/lab_support.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"

namespace game {

using engine::Vec2;

// The tolerance hides float noise, so 9.99996 gives "10", while 2.5 goes through %g as "2.5". The
// integer path also keeps a large whole number such as 1000000 from being written as 1e+06.
std::string LiquidStock::Format(float value) {
  if (std::abs(value - std::round(value)) < 1e-4f) return std::to_string(static_cast<long long>(std::lround(value)));
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void LiquidStock::Show() const {
  PlayerData* data = LabSupport::playerData();
  if (!data) return;
  for (int i = 0; i < 5; ++i) {
    const float stock = data->Liquid(i + 1), capacity = data->LiquidCapacity(i + 1);
    if (texts[i]) texts[i]->SetText(Format(stock) + "/" + Format(capacity));
    // A capacity of 0 gives an empty tank instead of a division by zero.
    if (levels[i]) levels[i]->fillAmount = capacity > 0 ? stock / capacity : 0;
  }
  if (priceText) priceText->SetText(std::to_string(data->liquidUpgradePrice));
  const bool more = data->currentLiquidLevel < upgradeLimit;
  if (upgradeText) upgradeText->SetText(LabSupport::Localized(more ? "ID_UPGRADE" : "ID_UPGRADE_MAX"));
  if (upgradeButton && !more) upgradeButton->SetInteractable(false);
  if (counterText) counterText->SetText(std::to_string(data->currentLiquidLevel) + "/" + std::to_string(upgradeLimit));
}

bool LiquidStock::Upgrade(bool coinEvent) const {
  PlayerData* data = LabSupport::playerData();
  Profile* profile = LabSupport::profile();
  // The last level is ruled out before any coin is taken.
  if (!data || !profile || data->currentLiquidLevel >= upgradeLimit) return false;
  const int price = data->liquidUpgradePrice;
  if (!profile->UseCoin(price)) return false;
  if (coinEvent) LabEvents::UseCoin("CreatorMachineUpgradeLiquid", price, true);
  const float more = static_cast<float>(increaseLiquid);
  data->maxGreenLiquid += more;
  data->maxBlueLiquid += more;
  data->maxBlackLiquid += more;
  data->maxRedLiquid += more;
  data->maxWhiteLiquid += more;
  data->currentLiquidLevel += 1;
  // `price` was copied before this step: with the default increase, a price of 300 is charged and
  // reported as 300 and becomes 500 for the next level.
  data->liquidUpgradePrice += increaseUpgradePrice;
  Show();
  profile->Save(false);
  return true;
}

void LiquidStock::BuildUpgradeButton(engine::ui::RectTransform& parent, Vec2 position, Vec2 size) {
  engine::ui::Button* button = LabArt::Button(parent, "UpgradeButton", engine::Color::FromHex(0x7B6CD9), position, size);
  engine::ui::RectTransform& face = LabArt::Face(*button);
  // The label and the level on top, the price under them.
  upgradeText = LabArt::Label(face, "Text", "", 30, LabArt::kCream, Vec2(0, size.y / 2 - 30), Vec2(size.x - 24, 38));
  LabArt::Bold(upgradeText.Get());
  counterText = LabArt::Label(face, "Level", "", 26, LabArt::kCream.WithAlpha(0.85f), Vec2(0, size.y / 2 - 64),
                              Vec2(size.x - 24, 30));
  engine::ui::Image* tag = engine::ui::DefaultControls::CreatePanel(face, Vec2(size.x - 30, 60));
  tag->rectTransform().SetAnchoredPosition(Vec2(0, -size.y / 2 + 46));
  // The tag lies over the button's face, so it must not catch the press meant for the button.
  tag->raycastTarget = false;
  LabArt::CoinIcon(tag->rectTransform(), Vec2(-(size.x - 30) / 2 + 32, 0), 44);
  priceText = LabArt::Label(tag->rectTransform(), "Price", "", 34, LabArt::kInk, Vec2(16, 0), Vec2(size.x - 100, 46));
  LabArt::Bold(priceText.Get());
  upgradeButton = button;
}

}  // namespace game
