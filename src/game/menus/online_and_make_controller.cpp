/*
 * Builds the hub screen that leads to the online levels and the player's own levels, and keeps the
 * second of these locked until enough stars are earned. BuildOnlineAndMake creates the whole tree
 * and stores the objects that change later in the controller's fields. From then on
 * RefreshMyLevels, run on opening and from Update, compares the stars with the configured
 * threshold and switches between an open and a locked card lying on the same spot. The first
 * refresh that finds the levels open also triggers the card's pop and records that it was shown.
 */
#include "game/menus/online_and_make_controller.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/fit_to_parent.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_ids.h"
#include "game/menus/menu_layout.h"
#include "game/menus/menu_player.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using P = Palette;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The cards stand at -260 and 260, so a width of 460 leaves 60 between them and has the pair cover
// 980 of the stage's 1100 units.
constexpr Vec2 kCard(460, 500);

// A big card: its pictogram on a light disc, a bold title and a short line.
ui::Button* Card(ui::RectTransform& parent, const char* name, MenuIcon icon, Color face, const char* titleKey,
                 const char* lineKey, float x) {
  ui::Button* card = MenuArt::IconButton(parent, name, icon, face, kCard);
  ui::RectTransform* rect = ui::RectTransform::Of(card->gameObject());
  rect->SetAnchoredPosition(Vec2(x, 40));
  // The picture is looked up by its child name "Icon"; if there is none, the disc is left out as
  // well. The disc shares the icon's centre and is 280 wide against 200, showing a 40-unit border
  // around it. As first sibling it is drawn behind the icon.
  if (auto* icon = card->gameObject().transform().Find("Icon")) {
    auto* iconRect = ui::RectTransform::Of(icon->gameObject());
    iconRect->SetSizeDelta(Vec2(200));
    iconRect->SetAnchoredPosition(Vec2(0, 90));
    MenuArt::Picture(*rect, "Disc", engine::Sprites::Get("shapes/circle"), Vec2(280), Color(1, 1, 1, 0.2f), Vec2(0, 90))
        ->transform()
        .SetSiblingIndex(0);
  }
  ui::Text* title = MenuArt::Label(*rect, titleKey, 58, P::lightText);
  title->bold = true;
  // The title stays on one line and shrinks from 58 down to 30 to fit its 400 units.
  title->wrap = false;
  title->resizeTextForBestFit = true;
  title->resizeTextMinSize = 30;
  title->resizeTextMaxSize = 58;
  MenuArt::Place(title->rectTransform(), Vec2(0.5f, 0), Vec2(0, 120), Vec2(kCard.x - 60, 80));
  ui::Text* line = MenuArt::Label(*rect, lineKey, 36, P::lightText);
  line->resizeTextForBestFit = true;
  line->resizeTextMinSize = 22;
  line->resizeTextMaxSize = 36;
  MenuArt::Place(line->rectTransform(), Vec2(0.5f, 0), Vec2(0, 40), Vec2(kCard.x - 70, 84));
  return card;
}

// A round sticker on a card's upper right corner.
ui::RectTransform* Sticker(ui::RectTransform& card, const char* name, Color color, float size) {
  ui::RectTransform* sticker = ui::RectTransform::Create(name, &card);
  // Anchored to the card's corner and pushed 30 units out on both axes, so that it sticks out over
  // the edge.
  MenuArt::Place(*sticker, Vec2(1, 1), Vec2(30, 30), Vec2(size));
  sticker->transform().SetLocalEulerAngles(Vec3(0, 0, -12));
  auto circle = engine::Sprites::Get("shapes/circle");
  MenuArt::Picture(*sticker, "Rim", circle, Vec2(size), Color(color.r * 0.7f, color.g * 0.7f, color.b * 0.7f));
  // The face is 10 units smaller than the rim and raised by 3, so the darker rim shows 5 at the
  // sides, 2 on top and 8 below, like a thick edge.
  MenuArt::Picture(*sticker, "Face", circle, Vec2(size - 10), color, Vec2(0, 3));
  return sticker;
}

