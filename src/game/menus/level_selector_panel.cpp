/*
 * Builds the level map screen of one world and runs it while it is open. BuildMap makes the
 * scrolling strip with its LevelButtonManager, BuildHud the title, energy meter and blob offer,
 * and both store handles in the panel. OnEnable has to come before OnOpened: it reads
 * selectedWorld, for which OnOpened then builds the buttons, centres the view and places the blob.
 * After that SetupEnergyIndicator shows the countdown while energy is lacking, and Update keeps it
 * running until there is nothing to count. Gate purchases can also arrive while the panel is not
 * active.
 */
#include "game/menus/level_selector_panel.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/progress_bar.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/scroll_to_center.h"
#include "game/foundation/text_localizer.h"
#include "game/lab/random_blob_timer.h"
#include "game/menus/level_button.h"
#include "game/menus/level_button_manager.h"
#include "game/menus/lock_gate.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_blob_figure.h"
#include "game/menus/menu_ids.h"
#include "game/menus/menu_layout.h"
#include "game/menus/menu_navigation.h"
#include "game/menus/menu_player.h"
#include "game/menus/moving_blob.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"

namespace game {
namespace {

namespace ui = engine::ui;
using P = Palette;
using engine::Color;
using engine::Vec2;

using ScreenCalls::OpenPanel;

// The strip carries the LevelButtonManager itself, so the manager's own object is the scrolled
// content it resizes. OnOpened relies on this when it looks the manager up through
// scrollTransform.
ui::RectTransform* BuildMap(ui::RectTransform& content, LevelSelectorPanel& panel) {
  auto* hit = content.gameObject().AddComponent<ui::Image>();
  hit->SetColor(Color(1, 1, 1, 0));
  MenuLayout::MapScroll map = MenuLayout::HorizontalMap(content, "Map", ui::ScrollRect::MovementType::Clamped);
  ui::RectTransform* strip = map.strip;
  strip->SetOffsetMin(Vec2(0, 0));
  // A provisional width; InitBUttons sets it from the last level's place when the screen opens.
  strip->SetOffsetMax(Vec2(4000, 0));
  panel.scroll = map.scroll;
  panel.scrollTransform = strip;
  panel.centerScroller = map.centre;

  auto* builder = strip->gameObject().AddComponent<LevelButtonManager>();
  ui::RectTransform* path = ui::RectTransform::Create("Path", strip);
  MenuArt::Place(*path, Vec2(0, 0.5f), Vec2(0), Vec2(0));
  builder->path = path;

  // The end of the world: a sign that more is coming, or its last tube.
  ui::RectTransform* soon = ui::RectTransform::Create("ComingSoon", strip);
  soon->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  soon->SetSizeDelta(Vec2(360, 300));
  MenuArt::Picture(*soon, "Post", engine::Sprites::Get("shapes/rounded"), Vec2(26, 220), Color::FromHex(0x8E6B4E),
                   Vec2(0, -60));
  ui::Image* board = MenuArt::Picture(*soon, "Board", ui::DefaultControls::PanelSprite(), Vec2(340, 170), P::panel,
                                      Vec2(0, 50));
  board->type = ui::Image::Type::Sliced;
  ui::Text* soonText = MenuArt::Label(*soon, "ID_LEVELS_COMING_SOON", 40, P::text);
  soonText->bold = true;
  soonText->resizeTextForBestFit = true;
  soonText->resizeTextMinSize = 22;
  soonText->resizeTextMaxSize = 40;
  soonText->rectTransform().SetSizeDelta(Vec2(300, 130));
  soonText->rectTransform().SetAnchoredPosition(Vec2(0, 56));
  // InitBUttons chooses between the two end markers by the world's level count and places them, so
  // neither gets a position here.
  builder->comingSoon = &soon->gameObject();
  ui::RectTransform* end = ui::RectTransform::Create("EndTube", strip);
  end->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  end->SetSizeDelta(Vec2(300));
  MenuArt::Picture(*end, "Glow", MenuPictograms::Glow(), Vec2(300), Color(1.0f, 0.9f, 0.5f, 0.7f));
  MenuArt::Star(*end, 160, true);
  builder->endTube = &end->gameObject();

  ConfigDatabase* config = ConfigDatabase::Instance();
  std::size_t longest = 0;
  if (config) {
    for (const WordData& world : config->Levels()) longest = std::max(longest, world.LevelNames().size());
  }
  // Gates are made for the longest world up front, so that changing worlds is a matter of showing
  // and hiding. A longest world of 95 levels needs (95 + 9) / 10 = 10 gates; with no configuration
  // none are made.
  builder->EnsureGates(static_cast<int>((longest + LevelButtonManager::kLevelsPerGate - 1) /
                                        LevelButtonManager::kLevelsPerGate));
  MovingBlob* blob = MovingBlob::Build(*strip);
  panel.movingBlob = blob;
  return strip;
}

void BuildHud(ui::RectTransform& content, LevelSelectorPanel& panel) {
  engine::Handle<LevelSelectorPanel> self(&panel);
  MenuLayout::MapCorners(content, self, "WorldStars", 250);

  panel.worldname = MenuLayout::TitleBanner(content, "ID_WORLD_1", 560);
  // OnEnable writes the chosen world's name here, so the localizer gives up its fixed key rather
  // than hold on to ID_WORLD_1.
  if (auto* localizer = panel.worldname->gameObject().GetComponent<TextLocalizer>()) localizer->key.reset();

  // The selected blob, its energy and the countdown to the next point.
  panel.blobPortrait = MenuLayout::BlobButton(content, self, &LevelSelectorPanel::SelectBlob);
  ui::RectTransform* energy = ui::RectTransform::Create("Energy", &content);
  MenuArt::Place(*energy, Vec2(0, 0), Vec2(36, 30), Vec2(640, 150));

  ui::RectTransform* meter = ui::RectTransform::Create("Meter", energy);
  MenuArt::Place(*meter, Vec2(0, 0), Vec2(170, 40), Vec2(420, 100));
  ui::Image* back = MenuArt::Picture(*meter, "Back", ui::DefaultControls::PanelSprite(), Vec2(420, 100), P::panel);
  back->type = ui::Image::Type::Sliced;
  ProgressBar* bar = ProgressBar::Build(*meter, Vec2(250, 46), P::positive, ValueDisplayType::None);
  ui::RectTransform::Of(bar->gameObject())->SetAnchoredPosition(Vec2(10, 4));
  panel.progressBar = bar;
  ui::RectTransform* bolt = ui::RectTransform::Create("Bolt", meter);
  MenuArt::Place(*bolt, Vec2(0, 0.5f), Vec2(-20, 4), Vec2(96));
  MenuArt::Badge(*bolt,
                 {96, 86, Color::FromHex(0x3E8E3A), P::positive, MenuIcon::Energy, 64, Color(1.0f, 0.95f, 0.55f), 3});
  ui::Text* count = ui::DefaultControls::CreateText(*meter, "0", 52, P::text);
  count->bold = true;
  count->wrap = false;
  MenuArt::Place(count->rectTransform(), Vec2(1, 0.5f), Vec2(-18, 4), Vec2(80, 80));
  panel.energyText = count;
  ui::RectTransform* sparks = ui::RectTransform::Create("EnergySparks", meter);
  sparks->SetAnchoredPosition(Vec2(10, 4));
  MenuArt::Picture(*sparks, "Glow", MenuPictograms::Glow(), Vec2(300, 110), Color(0.75f, 1.0f, 0.6f, 0.8f));
  // Stays hidden until DrainEnergy shows it for the length of the drain.
  sparks->gameObject().SetActive(false);
  panel.particle1 = &sparks->gameObject();
  ui::RectTransform* timer = ui::RectTransform::Create("EnergyTimer", meter);
  MenuArt::Place(*timer, Vec2(0.5f, 1), Vec2(10, 26), Vec2(190, 56));
  ui::Image* timerBack = MenuArt::Picture(*timer, "Back", engine::Sprites::Get("shapes/rounded"), Vec2(190, 56),
                                          P::text.WithAlpha(0.82f));
  timerBack->type = ui::Image::Type::Sliced;
  ui::Text* clock = ui::DefaultControls::CreateText(*timer, "00:00", 36, P::lightText);
  clock->bold = true;
  clock->wrap = false;
  clock->rectTransform().SetSizeDelta(Vec2(190, 56));
  panel.energyTimer = clock;
  panel.energyTimerObj = &timer->gameObject();

  // The random-blob offer: a trial blob for a video, into the first empty glass.
  RandomBlobTimer* offer = RandomBlobTimer::Build(content, Vec2(0));
  MenuArt::Place(*ui::RectTransform::Of(offer->gameObject()), Vec2(1, 0), Vec2(-36, 24), Vec2(300, 220));
  // Read at the time of the call, not now, because CheckForEmptyBlobHolder sets firstEmpty anew on
  // each opening. A panel that is gone counts as having no empty glass, -1.
  offer->firstEmpty = [self] { return self ? self->firstEmpty : -1; };
  panel.tryRandomBlob = &offer->gameObject();
}

engine::GameObject* BuildLevelSelector() {
  ui::RectTransform* root = ScreenTemplate::PanelRoot(LevelSelectorPanel::kId, "Content");
  auto* panel = root->gameObject().AddComponent<LevelSelectorPanel>();
  ScreenTemplate::Attach(*root, *panel);
  ui::RectTransform* content = ui::RectTransform::Create("Content", root);
  content->StretchToParent();
  BuildMap(*content, *panel);
  BuildHud(*content, *panel);
  return &root->gameObject();
}

// Pads 5 to 05 but does not cut longer numbers down to two digits; Update passes remainders of 60,
// which fit.
std::string TwoDigits(long long value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02lld", value);
  return text;
}

}  // namespace

void LevelSelectorPanel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildLevelSelector); }

