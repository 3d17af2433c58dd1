#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_popup.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class Profile;
class ShopItem;

/// The page the shop opens on.
enum class ShopPopupType {
  coin = 0, vial1 = 1, vial2 = 2, vial3 = 3, vial4 = 4, vial5 = 5, glassEnergy = 6, glassLifeTime = 7,
  recipe = 8, gate = 9, reviveTokken = 10, vialPopup = 11
};

/// "Shop Popup": one page of cards chosen by the opener ("type"), under a
/// header of the player's coins, revive tokens and DNA. It freezes the game
/// while it is open and gives the time scale it found back when it closes.
///
/// Open values: "type" (int, required), "info" (a list of liquid ids for the
/// liquid page, the gate index for the gate page, the recipe index for the
/// recipe page; kept from the last opening when missing) and "price" (int,
/// the recipe's DNA price, for the recipe page).
class ShopPopupPanel : public VrelGuiPopup {
 public:
  static constexpr const char* kId = ScreenIds::kShopPopup;
  static constexpr int kLayer = 50;
  static constexpr const char* kTypeEntry = "type";
  static constexpr const char* kInfoEntry = "info";
  static constexpr const char* kPriceEntry = "price";

  /// The value of "info": none, an index, or a list of liquid ids.
  using AdditionalInfo = std::variant<std::monostate, int, std::vector<int>>;

  /// Registers the "Shop Popup" template.
  static void RegisterTemplate();
  /// Points the profile's shop hook here: a purchase short of coins closes
  /// the shop and opens it again on its coin page; `OpenVialShop` opens the
  /// liquid page for one liquid.
  static void ConnectProfile(Profile& profile);
  /// Opens "Shop Popup" on a page, with the liquid ids for the liquid page.
  static void Open(ShopPopupType page, std::vector<int> liquids = {});

  /// The last shop made in the loaded scenes, or null.
  static ShopPopupPanel* Instance();

  const AdditionalInfo& additionalInfo() const { return additionalInfo_; }
  /// Keeps the value, then runs `AdditionalFunctions` unless it has no
  /// handler.
  void SetAdditionalInfo(AdditionalInfo info);
  /// The liquid ids of "info", empty when it holds none.
  std::vector<int> InfoLiquids() const;
  /// The index of "info", or nothing.
  std::optional<int> InfoIndex() const;

  /// Run whenever "info" is set: the shown cards refresh on it, and the
  /// recipe book adds its page refresh before it opens the recipe page.
  engine::Sink<> AdditionalFunctions() { return engine::Sink(additionalFunctions_); }
  /// Runs the handlers once and removes them all (after a recipe bought).
  void RunAndClearAdditionalFunctions();
  /// Raised at once with the gate index when a gate has been paid for; the
  /// map that asked for the gate page opens it. Without a handler the gate
  /// card is not offered.
  engine::Sink<int> GateBought() { return engine::Sink(gateBought_); }
  bool CanSellGates() const { return !gateBought_.IsEmpty(); }
  /// Grants the paid gate (see GateBought).
  void UnlockGate(int index) { gateBought_.Raise(index); }

  /// Shows or hides the counters, then writes them.
  void SetupHeader(bool showCoin, bool showToken, bool showSnipet);
  void UpdateHeaderText();
  /// The close button: marks the return for the results screen and closes.
  void ClosePopup();
  /// A rewarded video gives the time scale back when it ends; while the shop
  /// stays open the game stays frozen.
  void KeepGameFrozen();
  bool isFreezingTime() const { return frozeTime_; }

  void OnOpened(const GuiMessages& messages) override;
  /// The back key closes the shop as its close button does.
  bool OnBackButtonPressed() override;
  void OnWillClosed(const std::string& screenId) override;

  // Set by the template.
  engine::Handle<engine::ui::Text> coinText, reviveTokenText, recipeFragmentText;
  engine::Handle<engine::ui::Text> titleText;
  engine::Handle<engine::GameObject> liquidObject, coinObject, tokenObject, gateObject, recipeObject;
  /// The recipe page's card, which takes the price of the opening.
  engine::Handle<ShopItem> recipeItem;

 protected:
  void OnDestroy() override;

 private:
  void ShowPage(ShopPopupType page, const GuiMessages& messages);
  void HideAllPages();
  void GiveTimeBack();

  AdditionalInfo additionalInfo_;
  engine::Event<> additionalFunctions_;
  engine::Event<int> gateBought_;
  engine::ScopedConnection coinChanged_;
  bool frozeTime_ = false;
  float foundTimeScale_ = 1;
};

}  // namespace game
