/*
 * Builds the gift code popup, sends the typed code to the gift server and pays what the answer
 * grants. Submit shows the blocker and starts the request routine, which waits for the exchange,
 * unlocks the popup again and then either shows an error or hands the parsed answer to PayRewards.
 * Payment goes through the player link's hooks, so this code never touches the stock itself. The
 * waiting flag and the blocker together keep a second request from starting while one is under
 * way.
 */
#include "game/services/redeem_code_popup_controller.h"

#include <array>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_info.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/logger.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/services/loading_circle.h"
#include "game/services/plugin_manager.h"
#include "game/services/service_http.h"
#include "game/services/service_screens.h"
#include "game/services/service_texts.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using engine::Color;
using engine::Vec2;

// The port here is only a fallback: ServiceHttp::Url prefers a port written in the stored address.
constexpr ServiceEndpoint kGiftServer{ServiceHosts::kGiftServer, RedeemCodePopupController::kPath,
                                      RedeemCodePopupController::kPort};
constexpr Color kErrorColor = Color::FromHex(0xE0483A);
constexpr Color kTipColor = Color::FromHex(0xFFFDF5);
constexpr Vec2 kWindow(1200, 760);

struct Row {
  const char* key;
  RedeemCodePopupController::Item item;
};
// Keys are matched exactly, case included, so "coin" finds nothing. The number is the liquid id
// that grantGift expects, 1 to 5, and 0 where the item is no liquid. The order of the rows does
// not matter, as the keys are distinct.
constexpr std::array<Row, 8> kItems = {{
    {"WhiteLiquid", {GiftItem::Liquid, 5, "ID_TRELM_ITEM_WHITELIQUID"}},
    {"GreenLiquid", {GiftItem::Liquid, 1, "ID_TRELM_ITEM_GREENLIQUID"}},
    {"BlueLiquid", {GiftItem::Liquid, 2, "ID_TRELM_ITEM_BLUELIQUID"}},
    {"BlackLiquid", {GiftItem::Liquid, 3, "ID_TRELM_ITEM_BLACKLIQUID"}},
    {"RedLiquid", {GiftItem::Liquid, 4, "ID_TRELM_ITEM_REDLIQUID"}},
    {"ReviveToken", {GiftItem::ReviveToken, 0, "ID_TRELM_ITEM_REVIVETOKEN"}},
    {"DNA", {GiftItem::DNA, 0, "ID_TRELM_ITEM_DNA"}},
    {"Coin", {GiftItem::Coin, 0, "ID_TRELM_ITEM_COIN"}},
}};

engine::GameObject* BuildRedeemPopup() {
  using Popup = RedeemCodePopupController;
  ui::RectTransform* root = ScreenTemplate::PopupRoot(Popup::kId, Popup::kLayer, "Window");
  auto* popup = root->gameObject().AddComponent<Popup>();
  ScreenTemplate::Attach(*root, *popup);
  ScreenTemplate::AddBackdrop(*root, 0.55f);
  // The button callbacks hold a handle and test it before use, so a click that comes after the
  // popup has gone does nothing.
  engine::Handle<Popup> self = popup;

  ui::RectTransform* window = ServiceScreens::Window(*root, kWindow, "ID_REDEEM_CODE_TITLE", Palette::accent);
  ui::InputField* input = DC::CreateInputField(*window, ServiceTexts::Get("ID_REDEEM_CODE_PLACEHOLDER"),
                                               Vec2(820, 120));
  input->gameObject().SetName("CodeInput");
  input->characterLimit = static_cast<int>(Popup::kMaxCodeLength);
  ui::RectTransform::Of(input->gameObject())->SetAnchoredPosition(Vec2(0, 90));
  popup->input = input;

  // The hints are written on a darker strip so that the white and red both read.
  ui::Image* strip = DC::CreatePanel(*window, Vec2(920, 180), Palette::text.WithAlpha(0.78f));
  // The strip is 180 high around y = -95, so it spans -185 to -5 and stays clear of the input
  // field, which spans 30 to 150.
  strip->rectTransform().SetAnchoredPosition(Vec2(0, -95));
  strip->raycastTarget = false;
  ui::Text* tips = DC::CreateText(strip->rectTransform(), "", 40, kTipColor);
  tips->gameObject().SetName("Tips");
  tips->rectTransform().StretchToParent(30, 14, 30, 14);
  tips->wrap = true;
  // Server messages are shown here and can be long, so the text wraps and may shrink from 40 down
  // to 22.
  tips->resizeTextForBestFit = true;
  tips->resizeTextMinSize = 22;
  tips->resizeTextMaxSize = 40;
  popup->tips = tips;

  // With a window 760 high, y is -760 / 2 + 110 = -270.
  ServiceScreens::ActionButton(*window, "SubmitButton", "ID_REDEEM_CODE_SUBMIT", Vec2(0, -kWindow.y / 2 + 110), [self] {
    if (self) self->Submit();
  });
  ServiceScreens::CloseButton(*window, [self] {
    if (self) self->ClosePopup();
  });

  // While the gift server thinks, a spinner over the window takes every touch.
  ui::Image* cover = DC::CreatePanel(*window, kWindow, Palette::panel.WithAlpha(0.82f));
  cover->gameObject().SetName("Blocker");
  cover->rectTransform().StretchToParent();
  LoadingCircle::Build(cover->rectTransform(), 180);
  // Hidden until Submit shows it; the request routine hides it again once the exchange ends.
  cover->gameObject().SetActive(false);
  popup->blocker = &cover->gameObject();
  return &root->gameObject();
}

}  // namespace