// Pops the my-levels card once when it first opens.
std::shared_ptr<const engine::AnimatorController> UnlockController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  // RefreshMyLevels sets this parameter by the same constant; the transition out of "Idle" waits
  // for it.
  controller->AddBool(OnlineAndMakeController::kUnlockedParameter);
  engine::AnimatorLayer& layer = controller->layer(0);
  layer.AddState("Idle", 1, true).AddTransition("Unlock").If(OnlineAndMakeController::kUnlockedParameter);
  engine::AnimatorState& unlock = layer.AddState("Unlock", 0.8f);
  // The track names no child, so it scales the object that holds the animator, which is the card
  // itself. The scale overshoots to 1.12, dips to 0.96 and settles at 1.
  unlock.AddTrack<Vec3>()
      .AddKey(0, Vec3(0.6f, 0.6f, 1))
      .AddKey(0.35f, Vec3(1.12f, 1.12f, 1))
      .AddKey(0.55f, Vec3(0.96f, 0.96f, 1))
      .AddKey(0.8f, Vec3(1, 1, 1))
      .SetInterpolation(engine::KeyInterpolation::EaseInOut)
      .BindLocalScale();
  // Once shown it stays shown while the hub is up.
  unlock.AddTransition("Shown").ExitTime(1);
  // No transition leads out of this state, so clearing the parameter later does not make the pop
  // play again.
  layer.AddState("Shown", 1, true);
  layer.SetDefaultState("Idle");
  return controller;
}

