/*
 * Builds the online levels screen and keeps it current. The builder functions lay out the widgets
 * once and store handles to them in the panel; the Init methods later fill those widgets from the
 * downloaded files, the OnlineLevelManager's lists and the player's purple stars. Rows are thrown
 * away and rebuilt, not updated. Update runs the competition clock, which starts a new round when
 * the time is up. An open crate, held in openedContainer, blocks leaving the screen, rebuilding
 * the main list and scanning.
 */
#include "game/online/online_competition_panel_controller.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/progress_bar.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/screen_template.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_support.h"
#include "game/level/level_manager.h"
#include "game/online/level_editor_item.h"
#include "game/online/level_lists.h"
#include "game/online/online_level_manager.h"
#include "game/online/online_screen_parts.h"
#include "game/online/online_stage.h"
#include "game/online/reward_container.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;
using Panel = OnlineCompetitionPanelController;

namespace {

constexpr Color kWood = Color::FromHex(0xB77B4B);
// Stars of each stage, first to last. BuildCompetition copies them into the loot sections, and
// InitProgressbars passes them to LevelLists::Stages; its loop runs to 3, so the two must change
// together.
constexpr int kStageStars[] = {5, 5, 10};

RectTransform* Anchored(RectTransform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform* rect = RectTransform::Create(name, &parent);
  rect->SetAnchors(anchor, anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

// A reward card of the open crate: the reward's picture over its amount.
OnlineRewardItem* BuildRewardView(RectTransform& parent) {
  RectTransform* card = LabArt::Node(parent, "Reward", Vec2(0), Vec2(190, 220));
  OnlineScreenParts::Card(*card, "Face", Vec2(0), Vec2(190, 220));
  auto* view = card->gameObject().AddComponent<OnlineRewardItem>();
  view->iconHolder = LabArt::Node(*card, "Icon", Vec2(0, 26), Vec2(120));
  using T = OnlineRewardType;
  for (T type : {T::GreenFluid, T::BlueFluid, T::RedFluid, T::PurpleFluid}) {
    // The fluid's number counts from 1 and the vial's index from 0, hence the subtraction. The
    // lambda below captures it by value because it is called after this loop has ended.
    const int mixer = OnlineRewardItem::LiquidOf(type) - 1;
    view->db.push_back({type, nullptr, Color(1, 1, 1, 1),
                        [mixer](RectTransform& h) { LabArt::VialIcon(h, mixer, Vec2(0), 110); }});
  }
  view->db.push_back({T::Coin, nullptr, Color(1, 1, 1, 1), [](RectTransform& h) { LabArt::CoinIcon(h, Vec2(0), 100); }});
  view->db.push_back({T::DNA, nullptr, Color(1, 1, 1, 1), [](RectTransform& h) { LabArt::DnaIcon(h, Vec2(0), 100); }});
  view->db.push_back({T::Token, nullptr, Color(1, 1, 1, 1), [](RectTransform& h) { LabArt::TokenIcon(h, Vec2(0), 96); }});
  view->amountText = LabArt::Bold(LabArt::Label(*card, "Amount", "", 46, LabArt::kInk, Vec2(0, -70), Vec2(170, 60)));
  // The cards stand in the overlay's horizontal layout group, which takes their size from these
  // preferred values.
  auto* layout = card->gameObject().AddComponent<engine::ui::LayoutElement>();
  layout->preferredWidth = 190;
  layout->preferredHeight = 220;
  return view;
}

// The crate's picture: a wooden chest with a lid, a glow behind while it may
// open, and a dark silhouette over it while it may not.
RewardContainer* BuildCrate(RectTransform& parent, Vec2 position, Panel& panel, RectTransform& overlay, int index) {
  // The glow goes into the slot before the button so that it lies behind the crate. It is a child
  // of the slot, not of the crate, so it is not part of the button.
  RectTransform* slot = LabArt::Node(parent, "CrateSlot" + std::to_string(index), position, Vec2(150, 130));
  engine::ui::Image* glow = LabArt::Layer(*slot, "Glow", LabArt::kSoft, Vec2(0), Vec2(250), LabArt::kGold.WithAlpha(0.85f));
  engine::ui::Button* button = LabArt::Button(*slot, "Crate" + std::to_string(index), kWood, Vec2(0), Vec2(150, 130));
  RectTransform& crate = *RectTransform::Of(button->gameObject());
  auto* box = crate.gameObject().AddComponent<RewardContainer>();
  box->glow = glow;
  LabArt::Layer(crate, "Band", "shapes/rounded", Vec2(0, -6), Vec2(150, 18), LabArt::Darker(kWood, 0.7f))->type =
      engine::ui::Image::Type::Sliced;
  LabArt::Layer(crate, "Lock", "shapes/circle", Vec2(0, -6), Vec2(34), LabArt::kGold);
  RectTransform* lid = LabArt::Node(crate, "Lid", Vec2(0, 34), Vec2(166, 56));
  LabArt::Sliced(LabArt::Layer(*lid, "Face", "shapes/rounded", Vec2(0), Vec2(166, 56), LabArt::Lighter(kWood, 0.15f)));
  LabArt::Layer(*lid, "Shine", "shapes/rounded", Vec2(0, 12), Vec2(130, 10), LabArt::Lighter(kWood, 0.5f));
  box->lid = lid;
  engine::ui::Image* dark =
      LabArt::Sliced(LabArt::Layer(crate, "Silhouette", "shapes/rounded", Vec2(0, 10), Vec2(170, 160), Color(0.16f, 0.13f, 0.24f, 0.6f)));
  box->progressbarShiluette = &dark->gameObject();
  // Rewards grow with the stage: crate 0 holds 50 coins, 20 green fluid and 1 DNA; crate 2 holds
  // 150 coins, 40 green fluid and 3 DNA.
  box->rewardPool = {OnlineRewardPack{{{OnlineRewardType::Coin, 50 * (index + 1)},
                                       {OnlineRewardType::GreenFluid, 20 + 10 * index},
                                       {OnlineRewardType::DNA, 1 + index}}}};
  box->sampleItem = BuildRewardView;
  // All crates share this one window. The two lookups below go by node name and use the result at
  // once, so the overlay must be built first, and the names "Rewards" and "Double" must match
  // those in BuildCrateOverlay.
  box->openedWindow = &overlay.gameObject();
  box->rewardsParent = RectTransform::Of(overlay.transform().Find("Window/Rewards")->gameObject());
  box->doubleReward = overlay.transform().Find("Window/Double")->gameObject().GetComponent<engine::ui::Button>();
  // The click handler holds a handle instead of the raw pointer, so a click after the crate is
  // gone does nothing.
  engine::Handle<RewardContainer> self(box);
  engine::Forever(button->onClick().Add([self] {
    if (self) self->Open();
  }));
  return box;
}

// The open crate's window over the screen: its rewards, the video that
// doubles them and the close control of whichever crate is open.
RectTransform* BuildCrateOverlay(RectTransform& window, Panel& panel) {
  RectTransform* overlay = RectTransform::Create("OpenedCrate", &window);
  overlay->StretchToParent();
  RectTransform* box = OnlineScreenParts::PopupWindow(*overlay, Vec2(900, 600), "ID_CRATE_OPENED");
  RectTransform* rewards = LabArt::Node(*box, "Rewards", Vec2(0, 60), Vec2(800, 230));
  auto* row = rewards->gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  row->spacing = 30;
  row->childAlignment = TextAnchor::MiddleCenter;
  engine::Handle<Panel> self(&panel);
  // The crate is looked up at the moment of the click, not when the window is built. That is how
  // one pair of buttons serves every crate, and why a click with no crate open has no effect.
  OnlineScreenParts::Button(*box, "Double", "ID_DOUBLE_REWARD", OnlineScreenParts::kPurple, Vec2(-210, -190),
                            Vec2(380, 120), [self] {
                              if (self && self->openedContainer) self->openedContainer->DoubleRewards();
                            });
  OnlineScreenParts::Button(*box, "Close", "ID_OK", OnlineScreenParts::kGreen, Vec2(210, -190), Vec2(380, 120), [self] {
    if (self && self->openedContainer) self->openedContainer->Close();
  });
  // The window starts hidden; a crate reaches it through its openedWindow field.
  overlay->gameObject().SetActive(false);
  return overlay;
}

// Fills panel.lootSections in stage order, which InitProgressbars relies on when it pairs sections
// with stages by index. `overlay` must already hold its window, because each crate looks up nodes
// in it.
RectTransform* BuildCompetition(RectTransform& window, Panel& panel, RectTransform& overlay) {
  RectTransform* column = Anchored(window, "Competition", Vec2(0, 0.5f), Vec2(300, -50), Vec2(520, 820));
  OnlineScreenParts::Card(*column, "Face", Vec2(0), Vec2(520, 820));
  LabArt::Bold(LabArt::Label(*column, "Header", "ID_COMPETITION", 42, LabArt::kInk, Vec2(0, 350), Vec2(460, 60)));
  OnlineScreenParts::PurpleStar(*column, Vec2(-60, 270), 80);
  panel.purpleStarsText =
      LabArt::Bold(LabArt::Label(*column, "Count", "", 52, OnlineScreenParts::kPurple, Vec2(70, 268), Vec2(140, 70),
                                 TextAnchor::MiddleLeft));
  for (int i = 0; i < 3; ++i) {
    // The rows are 190 apart: y is 120, -70 and -260. The crate sits 6 higher than its bar.
    const float y = 120 - i * 190.0f;
    LootSection section;
    section.starCount = kStageStars[i];
    ProgressBar* bar = ProgressBar::Build(*column, Vec2(300, 60), OnlineScreenParts::kPurple, ValueDisplayType::Value);
    bar->gameObject().SetName("Stage" + std::to_string(i + 1));
    RectTransform::Of(bar->gameObject())->SetAnchoredPosition(Vec2(-80, y));
    section.progressbar = bar;
    section.rContainer = BuildCrate(*column, Vec2(160, y + 6), panel, overlay, i);
    panel.lootSections.push_back(section);
  }
  LabArt::Label(*column, "EndsLabel", "ID_COMPETITION_ENDS", 30, LabArt::kInk.WithAlpha(0.6f), Vec2(0, -330),
                Vec2(460, 44));
  panel.timer = LabArt::Bold(LabArt::Label(*column, "Timer", "", 50, LabArt::kInk, Vec2(0, -376), Vec2(360, 60)));
  return column;
}

// Creates the panel component first, since the buttons need a handle to it, then the lists, the
// crate window and last the competition. The result is the screen's template object, which
// RegisterTemplate hands to the resources under kId.
engine::GameObject* BuildOnlineLevels() {
  RectTransform* root = ScreenTemplate::PanelRoot(Panel::kId, "Window");
  auto* panel = root->gameObject().AddComponent<Panel>();
  ScreenTemplate::Attach(*root, *panel);
  engine::Handle<Panel> self(panel);
  // Wraps a panel method as a click handler that goes through the handle instead of a raw pointer.
  auto call = [self](void (Panel::*f)()) { return OnlineScreenParts::Call(self, f); };
  // Upright, the lists stand over the competition.
  const auto frame =
      OnlineScreenParts::Furnish(*root, "ID_ONLINE_LEVELS", call(&Panel::OnBackButton), Vec2(1140, 1720));
  RectTransform& window = *frame.stage;
  // The number of colours is also the number of daily rows: InitDailyBestButtons stops when they
  // run out, so a fourth colour here would allow a fourth row.
  panel->sprites = {LabArt::kGold, Color::FromHex(0xC9D3E0), Color::FromHex(0xE39A5B)};

  RectTransform* lists = Anchored(window, "Lists", Vec2(1, 0.5f), Vec2(-590, -50), Vec2(1100, 820));
  OnlineScreenParts::Card(*lists, "Daily", Vec2(0, 255), Vec2(1100, 310), OnlineScreenParts::kInset);
  LabArt::Bold(LabArt::Label(*lists, "DailyHeader", "ID_DAILY_BEST", 34, LabArt::kInk, Vec2(-300, 372), Vec2(420, 44),
                             TextAnchor::MiddleLeft));
  RectTransform* daily = LabArt::Node(*lists, "DailyRows", Vec2(0, 236), Vec2(1060, 250));
  auto* dailyRow = daily->gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  dailyRow->spacing = 24;
  dailyRow->childAlignment = TextAnchor::MiddleCenter;
  panel->dailyContainer = daily;
  // Placed at the same spot as the daily rows, so only one of the two may be visible at a time;
  // InitDailyBestButtons switches it.
  engine::ui::Text* empty = LabArt::Label(*lists, "DailyEmpty", "ID_DAILY_EMPTY", 34, LabArt::kInk.WithAlpha(0.55f),
                                          Vec2(0, 236), Vec2(900, 60));
  panel->dailyEmpty = &empty->gameObject();

  const float buttonsY = 50;
  OnlineScreenParts::Button(*lists, "Downloads", "ID_MY_DOWNLOADS", OnlineScreenParts::kBlue, Vec2(-370, buttonsY),
                            Vec2(340, 96), call(&Panel::InitMyLevels));
  OnlineScreenParts::Button(*lists, "TopList", "ID_TOP_LIST", OnlineScreenParts::kOrange, Vec2(0, buttonsY),
                            Vec2(340, 96), call(&Panel::InitTopLevelButtons));
  OnlineScreenParts::Button(*lists, "ScanQr", "ID_SCAN_QR", OnlineScreenParts::kPurple, Vec2(370, buttonsY),
                            Vec2(340, 96), call(&Panel::ReadLevelQr));
  OnlineScreenParts::Card(*lists, "ListBoard", Vec2(0, -240), Vec2(1100, 440), OnlineScreenParts::kInset);
  engine::ui::ScrollRect* scroll = engine::ui::DefaultControls::CreateScrollView(*lists, Vec2(1080, 420));
  scroll->gameObject().SetName("List");
  RectTransform::Of(scroll->gameObject())->SetAnchoredPosition(Vec2(0, -240));
  // Both the downloads and the top list are put into this scroll content, so showing one replaces
  // the other.
  panel->container = scroll->content;

  // The open crate dims the whole screen, not only the stage.
  RectTransform* overlay = BuildCrateOverlay(*frame.window, *panel);
  RectTransform* competition = BuildCompetition(window, *panel, *overlay);
  // The centres are 880 apart and both blocks are 820 high, which leaves a gap of 60 between them.
  frame.shape->PlaceUpright(*lists, Vec2(0, 440));
  frame.shape->PlaceUpright(*competition, Vec2(0, -440));
  // Moved behind its siblings in the order, and so drawn over the stage that holds the lists and
  // the crates.
  overlay->transform().SetAsLastSibling();
  return &root->gameObject();
}

// A level without a stored result counts as 0 stars.
int StarsOf(const MapDataStruct& level) { return ProtectedPlayerPrefs::GetInt(LevelLists::StarsKey(level), 0); }

}  // namespace

OnlineCompetitionPanelController* Panel::Instance() { return engine::FindObjectOfType<Panel>(true); }

void Panel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildOnlineLevels); }