void LevelSelectorPanel::OnAwake() {
  if (Profile* profile = Profile::Instance()) profile->CalcualteStartsAllWorld();
}

void LevelSelectorPanel::OnEnable() {
  VrelGuiPanel::OnEnable();
  // OnOpened builds the buttons from this value and UnlockOneGate buys in this world, so it is
  // settled before either can run.
  selectedWorld = ProtectedPlayerPrefs::GetInt(menu_ids::kLastPlayedWorld, 0);
  const WordData* world = menu_player::World(selectedWorld);
  if (worldname) worldname->SetText(world ? MenuArt::Text(world->WorldName()) : "");
  if (starts) starts->SetText(menu_player::WorldStars(selectedWorld));
  RefreshCoins();
  if (PlayerData* data = menu_player::Data()) {
    coinChanged_ = data->OnCoinChanged().Add(this, &LevelSelectorPanel::RefreshCoins);
    blobSelected_ = data->NewBlobSelected().Add(this, &LevelSelectorPanel::SetupEnergyIndicator);
    energyLoaded_ = data->EnergyLoaded().Add(this, &LevelSelectorPanel::SetupEnergyIndicator);
  }
  // The connections above are made first, so an energy event raised during the load already finds
  // its listener.
  if (BlobStruct* blob = menu_player::SelectedBlob()) blob->Load();
  // The tutorial holds the map still; it moves again once the tutorial has
  // gone past choosing a level, and every opening checks.
  if (scroll) scroll->horizontal = menu_player::TutorialState() > static_cast<int>(TutorailStates::spin);
}

