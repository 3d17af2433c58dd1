/*
 * Builds the refill popup in code, fills it from the values it is opened with, and carries out the
 * player's choice. OnOpened stores those values first, because the price, the message and the
 * sleeping blob are worked out from them. The coin and video paths meet in GrantEnergy, which
 * refills the selected blob; the popup then closes and, over the level selector, LoadLevel starts
 * the wanted level. LoadLevel takes no energy itself but hands LevelLoader a callback that does.
 * The lab path grants nothing and leads to the lab panel, through a scene change when a level is
 * running.
 */
#include "game/lab/energy_popup_controller.h"

#include <cstdio>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/messenger.h"
#include "game/foundation/palette.h"
#include "game/foundation/popup_frame.h"
#include "game/foundation/scene_messages.h"
#include "game/foundation/scene_names.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_loader.h"
#include "game/level/level_manager.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_layout.h"
#include "game/lab/lab_events.h"
#include "game/lab/lab_support.h"
#include "game/lab/ui_character_controller.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/analytics_manager.h"
#include "game/services/trelm_util.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using States = UICharacterController::UICharacterStates;

namespace {

constexpr Vec2 kWindow(1180, 760);
constexpr Color kNight = Color::FromHex(0x4C5CA8);

// Makes one of the wide choice buttons and insets its label by 110 on the left, which leaves room
// for the icon the caller adds. In a 500 wide button an icon centred at x -195 has its middle 55
// from the left edge, so even the 90 wide vial ends at 100, short of the text.
engine::ui::Button* ChoiceButton(RectTransform& parent, const char* name, Color color, Vec2 at, Vec2 size,
                                 const char* key) {
  engine::ui::Button* button = LabArt::Button(parent, name, color, at, size, key, 40);
  if (Text* label = LabArt::LabelOf(*button)) {
    label->rectTransform().StretchToParent(110, 10, 16, 10);
    LabArt::Bold(label);
  }
  return button;
}

// Creates the whole popup tree and returns its root, which is what the registered template has to
// deliver. The component goes on the root before the children exist, so each part can be stored in
// its field as it is made. The path "Fit/Window" given to PopupRoot names the two nodes created
// below; rename them together.
engine::GameObject* BuildEnergyPopup() {
  using Popup = EnergyPopupController;
  RectTransform* root = ScreenTemplate::PopupRoot(Popup::kId, Popup::kLayer, "Fit/Window");
  auto* popup = root->gameObject().AddComponent<Popup>();
  ScreenTemplate::Attach(*root, *popup);
  ScreenTemplate::AddBackdrop(*root, 0.55f);
  // The opening scales the window; the fit, around it, keeps it on an
  // upright phone's width.
  RectTransform* fit = LabArt::Node(*root, "Fit", Vec2(0), Vec2(10));
  RectTransform* window = LabArt::Node(*fit, "Window", Vec2(0, -10), kWindow);
  // The window, not the root, is kept as the screen: the tutorial step in OnOpened lists it among
  // the objects it passes along with the lab button.
  popup->screen = &window->gameObject();
  root->gameObject().AddComponent<LabLayout>()->Add(*fit, Vec2(0), 0.86f);
  LabArt::Layer(*window, "Shadow", LabArt::kSoft, Vec2(0, -kWindow.y / 2), Vec2(kWindow.x, 90), Color(0.1f, 0.1f, 0.3f, 0.4f));
  LabArt::Sliced(LabArt::Layer(*window, "Rim", "shapes/rounded", Vec2(0), kWindow + Vec2(8), LabArt::Darker(Palette::panel, 0.7f)));
  engine::ui::DefaultControls::CreatePanel(*window, kWindow, Palette::panel)->raycastTarget = true;
  LabArt::BuildTitle(*window, "ID_ENERGY_TITLE");

  // The night sky the blob sleeps under, on the left.
  RectTransform* night = LabArt::Node(*window, "Night", Vec2(-290, 10), Vec2(480, 480));
  LabArt::Sliced(LabArt::Layer(*night, "Sky", "shapes/rounded", Vec2(0), Vec2(480), kNight));
  LabArt::Layer(*night, "Light", "shapes/gradient-v", Vec2(0, 120), Vec2(460, 220), Color(1, 1, 1, 0.12f));
  LabArt::Layer(*night, "Moon", "shapes/circle", Vec2(-150, 160), Vec2(90), Color::FromHex(0xFFF1B8));
  LabArt::Layer(*night, "MoonShade", "shapes/circle", Vec2(-124, 176), Vec2(78), kNight);
  const Vec2 stars[] = {{-60, 190}, {-180, 60}, {170, 190}, {190, 80}, {60, 150}};
  for (const Vec2& at : stars) LabArt::Layer(*night, "Star", "shapes/star", at, Vec2(26), Color(1, 0.95f, 0.7f, 0.9f));
  LabArt::Layer(*night, "Pillow", "shapes/circle", Vec2(0, -150), Vec2(330, 70), Color::FromHex(0xE3EAF3));
  RectTransform* holder = LabArt::Node(*night, "BlobHolder", Vec2(0, -150), Vec2(10));
  popup->BlobHolder = holder;

  // The message and the three ways on, on the right.
  popup->messageText = LabArt::Bold(LabArt::Label(*window, "Message", "", 40, LabArt::kInk, Vec2(260, 190), Vec2(520, 150)));
  popup->messageText->wrap = true;
  // The click callbacks hold this handle instead of a raw pointer and test it first, so a click
  // that comes after the popup is destroyed does nothing.
  engine::Handle<Popup> self = popup;
  engine::ui::Button* coins = ChoiceButton(*window, "CoinButton", Color::FromHex(0xF5B93A), Vec2(260, 40),
                                           Vec2(500, 120), "ID_ENERGY_REFILL");
  RectTransform& coinFace = LabArt::Face(*coins);
  LabArt::EnergyIcon(coinFace, Vec2(-195, 0), 70);
  LabArt::CoinIcon(coinFace, Vec2(110, 0), 60);
  popup->coinPrice = LabArt::Bold(LabArt::Label(coinFace, "Price", "", 44, LabArt::kInk, Vec2(185, 0), Vec2(90, 60)));
  // The coin button also carries a coin and a price on its right, so its label gets a wider right
  // inset than ChoiceButton gave it. The 60 wide coin at x 110 starts at x 80, which is 170 from
  // the right edge of the 500 wide face; an inset of 180 keeps the text clear of it.
  if (Text* label = LabArt::LabelOf(*coins)) label->rectTransform().StretchToParent(100, 10, 180, 10);
  popup->coinButton = coins;
  engine::Forever(coins->onClick().Add([self] {
    if (self) self->BuyEnergyWithCoin();
  }));
  engine::ui::Button* video = ChoiceButton(*window, "VideoButton", Palette::positive, Vec2(260, -100), Vec2(500, 120),
                                           "ID_ENERGY_VIDEO");
  LabArt::VideoIcon(LabArt::Face(*video), Vec2(-195, 0), 74);
  popup->videoButton = video;
  engine::Forever(video->onClick().Add([self] {
    if (self) self->BuyEnergyWithVideo();
  }));
  engine::ui::Button* lab = ChoiceButton(*window, "LabButton", Palette::primary, Vec2(260, -240), Vec2(500, 120),
                                         "ID_ENERGY_LAB");
  LabArt::VialIcon(LabArt::Face(*lab), 0, Vec2(-195, 0), 90);
  popup->labButton = lab;
  engine::Forever(lab->onClick().Add([self] {
    if (self) self->OpenLab();
  }));

  // The round close button on the window's corner.
  PopupFrame::PinAsClose(*LabArt::CloseButton(*window, "CloseButton", Vec2(0), 96), [] {
    if (VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance()) screens->ClosePopup(EnergyPopupController::kId);
  }, 30);
  return &root->gameObject();
}

void SaveProfile() {
  if (Profile* profile = LabSupport::profile()) profile->Save(false);
}

}  // namespace