// Refreshes everything that may have changed while the screen was closed. The main list always
// starts with the downloads; the top list appears only on request.
void Panel::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  InitMyLevels();
  InitDailyBestButtons();
  InitProgressbars();
  // Drops a scan request left over from an earlier visit, which would otherwise open the scanner
  // at the next focus.
  shareButtonPressed = false;
  PlayerData* data = LabSupport::playerData();
  if (data && data->firstOnlineLevel && !data->firstOnlineStarsPopUp) {
    if (GuiPanelManager* panels = GuiPanelManager::Instance()) panels->OpenPopup(ScreenIds::kOnlineStarsPopup);
    // Set and saved straight away, so the popup about the first online stars does not come again
    // at the next opening.
    data->firstOnlineStarsPopUp = true;
    if (Profile* profile = LabSupport::profile()) profile->Save(false);
  }
}

// Returns true even when an open crate makes OnBackButton do nothing.
bool Panel::OnBackButtonPressed() {
  OnBackButton();
  return true;
}

void Panel::OnBackButton() {
  if (rewardOpened()) return;
  ScreenCalls::OpenPanel(ScreenIds::kMainMenuPanel);
}

void Panel::InitMyLevels() {
  if (rewardOpened() || !container) return;
  OnlineScreenParts::ClearChildren(*container);
  for (const MapDataStruct& level : LevelLists::DownloadedLevels(LevelManager::LevelPath())) {
    LevelEditorItem* row = LevelEditorItem::Build(*container, LevelEditorItem::Look::Wide);
    row->level = level;
    // Marks the row as a level that is already on this machine; the top list and daily rows leave
    // the mark unset.
    row->localLevel = true;
    row->gameObject().SetName(LevelLists::FileName(level));
    // Downloads have no ranking, so the place number is hidden.
    if (row->number) row->number->SetActive(false);
    row->SetStars(StarsOf(level));
  }
}