// The connections made in OnEnable end here, so that player events do not redraw a closed screen.
void LevelSelectorPanel::OnDisable() {
  coinChanged_.Disconnect();
  blobSelected_.Disconnect();
  energyLoaded_.Disconnect();
  VrelGuiPanel::OnDisable();
}

void LevelSelectorPanel::RefreshCoins() {
  if (PlayerData* data = menu_player::Data(); data && coins) coins->SetText(std::to_string(data->coin()));
}

void LevelSelectorPanel::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  levelStartedLoading = false;
  LevelButtonManager* map = scrollTransform ? scrollTransform->gameObject().GetComponent<LevelButtonManager>() : nullptr;
  // Comes before everything below: it fills the name map and the button list, and gives the strip
  // the width that centring depends on.
  if (map) map->InitBUttons(selectedWorld);
  // The key starts with the world number, so each world remembers its own last level. The saved
  // text has to equal a name as LevelName shortens it; otherwise the first button is taken, and in
  // a world without buttons start stays null.
  const std::string last = ProtectedPlayerPrefs::GetString(std::to_string(selectedWorld) + menu_ids::kLastPlayedLevelName, "");
  LevelButton* start = nullptr;
  if (map) {
    auto it = map->initializedLevelButtons.find(last);
    if (!last.empty() && it != map->initializedLevelButtons.end() && it->second) {
      start = it->second.Get();
    } else if (!map->buttons.empty()) {
      start = map->buttons.front().Get();
    }
  }
  if (centerScroller) {
    if (start) {
      centerScroller->SnapTo(ui::RectTransform::Of(start->gameObject()));
    } else {
      centerScroller->ResetPosition();
    }
  }
  if (movingBlob) movingBlob->Initialize(start);
  RefreshPortrait();
  CheckForEmptyBlobHolder();
}

