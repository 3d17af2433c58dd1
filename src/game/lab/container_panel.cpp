/*
 * Builds the glass container screen in code and keeps it in step with the player's glasses.
 * RegisterTemplate registers the builder, which lays out the shelf, the carousel, the feeder and
 * the free rewards and stores handles to the parts the panel changes later. While enabled, the
 * panel rewrites its counters on the coin signal and decides each frame, from the selected glass,
 * whether the feed button or the calm message shows. In the builder the feeder and the rewards
 * must exist before they are added to the upright layout.
 */
#include "game/lab/container_panel.h"

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/text_localizer.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/feeder_machine.h"
#include "game/lab/free_item.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_layout.h"
#include "game/lab/lab_events.h"
#include "game/lab/lab_screen.h"
#include "game/lab/lab_support.h"
#include "game/player/player_data.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

constexpr int kFreeCoins = 30;
constexpr int kFreeTokens = 1;
constexpr Color kWood = Color(0.79f, 0.54f, 0.33f);

// The anchors span the parent's width at half its height. A size delta of 0 in x therefore means
// exactly as wide as the parent, and y counts from the parent's centre.
RectTransform* Wide(RectTransform& parent, const char* name, float y, float height) {
  RectTransform* rect = RectTransform::Create(name, &parent);
  rect->SetAnchors(Vec2(0, 0.5f), Vec2(1, 0.5f));
  rect->SetSizeDelta(Vec2(0, height));
  rect->SetAnchoredPosition(Vec2(0, y));
  return rect;
}

void BuildShelf(RectTransform& window) {
  RectTransform* shelf = Wide(window, "Shelf", -70, 60);
  LabArt::Layer(*shelf, "Shadow", "shapes/gradient-v", Vec2(0, -50), Vec2(0), Color(0.1f, 0.1f, 0.3f, 0.3f))
      ->rectTransform()
      .SetAnchors(Vec2(0, 0.5f), Vec2(1, 0.5f));
  // The layer was made with a size of 0. With its anchors stretched, 0 in x now fills the shelf's
  // width, and 44 is the real height. The half turn flips the gradient top to bottom.
  RectTransform* shadow = RectTransform::Of(shelf->transform().Find("Shadow")->gameObject());
  shadow->SetSizeDelta(Vec2(0, 44));
  shadow->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 180));
  auto* board = shelf->gameObject().AddComponent<Image>();
  board->SetColor(kWood);
  board->raycastTarget = false;
  Image* top = LabArt::Layer(*shelf, "Top", "shapes/square", Vec2(0, 24), Vec2(0), LabArt::Lighter(kWood, 0.3f));
  top->rectTransform().SetAnchors(Vec2(0, 0.5f), Vec2(1, 0.5f));
  top->rectTransform().SetSizeDelta(Vec2(0, 12));
  Image* edge = LabArt::Layer(*shelf, "Edge", "shapes/square", Vec2(0, -28), Vec2(0), LabArt::Darker(kWood, 0.72f));
  edge->rectTransform().SetAnchors(Vec2(0, 0.5f), Vec2(1, 0.5f));
  edge->rectTransform().SetSizeDelta(Vec2(0, 4));
  for (float x : {-760.0f, 760.0f}) {
    Image* bracket = LabArt::Layer(*shelf, "Bracket", "shapes/triangle", Vec2(x, -62), Vec2(60, 60), LabArt::Darker(kWood, 0.8f));
    bracket->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 180));
  }
}