// Ties the popup's id to its builder. This has to run before the popup is first asked for by that
// id.
void EnergyPopupController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildEnergyPopup); }

// The order matters here: the values are read first, then currentChar is looked up from
// glassIndex, and only then can CoinPrice and ShowBlob give results for this opening. The tutorial
// step comes last because it refers to the blob that ShowBlob creates.
void EnergyPopupController::OnOpened(const GuiMessages& messages) {
  VrelGuiPopup::OnOpened(messages);
  if (messages) {
    if (auto v = messages->Get<int>(glassIndexMsg)) glassIndex = *v;
    if (auto v = messages->Get<int>(levelIndexMsg)) levelIndex = *v;
    if (auto v = messages->GetString(levelNameMsg)) levelName = *v;
    // Callers may send the button as a handle or as a raw pointer. Both types are tried under the
    // same key, and the one that matches is stored as a handle.
    if (auto v = messages->Get<engine::Handle<engine::GameObject>>(levelButtonMsg)) levelButton = *v;
    if (auto v = messages->Get<engine::GameObject*>(levelButtonMsg)) levelButton = *v;
    if (auto v = messages->Get<bool>(isRestartMsg)) isRestart = *v;
    if (auto v = messages->Get<std::function<void()>>(callBackFctMsg)) callBack = *v;
  }
  PlayerData* data = LabSupport::playerData();
  // The index starts at -1 and comes from outside, so it is checked against the owned blobs before
  // use. An unknown glass gets a default Recipe, and the price then follows from that recipe's
  // energy.
  const bool glassKnown = data && glassIndex >= 0 && glassIndex < static_cast<int>(data->OwnBlobs.size());
  currentChar = glassKnown ? data->OwnBlobs[static_cast<std::size_t>(glassIndex)].blobRecipe : Recipe{};
  // The trial flag is read from the selected blob, the same one GrantEnergy refills, not from
  // glassIndex. A trial blob hides the coin offer and gets its own message. The empty check comes
  // first because selectedBlob needs at least one owned blob.
  const bool trial = data && !data->OwnBlobs.empty() && data->selectedBlob().trialBlob;
  if (coinButton) coinButton->gameObject().SetActive(!trial);
  if (messageText) messageText->SetText(LabSupport::Localized(trial ? "ID_BLOBENERGY_TRY" : "ID_BLOBENERGY"));
  ShowBlob();
  if (coinPrice) {
    char text[32];
    // The format drops trailing zeros: 24.0 is shown as "24", while 19.2 stays "19.2".
    std::snprintf(text, sizeof text, "%g", CoinPrice());
    coinPrice->SetText(text);
  }
  Profile* profile = LabSupport::profile();
  VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance();
  // Until the tutorial has ended, the player is pointed at the lab button. The message and the
  // blob are optional, so a missing message goes in as a null handle and a missing blob is left
  // out of the list.
  if (profile && screens && profile->tutorialState != TutorailStates::end && labButton) {
    std::vector<engine::Handle<engine::GameObject>> keep = {screen, messageText ? &messageText->gameObject() : nullptr};
    if (selectedBlobController) keep.push_back(&selectedBlobController->gameObject());
    engine::Handle<EnergyPopupController> self = this;
    screens->OpenTutorialPopup(0.5f, TutorialStruct(&labButton->gameObject(), 1, true, keep), [self] {
      if (!self) return;
      self->inTutorial = true;
      Profile* p = LabSupport::profile();
      // Only these two states move on to laborCreator. Opening the popup again in laborCreator or
      // in a later state therefore neither sets the tutorial back nor logs the event twice.
      if (p && (p->tutorialState == TutorailStates::levelSelect || p->tutorialState == TutorailStates::spin)) {
        p->tutorialState = TutorailStates::laborCreator;
        AnalyticsManager::LogEvent("tutorial_levelselect_succes");
        p->Save(false);
      }
    });
  }
}