// Builds the screen's tree and returns its root. Fields such as levelButton and starText must be
// filled here, because the refresh skips those that are empty and the matching part would then
// never change.
engine::GameObject* BuildOnlineAndMake() {
  ui::RectTransform* root = ScreenTemplate::PanelRoot(OnlineAndMakeController::kId, "Content");
  auto* hub = root->gameObject().AddComponent<OnlineAndMakeController>();
  ScreenTemplate::Attach(*root, *hub);
  ui::RectTransform* content = ui::RectTransform::Create("Content", root);
  content->StretchToParent();
  engine::Handle<OnlineAndMakeController> self = hub;

  ui::RectTransform* topLeft = MenuLayout::CornerRow(*content, "TopLeft", Vec2(0, 1));
  MenuLayout::Bind(MenuLayout::BackButton(*topLeft), self, &OnlineAndMakeController::Back);
  ui::RectTransform* topRight = MenuLayout::CornerRow(*content, "TopRight", Vec2(1, 1));
  MenuLayout::Bind(MenuArt::IconButton(*topRight, "CloudButton", MenuIcon::Cloud, P::primary, Vec2(128, 138)), self,
                   &MenuHub::CloudSave);
  MenuLayout::Bind(MenuArt::IconButton(*topRight, "ShopButton", MenuIcon::Shop, P::accent, Vec2(128, 138)), self,
                   [](MenuHub& h) { h.OpenShopPopup(0); });

  ui::RectTransform* stage = ui::RectTransform::Create("Stage", content);
  stage->SetSizeDelta(Vec2(1100, 980));
  stage->SetAnchoredPosition(Vec2(0, -40));
  stage->gameObject().AddComponent<FitToParent>()->margin = Vec2(20, 10);
  ui::RectTransform* banner = ui::RectTransform::Create("Header", stage);
  banner->SetAnchoredPosition(Vec2(0, 400));
  MenuArt::Banner(*banner, "ID_MENU_MAKE_TITLE", Vec2(760, 116));

  ui::Button* online = Card(*stage, "OnlineLevelsButton", MenuIcon::Online, P::primary, "ID_MENU_ONLINE_LEVELS",
                            "ID_MENU_ONLINE_LEVELS_LINE", -260);
  MenuLayout::Bind(online, self, &MenuHub::OpenOnline);
  hub->onlineButton = &online->gameObject();
  // Lies exactly where the online card does, so only one of the two should be active at a time.
  ui::Button* offline = Card(*stage, "OnlineLevelsDisabled", MenuIcon::Online, MenuArt::kLocked,
                             "ID_MENU_ONLINE_LEVELS", "ID_MENU_OFFLINE_LINE", -260);
  offline->SetInteractable(false);
  // Without a transition the button does not restyle itself for being non-interactable, and the
  // locked face keeps its own colour.
  offline->transition = ui::Selectable::Transition::None;
  hub->onlineDisable = &offline->gameObject();

  ui::Button* mine = Card(*stage, "MyLevelsButton", MenuIcon::Editor, MenuArt::kPink, "ID_MENU_MY_LEVELS",
                          "ID_MENU_MY_LEVELS_LINE", 260);
  MenuLayout::Bind(mine, self, &MenuHub::OpenEditor);
  hub->levelButton = &mine->gameObject();
  // The animator sits on the card, the object the pop's track scales.
  hub->unlockAnimator = mine->gameObject().AddComponent<engine::Animator>(UnlockController());
  ui::RectTransform* fresh = Sticker(*ui::RectTransform::Of(mine->gameObject()), "New", MenuArt::kGold, 130);
  ui::Text* freshText = MenuArt::Label(*fresh, "ID_NEW", 40, P::text);
  freshText->bold = true;
  freshText->rectTransform().SetSizeDelta(Vec2(120, 60));
  hub->levelButtonNew = &fresh->gameObject();

  // Shares its place with the open card; RefreshMyLevels shows one and hides the other.
  ui::Button* locked = Card(*stage, "MyLevelsDisabled", MenuIcon::Editor, MenuArt::kLocked, "ID_MENU_MY_LEVELS",
                            "ID_MENU_MY_LEVELS_LOCKED", 260);
  locked->SetInteractable(false);
  locked->transition = ui::Selectable::Transition::None;
  hub->levelButtonDisable = &locked->gameObject();
  ui::RectTransform* lockedRect = ui::RectTransform::Of(locked->gameObject());
  // This sticker and the star count below are children of the locked card, so they disappear with
  // it whatever their own active flags say.
  ui::RectTransform* need = Sticker(*lockedRect, "Need", P::text, 140);
  MenuArt::Icon(*need, MenuIcon::Lock, Vec2(76), P::lightText, Vec2(0, 4));
  hub->levelButtonDisableNew = &need->gameObject();
  // The stars still needed, on a pill over the card's foot.
  ui::RectTransform* count = ui::RectTransform::Create("StarsNeeded", lockedRect);
  // Anchored to the middle of the card's bottom edge and lowered by 30, so the pill straddles that
  // edge.
  MenuArt::Place(*count, Vec2(0.5f, 0), Vec2(0, -30), Vec2(280, 88));
  hub->starText = MenuArt::Counter(*count, "StarCount", MenuArt::Emblem::Star, 280);

  float x = -130;
  // Both entries must deduce to the same tuple type for the loop to compile, so a new tile needs
  // an action with the same signature as these. The tiles land at -130 and 130.
  for (auto [name, icon, face, key, action] :
       {std::tuple{"PlayButton", MenuIcon::Play, P::positive, "ID_BUTTON_PLAY", &MenuHub::Play},
        std::tuple{"LabButton", MenuIcon::Lab, MenuArt::kPurple, "ID_MENU_LAB", &MenuHub::OpenLab}}) {
    ui::Button* tile = MenuArt::TileButton(*stage, name, icon, face, 130, key);
    ui::RectTransform::Of(tile->gameObject())->SetAnchoredPosition(Vec2(x, -330));
    MenuLayout::Bind(tile, self, action);
    x += 260;
  }
  return &root->gameObject();
}

}  // namespace

// Uses the same id that the builder gives its panel root; the two must stay equal.
void OnlineAndMakeController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildOnlineAndMake); }