// Wires the stock row, the upgrade button and the feed button to one FeederMachine. The panel gets
// handles of its own to the feed button and the calm message, because its Update swaps them.
void BuildFeeder(RectTransform& window, ContainerPanel& panel) {
  RectTransform* console = LabArt::Node(window, "FeederMachine", Vec2(0, -370), Vec2(1700, 250));
  auto* feeder = console->gameObject().AddComponent<FeederMachine>();
  engine::ui::DefaultControls::CreatePanel(*console, Vec2(1700, 250), Color::FromHex(0xE3EAF3))->raycastTarget = false;
  LabArt::Bold(LabArt::Label(*console, "Label", "ID_LIQUIDS", 32, LabArt::kInk.WithAlpha(0.6f), Vec2(-560, 94), Vec2(400, 44)));
  for (int i = 0; i < 5; ++i) {
    // The columns stand at -760, -660, -560, -460 and -360, so the 96 wide labels leave a gap of
    // 4. The same index i picks the icon and the stock text, so the two must stay in the same
    // order.
    const float x = -760 + i * 100.0f;
    LabArt::VialIcon(*console, i, Vec2(x, 10), 110);
    RectTransform* label = LabArt::Node(*console, "Stock", Vec2(x, -78), Vec2(96, 42));
    engine::ui::DefaultControls::CreatePanel(*label, Vec2(96, 42))->raycastTarget = false;
    feeder->stock.texts[i] = LabArt::Label(*label, "Value", "", 26, LabArt::kInk, Vec2(0), Vec2(88, 36));
    LabArt::Bold(feeder->stock.texts[i].Get());
  }
  // The click handlers hold this handle and test it, so a click after the machine is gone does
  // nothing.
  engine::Handle<FeederMachine> machine = feeder;
  feeder->stock.BuildUpgradeButton(*console, Vec2(-130, 0), Vec2(250, 150));
  engine::Forever(feeder->stock.upgradeButton->onClick().Add([machine] {
    if (machine) machine->UpgradeLiquid();
  }));

  // The feed button: the liquid the blob wants and what feeding costs.
  engine::ui::Button* feed =
      LabArt::Button(*console, "FeedButton", Color::FromHex(0x6CCB5F), Vec2(470, 0), Vec2(560, 160), "ID_FEED", 56);
  // The caption gives up room for the price slot, which is added on the button's left below.
  if (Text* label = LabArt::LabelOf(*feed)) {
    label->rectTransform().StretchToParent(200, 14, 16, 4);
  }
  RectTransform& face = (*RectTransform::Of(feed->gameObject()));
  Image* slot = engine::ui::DefaultControls::CreatePanel(face, Vec2(170, 120));
  slot->rectTransform().SetAnchoredPosition(Vec2(-180, 6));
  slot->raycastTarget = false;
  // The five icons are stacked on one spot in the slot and filed by liquid index, for the machine
  // to choose from.
  for (int i = 0; i < 5; ++i) feeder->wantedVials[i] = &LabArt::VialIcon(face, i, Vec2(-218, 8), 96)->gameObject();
  feeder->feedCost = LabArt::Label(face, "Cost", "", 40, LabArt::kInk, Vec2(-150, 6), Vec2(80, 60));
  LabArt::Bold(feeder->feedCost.Get());
  engine::Forever(feed->onClick().Add([machine] {
    if (machine) machine->InstantFeed();
  }));
  feeder->FeedButton = &feed->gameObject();
  panel.feederButton = &feed->gameObject();

  // This has the same place and size as the feed button, since ContainerPanel::Update shows
  // exactly one of the two.
  RectTransform* fed = LabArt::Node(*console, "AllFed", Vec2(470, 0), Vec2(560, 160));
  LabArt::Layer(*fed, "Heart", LabArt::kHeart, Vec2(-210, 4), Vec2(80), Color::FromHex(0xF0485A));
  Text* calm = LabArt::Label(*fed, "Text", "", 36, LabArt::kInk, Vec2(50, 0), Vec2(420, 110));
  calm->wrap = true;
  LabArt::Bold(calm);
  panel.allFedText = calm;
  panel.allFed = &fed->gameObject();
}

engine::GameObject* BuildContainerPanel() {
  RectTransform* root = ScreenTemplate::PanelRoot(ContainerPanel::kId, "Window");
  auto* panel = root->gameObject().AddComponent<ContainerPanel>();
  ScreenTemplate::Attach(*root, *panel);
  const LabScreen::Frame frame = LabScreen::Furnish(*root, "ID_CONTAINER_TITLE");
  RectTransform* window = frame.window;
  engine::Handle<ContainerPanel> self = panel;
  engine::ui::Button* back = frame.back;
  engine::Forever(back->onClick().Add([self] {
    if (self) self->Back();
  }));
  panel->tokens = LabArt::Counter(*window, "Tokens", LabArt::Icon::Token, Vec2(-30, -30));
  panel->coins = LabArt::Counter(*window, "Coins", LabArt::Icon::Coin, Vec2(-300, -30));
  // The free rewards wait on the left, clear of the glasses.
  panel->freeItems.push_back(FreeItem::Build(*window, FreeItem::RewardType::coin, kFreeCoins,
                                             TrelmAdPlacementType::MainMenuForCoin, Vec2(-820, 200)));
  // The order of the two rewards counts: the layout calls at the end take index 0 as the coins and
  // index 1 as the token.
  panel->freeItems.push_back(FreeItem::Build(*window, FreeItem::RewardType::tokken, kFreeTokens,
                                             TrelmAdPlacementType::ContainerPanelForToken, Vec2(-570, 200)));
  BuildShelf(*window);
  RectTransform* glasses = Wide(*window, "Glasses", 70, 560);
  BlobHolderManager::Build(*glasses, false);
  BuildFeeder(*window, *panel);
  // In the upright layout the factor 0.62 takes the console from 1700 by 250 to 1054 by 155.
  if (FeederMachine* feeder = window->gameObject().GetComponentInChildren<FeederMachine>(true)) {
    feeder->header = &RectTransform::Of(window->transform().Find("Title")->gameObject())->gameObject();
    // Upright: the console shrinks to the width and sits lower, the free
    // rewards come over the glasses.
    frame.layout->Add(*RectTransform::Of(feeder->gameObject()), Vec2(0, -430), 0.62f);
  }
  // Upright, the two rewards stand 280 apart, evenly around the centre line.
  frame.layout->Add(*RectTransform::Of(panel->freeItems[0]->gameObject()), Vec2(-140, 560));
  frame.layout->Add(*RectTransform::Of(panel->freeItems[1]->gameObject()), Vec2(140, 560));
  return &root->gameObject();
}

}  // namespace