// Replaces the displayed blob. The old one is destroyed and its handle cleared before any early
// return, so repeated openings do not stack characters, and an unknown glass or a record with a
// negative recipe id leaves the bed empty.
void EnergyPopupController::ShowBlob() {
  if (selectedBlobController) engine::Destroy(&selectedBlobController->gameObject());
  selectedBlobController.Reset();
  PlayerData* data = LabSupport::playerData();
  if (!BlobHolder || !data || glassIndex < 0 || glassIndex >= static_cast<int>(data->OwnBlobs.size())) return;
  // A fresh record of the glass, as it is stored.
  BlobStruct stored(glassIndex);
  stored.Load();
  if (stored.recipeId < 0) return;
  selectedBlobController = UICharacterController::Create(stored.blobRecipe, stored.recipeId, *BlobHolder, 260);
  selectedBlobController->ChangeState(States::Sleeping);
}

// The price follows the recipe's full energy, not the amount missing. The product is formed in
// whole numbers and divided as a float, which keeps the fraction: at the fallback price of 30, a
// recipe with energy 4 costs 120 / 5 = 24; at a price of 32 and energy 3 it is 96 / 5 = 19.2.
float EnergyPopupController::CoinPrice() const {
  ConfigDatabase* config = ConfigDatabase::Instance();
  const int price = config ? config->energyPrice : 30;
  return static_cast<float>(price * currentChar.Energy) / 5.0f;
}