void Panel::InitDailyBestButtons() {
  if (!dailyContainer) return;
  OnlineScreenParts::ClearChildren(*dailyContainer);
  OnlineLevelManager* client = OnlineLevelManager::Instance();
  std::size_t rank = 0;
  // Switched on before the client is checked, so the text also shows when there is no client to
  // ask. The last line of the method sets it by the number of rows built.
  if (dailyEmpty) dailyEmpty->SetActive(true);
  if (!client) return;
  for (const MapDataStruct& level : client->DailyBestLevels()) {
    // `rank` both counts the rows and picks the colour, so this check also keeps sprites[rank] in
    // range. With two levels the rows take colours 0 and 1, rank ends at 2 and the empty text is
    // hidden.
    if (rank >= sprites.size()) break;
    LevelEditorItem* row = LevelEditorItem::Build(*dailyContainer, LevelEditorItem::Look::Daily);
    row->level = level;
    row->gameObject().SetName(LevelLists::FileName(level));
    row->SetStars(StarsOf(level));
    if (row->rankImage) row->rankImage->SetColor(sprites[rank]);
    ++rank;
  }
  if (dailyEmpty) dailyEmpty->SetActive(rank == 0);
}

// Shows the lists the client already holds and sends no request of its own. Without a client the
// list stays empty.
void Panel::InitTopLevelButtons() {
  if (rewardOpened() || !container) return;
  OnlineScreenParts::ClearChildren(*container);
  OnlineLevelManager* client = OnlineLevelManager::Instance();
  if (!client) return;
  int place = 0;
  for (const MapDataStruct& level : client->TopLevels()) {
    LevelEditorItem* row = LevelEditorItem::Build(*container, LevelEditorItem::Look::Wide);
    row->level = level;
    // Raised before it is stored, so the first row is number 1.
    row->levelNumber = ++place;
    row->gameObject().SetName(LevelLists::FileName(level));
    row->SetStars(StarsOf(level));
  }
}