void LevelSelectorPanel::RefreshPortrait() {
  if (blobPortrait) MenuLayout::ShowSelectedBlob(*blobPortrait);
}

void LevelSelectorPanel::StartOpenedAnimation() {
  VrelGuiPanel::StartOpenedAnimation();
  SetupEnergyIndicator();
}

bool LevelSelectorPanel::OnBackButtonPressed() {
  BackButton();
  return true;
}

// Ignored while levelStartedLoading is set, so the panel is not swapped away under a starting
// level; OnOpened clears the flag. OnBackButtonPressed returns true in that case too.
void LevelSelectorPanel::BackButton() {
  if (!levelStartedLoading) OpenPanel(ScreenIds::kLevelPackSelectorPanel);
}

void LevelSelectorPanel::SelectBlob() {
  menu_player::TutorialOver() ? OpenPanel(ScreenIds::kLaborContainer) : menu_navigation::FinishTutorialFirst();
}

void LevelSelectorPanel::OpenShopPopup(int type) { menu_navigation::OpenShop(type); }

void LevelSelectorPanel::TryRandomBlob() {
  if (RandomBlobTimer* offer = tryRandomBlob ? tryRandomBlob->GetComponent<RandomBlobTimer>() : nullptr) offer->OnClick();
}

// With no blob selected the last reading stays. The bar gets its range before its value, as
// another blob may have another maximum.
void LevelSelectorPanel::SetupEnergyIndicator() {
  BlobStruct* blob = menu_player::SelectedBlob();
  if (!blob) return;
  if (energyText) energyText->SetText(std::to_string(blob->Energy()));
  if (progressBar) {
    progressBar->SetMinValue(0);
    progressBar->SetMaxValue(static_cast<float>(blob->MaxEnergy()));
    progressBar->SetCurrentValue(static_cast<float>(blob->Energy()));
  }
  if (energyTimerObj) energyTimerObj->SetActive(!blob->IsEnergyFull());
}

void LevelSelectorPanel::Update() {
  // Once hidden, the timer is not brought back from here; that takes a call of
  // SetupEnergyIndicator from an event or an opening.
  if (!energyTimer || !energyTimerObj || !energyTimerObj->activeInHierarchy()) return;
  BlobStruct* blob = menu_player::SelectedBlob();
  // No countdown runs during the tutorial or for a trial blob. If SetupEnergyIndicator has shown
  // the timer for one of these, the else branch hides it again.
  if (blob && !blob->IsEnergyFull() && menu_player::TutorialOver() && !blob->trialBlob) {
    SetupEnergyIndicator();
    // Whole seconds, rounded up: the count reaches 00:00 as the point arrives.
    const long long ticks = std::max<long long>(0, blob->NextEnergyRemainingTime());
    // Adding one tick less than a second does the rounding: 61.2 seconds count as 62, while
    // exactly 61 stay 61.
    const long long left = (ticks + TimeManager::TicksPerSecond - 1) / TimeManager::TicksPerSecond;
    // Hours as well: a refill interval can be longer than an hour.
    const long long hours = left / 3600;
    // 3725 seconds give 1:02:05, and 62 seconds give 01:02 with no hour part.
    const std::string minutes = TwoDigits(left / 60 % 60) + ":" + TwoDigits(left % 60);
    energyTimer->SetText(hours > 0 ? std::to_string(hours) + ":" + minutes : minutes);
  } else {
    energyTimerObj->SetActive(false);
  }
}