// Brings a kept popup back into its starting condition: the video button is matched to the
// connection, a blob left from an earlier opening goes back to sleep, and inTutorial is cleared
// until the tutorial callback sets it again.
void EnergyPopupController::OnEnable() {
  VrelGuiPopup::OnEnable();
  UpdateVideoButton();
  if (selectedBlobController) selectedBlobController->ChangeState(States::Sleeping);
  inTutorial = false;
}

// The connection may have changed while the app was in the background, so the video button is
// checked again on return.
void EnergyPopupController::OnApplicationPause(bool paused) {
  if (!paused) UpdateVideoButton();
}

void EnergyPopupController::UpdateVideoButton() { LabSupport::SetClickable(videoButton.Get(), LabSupport::Online()); }

void EnergyPopupController::OnWillClosed(const std::string& screenId) {
  VrelGuiPopup::OnWillClosed(screenId);
  if (callBack) callBack();
}

// Returns true even when there is no panel manager to close the popup with.
bool EnergyPopupController::OnBackButtonPressed() {
  if (VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance()) screens->ClosePopup(kId);
  return true;
}

bool EnergyPopupController::OnLevelSelector() const {
  VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance();
  return screens && screens->CurrentPanel() == ScreenIds::kLevelSelectorPanel;
}

void EnergyPopupController::BuyEnergyWithCoin() {
  Profile* profile = LabSupport::profile();
  if (!profile || !profile->UseCoin(static_cast<int>(CoinPrice()))) return;
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TrelmBlobContainerAction(2, "使用金币充能");
  GrantEnergy();
  if (VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance()) screens->CloseTopPopup();
  // This has to follow GrantEnergy, since LoadLevel refuses a blob with less than one energy
  // point.
  if (OnLevelSelector()) LoadLevel();
}

void EnergyPopupController::BuyEnergyWithVideo() {
  engine::Handle<EnergyPopupController> self = this;
  // The video's answer can arrive after the popup is gone, so the callback goes through a handle
  // and drops the result in that case.
  LabEvents::ShowVideo(TrelmAdPlacementType::BuyEnergy, [self](bool completed) {
    if (self) self->Rewarded(completed);
  });
}

// The ad result is reported for finished and broken-off videos alike; only a finished one goes on
// to the refill. From there the steps match the coin path, without a payment.
void EnergyPopupController::Rewarded(bool completed) {
  LabEvents::ViewAds(TrelmAdPlacementType::BuyEnergy, completed, "Energy");
  if (!completed) return;
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TrelmBlobContainerAction(3, "看广告充能");
  GrantEnergy();
  if (VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance()) screens->ClosePopup(kId);
  if (OnLevelSelector()) LoadLevel();
}

// Refills the selected blob in the player data, then tells everything that displays it. With a
// level at hand, a trial blob at 0 goes to 1; any other case fills the blob to its maximum. The
// carousel is refreshed only if one exists, and the profile is saved last so that it holds both
// the energy and the cleared hunger flag.
void EnergyPopupController::GrantEnergy() {
  PlayerData* data = LabSupport::playerData();
  if (!data || data->OwnBlobs.empty()) return;
  BlobStruct& blob = data->selectedBlob();
  // A trial blob gets one point to play with now, where a level is at hand.
  const bool atLevel = LevelManager::Instance() != nullptr || OnLevelSelector();
  if (blob.trialBlob && atLevel) {
    blob.energy += 1;
  } else {
    blob.SetToMaxEnergy();
  }
  blob.needFeed = false;
  if (BlobHolderManager* carousel = BlobHolderManager::Current()) {
    if (game::BlobHolder* selected = carousel->SelectedGlass()) selected->RefreshEnergy();
  }
  data->RaiseEnergyLoaded();
  SaveProfile();
}