std::optional<RedeemResult> RedeemResult::Read(const std::string& body) {
  // Parsing without exceptions turns broken JSON into a discarded value, which fails the object
  // test below. The ordered type keeps the items in the server's order, which is also the order
  // they are paid and listed in.
  const auto json = nlohmann::ordered_json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  RedeemResult result;
  const auto code = json.find("errcode");
  // The code is required and must be an integer: without it, success could not be told from
  // failure, as errcode starts at 0.
  if (code == json.end() || !code->is_number_integer()) return std::nullopt;
  const auto value = code->get<long long>();
  // The range is checked on the wide value, before the cast to int could change it.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  result.errcode = static_cast<int>(value);
  if (const auto message = json.find("errmsg"); message != json.end() && message->is_string()) {
    result.errmsg = message->get<std::string>();
  }
  // Items are read only for errcode 0; a refusal keeps its code and message and an empty list.
  if (result.errcode != 0) return result;
  const auto res = json.find("res");
  if (res == json.end() || !res->is_object()) return result;
  for (const auto& [key, count] : res->items()) {
    // One bad count drops only its own item. A count sent as "5" or 5.0 is skipped too, since
    // neither is a JSON integer.
    if (!count.is_number_integer()) {
      Logger::LogWarning("====>>RequestRedeemResult: the count of ", key, " is not a number: ", count.dump());
      continue;
    }
    result.res.emplace_back(key, count.get<long long>());
  }
  return result;
}

void RedeemCodePopupController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildRedeemPopup); }

std::optional<RedeemCodePopupController::Item> RedeemCodePopupController::ItemOf(const std::string& key) {
  for (const Row& row : kItems) {
    if (key == row.key) return row.item;
  }
  return std::nullopt;
}

// Clears what an earlier opening left behind. The handles are tested here and in ShowTips, so a
// call before the builder has set them does no harm.
void RedeemCodePopupController::OnEnable() {
  if (input) input->SetText("");
  ShowTips(ServiceTexts::Get("ID_REDEEM_CODE_TIPS_1"), false);
}

void RedeemCodePopupController::ShowTips(const std::string& text, bool isError) {
  if (!tips) return;
  tips->SetText(text);
  tips->SetColor(isError ? kErrorColor : kTipColor);
}

void RedeemCodePopupController::Submit() {
  // The blocker only stops touches; this flag also turns away calls that come by another way.
  if (waiting_ || !input) return;
  if (input->text().empty()) {
    ShowTips(ServiceTexts::Get("ID_REDEEM_CODE_TIPS_2"), true);
    return;
  }
  if (blocker) blocker->SetActive(true);
  StartRoutine(RequestRedeemResult(input->text()));
}

