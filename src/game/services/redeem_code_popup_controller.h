#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_popup.h"
#include "game/services/player_link.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

/// The gift server's answer to a code.
struct RedeemResult {
  int errcode = 0;
  std::string errmsg;
  /// Item key and count, in the answer's order (read only on success).
  std::vector<std::pair<std::string, long long>> res;

  /// None for a body that is not such an answer.
  static std::optional<RedeemResult> Read(const std::string& body);
};

/// "Redeem Code Popup": the player types a gift code, the gift server says
/// what it is worth, and the items are paid into the stock and listed. The
/// request goes to the address of `ServiceHosts::kGiftServer`; the device
/// is named by its install id only. Main thread.
class RedeemCodePopupController : public VrelGuiPopup {
 public:
  static constexpr const char* kId = ScreenIds::kRedeemCodePopup;
  static constexpr int kLayer = 50;
  static constexpr const char* kPath = "/game/gift/info/";
  static constexpr int kPort = 10018;
  static constexpr double kTimeoutSeconds = 5;
  /// The gift server's id of this game.
  static constexpr const char* kAppId = "5e0b3c7a9d2f4e61a8c4b7d03f9e2a56";
  /// A count above this is not a gift but a fault (or a forgery): nothing is paid.
  static constexpr long long kMaxCount = 100000;
  static constexpr std::size_t kMaxCodeLength = 64;

  /// Registers the "Redeem Code Popup" template.
  static void RegisterTemplate();

  /// The item of a gift key, its liquid id and its label key; none for keys
  /// the game does not pay.
  struct Item {
    GiftItem item;
    int liquidId;
    const char* labelKey;
  };
  static std::optional<Item> ItemOf(const std::string& key);

  /// The submit button: sends the typed code, unless it is empty or a
  /// request is under way.
  void Submit();
  /// The close button.
  void ClosePopup();
  void ShowTips(const std::string& text, bool isError);

  engine::Handle<engine::ui::InputField> input;
  engine::Handle<engine::ui::Text> tips;
  engine::Handle<engine::GameObject> blocker;

 protected:
  void OnEnable() override;

 private:
  engine::Routine RequestRedeemResult(std::string code);
  void PayRewards(const RedeemResult& result);

  bool waiting_ = false;
};

}  // namespace game