// Has two routes. On the level selector it starts the level the popup was opened for; inside a
// running level it goes on to the next one or repeats the current one. Elsewhere it does nothing.
void EnergyPopupController::LoadLevel() {
  PlayerData* data = LabSupport::playerData();
  if (!data || data->OwnBlobs.empty()) return;
  // The point is spent only once the start is accepted.
  const int glass = data->SelectedBlobId();
  // The callback keeps the glass index, not a reference to the blob, and looks the player data up
  // again when it runs. A later change of selection cannot redirect the charge, and a glass that
  // is no longer there makes it return false.
  LevelLoader::Spend spend = [glass] {
    PlayerData* d = LabSupport::playerData();
    return d && glass < static_cast<int>(d->OwnBlobs.size()) && d->OwnBlobs[static_cast<std::size_t>(glass)].DecreaseEnergy(1);
  };
  // This only tests that a point is there; the deduction is left to the callback above.
  if (data->selectedBlob().energy < 1) return;
  if (OnLevelSelector()) {
    VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance();
    GuiPanelData* selector = screens ? screens->GetLoadedPanelWithId(ScreenIds::kLevelSelectorPanel) : nullptr;
    // The panel is reached through the interface, so this code does not depend on the selector's
    // class. A panel that does not implement it gives null, and the level then starts without the
    // blob's walk.
    ILevelSelectorRoute* route =
        selector && selector->panel ? dynamic_cast<ILevelSelectorRoute*>(selector->panel.Get()) : nullptr;
    const int world = ProtectedPlayerPrefs::GetInt(LevelLoader::kLastPlayedWorldKey, 0);
    const std::string name = levelName;
    const int number = levelIndex;
    // The start may unload the scene that holds this callback: it works on
    // copies of its own.
    auto start = [name, number, world, spend] {
      const std::string level = name;
      const LevelLoader::Spend pay = spend;
      LevelLoader::LoadLevel(level, number, world, true, pay);
    };
    if (route) {
      route->EnergyUseVisuals();
      // The selector is marked as loading before the blob sets off, because the start itself waits
      // for its arrival and a second tap could otherwise come in between.
      route->SetLevelStartedLoading();
      route->MoveBlobTo(levelButton.Get(), start);
    } else {
      start();
    }
    // The world number leads the key, so each world remembers its own level: world 2 writes to
    // "2_LastPlayedLevelName".
    ProtectedPlayerPrefs::SetString(std::to_string(world) + kLastPlayedLevelNameSuffix, levelName);
    LabSupport::Play(&AudioConfigDatabase::levelButtonClicked);
    return;
  }
  LevelManager* level = LevelManager::Instance();
  if (!level) return;
  const QOVLevelData& actual = level->ActualLevel();
  ConfigDatabase* config = ConfigDatabase::Instance();
  std::string next;
  int unlockStars = 0, gate = 0;
  // After level 4 this looks for level 5 of the same world. On a restart, or when the
  // configuration has no such level, the current level is loaded again below.
  if (!isRestart && config && config->GetLevelData(actual.levelNumber + 1, actual.worldIndex, next, unlockStars, gate)) {
    LevelLoader::LoadLevel(next, actual.levelNumber + 1, actual.worldIndex, true, spend);
    return;
  }
  // The restart count is touched only if the loader accepted the start.
  if (LevelLoader::LoadLevel(actual.levelName, actual.levelNumber, actual.worldIndex, true, spend)) {
    GameStateController::SetRestarts(1);
  }
}

// The tutorial part only chooses which step is reported; the way to the lab is the same with or
// without it. The popup is closed first, before either the scene change or the lab panel.
void EnergyPopupController::OpenLab() {
  if (inTutorial) {
    Profile* profile = LabSupport::profile();
    if (TrelmUtil* bridge = TrelmUtil::Instance()) {
      if (profile && profile->tutorialState == TutorailStates::laborCreator) {
        bridge->TEATutorialAction(23, "23_点击去实验室给黑豆充能_第10关");
      } else {
        bridge->TEATutorialAction(13, "13_点击去实验室给黑豆充能_第5关");
      }
    }
  }
  VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance();
  if (screens) screens->ClosePopup(kId);
  // From a level the lab is reached by way of the loading scene. Both messages have to be queued
  // before the transition begins: one names the main menu as the scene to load, the other asks for
  // the lab panel to be opened there.
  if (LabSupport::InLevelScene()) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->DestroyLoop(SoundManager::BG_MUSIC);
    if (Messenger* messenger = Messenger::Instance()) {
      messenger->SendMessageToNextScene({{LoadingSceneMessage::kLevelToLoad, std::string(SceneNames::kMainMenu)}});
      messenger->SendDefaultMessage(GuiMessage::kId, {{GuiMessage::kOpenPanel, std::string(ScreenIds::kLaborContainer)}});
    }
    TransitionEffectHandler::LoadSceneWithTransition(SceneNames::kLoadingScene);
    return;
  }
  if (screens) screens->OpenPanel(ScreenIds::kLaborContainer);
}

}  // namespace game