void RedeemCodePopupController::ClosePopup() {
  if (GuiPanelManager* manager = VrelPanelManagerBase::Instance()) manager->ClosePopup(kId);
}

// The code is taken by value because the routine outlives the call that started it, and the input
// field is cleared before it ends.
engine::Routine RedeemCodePopupController::RequestRedeemResult(std::string code) {
  waiting_ = true;
  // The install id is the only name of this device that leaves it.
  const std::string playerId = engine::DeviceInfo::deviceUniqueIdentifier();
  engine::HttpRequest request;
  request.method = engine::HttpMethod::Post;
  request.form = {{"app_id", kAppId}, {"code", std::move(code)}, {"player_id", playerId}};
  request.headers = {{"player_id", playerId}};
  request.timeoutSeconds = kTimeoutSeconds;
  request.maxResponseBytes = 64 * 1024;
  Logger::Log("====>>RequestCouponResult URL:", ServiceHttp::Url(kGiftServer).value_or("(no address)"));
  // The answer is shared with the HTTP callback, so it stays alive for whichever of the two
  // finishes last.
  auto answer = std::make_shared<ServiceAnswer>();
  co_await ServiceHttp::Exchange(kGiftServer, std::move(request), answer);
  // The popup is unlocked before the answer is judged, so all the exits below leave it usable. The
  // field is cleared on failure as well, and the code must then be typed again.
  waiting_ = false;
  if (blocker) blocker->SetActive(false);
  if (input) input->SetText("");
  const engine::HttpResponse& response = answer->response;
  if (!response.ok()) {
    Logger::LogError("====>>RequestRedeemResult Error:", response.error, "|", response.statusCode);
    ShowTips(ServiceTexts::Fill("error:{0}", {std::to_string(response.statusCode)}), true);
    co_return;
  }
  const std::string body = response.text();
  Logger::Log("====>>RequestRedeemResult:", body);
  const std::optional<RedeemResult> result = RedeemResult::Read(body);
  // A response can arrive well and still be no gift answer; the player then sees its HTTP status,
  // for example "error:200".
  if (!result) {
    Logger::LogError("====>>RequestRedeemResult: not a gift answer");
    ShowTips(ServiceTexts::Fill("error:{0}", {std::to_string(response.statusCode)}), true);
    co_return;
  }
  // A refusal with code 3 and the message "used" reads "errmsg:3 - used".
  if (result->errcode != 0) {
    ShowTips(ServiceTexts::Fill("errmsg:{0} - {1}", {std::to_string(result->errcode), result->errmsg}), true);
    co_return;
  }
  PayRewards(*result);
}

void RedeemCodePopupController::PayRewards(const RedeemResult& result) {
  const PlayerLink& player = PluginManager::player();
  std::string list;
  // Unknown keys are passed over without a log line, and neither they nor refused counts appear in
  // the list shown to the player.
  for (const auto& [key, count] : result.res) {
    const std::optional<Item> item = ItemOf(key);
    if (!item) continue;
    // A count below one would take from the stock; a huge one is no gift either.
    if (count < 1 || count > kMaxCount) {
      Logger::LogWarning("====>>RequestRedeemResult: refused the count ", count, " of ", key);
      continue;
    }
    // The cast cannot overflow, as the count is at most kMaxCount, 100000, here.
    if (player.grantGift) player.grantGift(item->item, item->liquidId, static_cast<int>(count));
    // The entries share one line, with three trailing spaces as the separator; the white liquid's
    // entry has none.
    list += ServiceTexts::Fill(key == "WhiteLiquid" ? "{0}x{1}" : "{0}x{1}   ",
                               {ServiceTexts::Get(item->labelKey), std::to_string(count)});
  }
  // Saved once, after the whole loop, because grantGift itself does not save.
  if (player.saveLocal) player.saveLocal();
  ShowTips(ServiceTexts::Get("ID_REDEEM_CODE_TIPS_3") + "\n<i>" + list + "</i>", false);
}

}  // namespace game