void OnlineAndMakeController::OnOpened(const GuiMessages& messages) {
  const int state = OpenHub(messages);
  // Picks the right card at once and leaves the stickers to the next Update.
  RefreshMyLevels(false);
  // The cloud sync runs only when OpenHub reports the `end` state; for other states the opening
  // goes on without it.
  if (state == static_cast<int>(TutorailStates::end)) {
    if (PlayerData* data = menu_player::Data()) data->CloudSync();
  }
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEAModuleConversion(2, "主界面");
}

void OnlineAndMakeController::StartOpenedAnimation() {
  // Puts the opening state at normalized time 1, its end, before the base class does its own part.
  if (isTransition && animator) animator->Play(openAnimationState, 0, 1);
  MenuHub::StartOpenedAnimation();
}

// Refreshing continuously lets stars gained while the hub is up unlock the card without reopening
// it.
void OnlineAndMakeController::Update() { RefreshMyLevels(true); }

// Without player data the levels stay closed. The debug flag opens them whatever the stars or the
// config; otherwise reaching the threshold is enough, so with 30 needed, 29 is closed and 30 is
// open. A missing config leaves only the debug flag.
bool OnlineAndMakeController::MyLevelsOpen() {
  PlayerData* data = menu_player::Data();
  ConfigDatabase* config = ConfigDatabase::Instance();
  if (!data) return false;
  return data->myLevelsDebug || (config && data->stars >= config->levelSelectorUnlockStars);
}

// Brings the star text, the cards and, with `allButtons`, their stickers in line with the player's
// data. It runs over and over, so whatever is added here must be cheap and harmless to repeat.
void OnlineAndMakeController::RefreshMyLevels(bool allButtons) {
  PlayerData* data = menu_player::Data();
  ConfigDatabase* config = ConfigDatabase::Instance();
  // This fallback only affects the text, which then ends in "/0"; MyLevelsOpen does its own check
  // for a missing config.
  const int needed = config ? config->levelSelectorUnlockStars : 0;
  if (starText && data) starText->SetText(std::to_string(data->stars) + "/" + std::to_string(needed));
  const bool open = MyLevelsOpen();
  // The stored value means "pop still to be shown", and the default of true makes a profile with
  // no entry count as not having seen it.
  if (open && ProtectedPlayerPrefs::GetBool(menu_ids::kMyLevelsUnlocked, true)) {
    // Shown once per profile; the only change this refresh makes to save.
    if (unlockAnimator) unlockAnimator->SetBool(kUnlockedParameter, true);
    // Clearing the flag keeps later refreshes out of this block; otherwise each Update would save
    // the profile again.
    ProtectedPlayerPrefs::SetBool(menu_ids::kMyLevelsUnlocked, false);
    if (Profile* profile = Profile::Instance()) profile->Save(false);
  }
  // Both cards follow the one `open` value, so they are never both shown or both hidden by this
  // refresh.
  if (levelButton) levelButton->SetActive(open);
  if (levelButtonDisable) levelButtonDisable->SetActive(!open);
  if (!allButtons) return;
  if (levelButtonNew) levelButtonNew->SetActive(open);
  if (levelButtonDisableNew) levelButtonDisableNew->SetActive(!open);
}

void OnlineAndMakeController::Back() {
  GuiPanelManager* manager = GuiPanelManager::Instance();
  // The main menu is the fallback for when the manager has no previous panel to return to.
  if (manager && !manager->BackToPreviousPanel()) manager->OpenPanel(ScreenIds::kMainMenuPanel);
}

// Shows the open card without checking the stars. The next refresh sets it again from
// MyLevelsOpen, so the effect lasts only until then.
void OnlineAndMakeController::SetMyLevels() {
  if (levelButton) levelButton->SetActive(true);
}

// Hides the locked card and clears the unlock parameter, leaving the open card as it is. The next
// refresh decides the locked card's visibility anew.
void OnlineAndMakeController::SetMyLevelsDisable() {
  if (levelButtonDisable) levelButtonDisable->SetActive(false);
  if (unlockAnimator) unlockAnimator->SetBool(kUnlockedParameter, false);
}

}  // namespace game