void ContainerPanel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildContainerPanel); }

// The glasses are brought up to date at each opening, since their blobs can change while another
// screen is in front. A missing carousel is tolerated.
void ContainerPanel::StartOpenedAnimation() {
  LabScreen::OpenAtOnce(*this);
  if (BlobHolderManager* carousel = BlobHolderManager::Current()) carousel->UpdateAllBlobHolderState();
}

void ContainerPanel::StartClosedAnimation() { LabScreen::CloseAtOnce(*this); }

// Without a panel manager the press is ignored. An empty previous id means there is no screen to
// go back to.
void ContainerPanel::Back() {
  VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance();
  if (!screens) return;
  if (!screens->GetPreviousPanelID().empty()) {
    screens->BackToPreviousPanel();
  } else {
    screens->OpenPanel(ScreenIds::kMainMenuPanel);
  }
}

void ContainerPanel::OpenShopPopup(int type) { LabScreen::OpenShop(type); }

void ContainerPanel::InverseActiveGlassState() { LabScreen::ToggleSelectedGlass(); }

// The counters are filled at once as well as on the signal, so changes made while the panel was
// disabled are caught up. Without player data there is no subscription and the old texts stay.
void ContainerPanel::OnEnable() {
  ShowCounters();
  if (PlayerData* data = LabSupport::playerData()) coinChanged_ = data->OnCoinChanged().Add(this, &ContainerPanel::ShowCounters);
}

void ContainerPanel::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  // A visit, not the screen's loading (which wakes it once, hidden).
  LabEvents::ModuleVisit(3, "角色界面");
  LabEvents::BlobContainerAction(1, "进入黑豆仓库");
}

// Assigning an empty connection ends the subscription, so a disabled panel is no longer called
// when the coins change.
void ContainerPanel::OnDisable() { coinChanged_ = {}; }

// Rewrites both numbers on enabling and on each coin change. Either text may be missing.
void ContainerPanel::ShowCounters() {
  PlayerData* data = LabSupport::playerData();
  if (!data) return;
  if (coins) coins->SetText(std::to_string(data->coin()));
  if (tokens) tokens->SetText(std::to_string(data->reviveToken()));
}

// Reads the selection and its hunger afresh each frame. No carousel or no selected glass counts as
// not hungry, so the calm message takes the button's place.
void ContainerPanel::Update() {
  BlobHolderManager* carousel = BlobHolderManager::Current();
  BlobHolder* selected = carousel ? carousel->SelectedGlass() : nullptr;
  const bool hungry = selected && selected->Blob().needFeed;
  if (feederButton) feederButton->SetActive(hungry);
  if (allFed) allFed->SetActive(!hungry);
  if (!hungry && allFedText) {
    // Point the player to a hungry blob elsewhere on the shelf.
    bool someoneHungry = false;
    // A missing carousel is replaced by an empty list, which leaves nobody hungry. Empty handles
    // are skipped.
    for (const auto& holder : carousel ? carousel->BlobHolders() : std::vector<engine::Handle<BlobHolder>>{}) {
      someoneHungry = someoneHungry || (holder && holder->Blob().needFeed);
    }
    const char* key = someoneHungry ? "ID_PICK_HUNGRY" : "ID_ALL_FED";
    // This compares contents, so the text is looked up and set when the key changes and not on
    // each frame. While a hungry blob waits elsewhere the key stays ID_PICK_HUNGRY; once the last
    // one is fed it turns to ID_ALL_FED a single time.
    if (allFedKey_ != key) {
      allFedKey_ = key;
      allFedText->SetText(LabSupport::Localized(key));
    }
  }
  for (auto& item : freeItems) {
    if (!item) continue;
    item->SetTimer();
    item->SetCounter();
  }
}

}  // namespace game