// An inactive screen starts no routine.
void LevelSelectorPanel::EnergyUseVisuals() {
  if (gameObject().activeInHierarchy()) StartRoutine(DrainEnergy());
}

// Only a display: the blob's energy itself is not changed here. The text drops at once to one
// below the present energy, though not under 0, while the bar sinks over kEnergyDrainSeconds.
engine::Routine LevelSelectorPanel::DrainEnergy() {
  if (particle1) particle1->SetActive(true);
  if (energyText) {
    BlobStruct* blob = menu_player::SelectedBlob();
    energyText->SetText(std::to_string(std::max(0, (blob ? blob->Energy() : 1) - 1)));
  }
  const float from = progressBar ? progressBar->CurrentValue() : 0;
  float t = 0;
  do {
    t += engine::Time::deltaTime();
    // Elapsed seconds double as the amount taken off: a bar at 5 is set to 4.75 after a quarter of
    // a second. The cap keeps a long last frame from going past the end value.
    if (progressBar) progressBar->SetCurrentValue(from - std::min(t, kEnergyDrainSeconds));
    co_await engine::NextFrame{};
  } while (t < kEnergyDrainSeconds);
  if (particle1) particle1->SetActive(false);
}

void LevelSelectorPanel::CheckForEmptyBlobHolder() {
  // Offer and index are reset first, so each early return leaves the offer hidden and firstEmpty
  // at -1.
  if (tryRandomBlob) tryRandomBlob->SetActive(false);
  firstEmpty = -1;
  PlayerData* data = menu_player::Data();
  if (!data || !menu_player::TutorialOver()) return;
  for (const BlobStruct& glass : data->OwnBlobs) {
    if (glass.state != HolderState::Empty) continue;
    // Takes the glass's own glassIndex, not its place in OwnBlobs. It is stored before the offer
    // is activated, so code run by the activation already reads the new value.
    firstEmpty = glass.glassIndex;
    if (tryRandomBlob) tryRandomBlob->SetActive(true);
    return;
  }
}

void LevelSelectorPanel::UnlockGate(int index) { menu_navigation::OpenGatePage(index); }

// BuyGate is given one more than the index: index 0 asks for 1.
void LevelSelectorPanel::UnlockOneGate(int index) { LockGate::BuyGate(selectedWorld, index + 1, random_); }

// Works with or without the level map on screen. If the map is active, its shown world and its own
// random generator are used; otherwise the world played last is taken and a new generator is
// seeded for this one purchase.
void LevelSelectorPanel::UnlockOneGateFromShop(int index) {
  if (LevelSelectorPanel* selector = Instance(); selector && selector->gameObject().activeInHierarchy()) {
    return selector->UnlockOneGate(index);
  }
  std::mt19937 random{engine::Random::Bits()};
  LockGate::BuyGate(ProtectedPlayerPrefs::GetInt(menu_ids::kLastPlayedWorld, 0), index + 1, random);
}

// The index is compared with the gate's own index as it stands, without the one that UnlockOneGate
// adds.
void LevelSelectorPanel::RefreshNextGate(int index) {
  LevelButtonManager* map = LevelButtonManager::Instance();
  if (LockGate* gate = map ? map->GateNumbered(index) : nullptr) gate->CheckUnlock();
}

// Gives the gates' x positions in ascending order, each the sum of the section's and the
// picture's. Gate 0, whose target is 0 stars, is left out, while gates hidden for the shown world
// are included. The list is rebuilt at each call and the caller gets a copy.
std::vector<float> LevelSelectorPanel::GetGatePositions() {
  gatePositions.clear();
  LevelButtonManager* map = LevelButtonManager::Instance();
  if (map) {
    for (const auto& gate : map->lockGates) {
      if (!gate || gate->index < 1 || !gate->rootTransform || !gate->GateObjectTransform) continue;
      gatePositions.push_back(gate->rootTransform->anchoredPosition().x + gate->GateObjectTransform->anchoredPosition().x);
    }
  }
  std::sort(gatePositions.begin(), gatePositions.end());
  return gatePositions;
}

}  // namespace game