// Spreads one star total over the stages. LevelLists::Stages gets the total and the star counts
// and answers with one stage for each section, in the same order; the index below depends on that.
// Without player data the total is 0.
void Panel::InitProgressbars() {
  PlayerData* data = LabSupport::playerData();
  const int purple = data ? data->dailyPurplestar : 0;
  if (purpleStarsText) purpleStarsText->SetText(std::to_string(purple));
  std::vector<int> counts;
  for (const LootSection& section : lootSections) counts.push_back(section.starCount);
  const std::vector<LevelLists::Stage> stages = LevelLists::Stages(purple, counts);
  for (std::size_t i = 0; i < lootSections.size(); ++i) {
    const LootSection& section = lootSections[i];
    const LevelLists::Stage& stage = stages[i];
    if (section.progressbar) {
      section.progressbar->gameObject().SetActive(stage.shown);
      section.progressbar->SetDisplayType(stage.showValue ? ValueDisplayType::Value : ValueDisplayType::None);
      if (stage.shown) section.progressbar->SetRange(stage.min, stage.span, static_cast<float>(purple));
    }
    if (section.rContainer) {
      // Initialize comes first because it sets the crate up afresh; only then may a shown and full
      // stage make it available to open. After a round ends, this same path runs with 0 stars.
      section.rContainer->Initialize(static_cast<int>(i));
      if (stage.shown && stage.full) section.rContainer->SetAvailableForOpen();
    }
  }
}

void Panel::Update() { TimerUpdate(); }

// Refreshes the countdown and, once no time is left, starts the next round: stars back to 0, end
// time moved on, bars and crates rebuilt.
void Panel::TimerUpdate() {
  Profile* profile = LabSupport::profile();
  if (!profile) return;
  const TimeManager::Ticks left = profile->UpdateTime();
  if (timer) timer->SetText(LabSupport::Countdown(left));
  if (left <= 0) {
    PlayerData& data = profile->GetPlayerData();
    data.dailyPurplestar = 0;
    // Added to the stored time, not to the present time, so a late frame does not shift the
    // rounds. The step is twelve hours at 36,000,000,000 ticks an hour.
    data.competitionTime += kCompetitionTicks;
    InitProgressbars();
  }
}

void Panel::ReadLevelQr() {
  if (rewardOpened()) return;
  if (!OnlineScreenParts::Online()) return OnlineScreenParts::ShowMessage("ID_NO_NETWORK");
  CheckForAndroid();
}

// A missing key reads as 1, meaning no scan was tried yet. The first try without permission only
// notes the request and waits for OnApplicationFocus; later tries without permission show the
// message. With permission the scanner opens at once and the key is left alone.
void Panel::CheckForAndroid() {
  if (engine::PlayerPrefs::GetInt(kFirstQrReadKey, 1) == 1 && !cameraPermission) {
    // The player is asked once; the answer comes back with the focus.
    shareButtonPressed = true;
    engine::PlayerPrefs::SetInt(kFirstQrReadKey, 0);
    return;
  }
  if (cameraPermission)
    ScreenCalls::OpenPanel(ScreenIds::kSharePanel);
  else
    OnlineScreenParts::ShowMessage("ID_CAMERA_DENIED");
}

// Completes the scan request noted by CheckForAndroid when the game regains focus with the
// permission granted. The request is cleared before the panel opens, so further focus changes do
// not open it again.
void Panel::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus || !shareButtonPressed || !cameraPermission) return;
  shareButtonPressed = false;
  ScreenCalls::OpenPanel(ScreenIds::kSharePanel);
}

// Splits at the first ';': "Maze;12ab" gives the name "Maze" and the id "12ab". Without a ';' the
// whole text is the name and the id is empty.
void Panel::SelectLevel(const std::string& name) {
  const std::size_t split = name.find(';');
  levelName = name.substr(0, split);
  levelID = split == std::string::npos ? "" : name.substr(split + 1);
}

}  // namespace game
