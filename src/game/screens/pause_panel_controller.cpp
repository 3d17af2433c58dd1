/*
 * Builds the pause window and stops the run while it is open. The template creates the widgets and
 * binds the buttons; opening the panel remembers the time scale, sets it to 0 and connects the
 * switches. From there resume restores the clock, restart begins the run again or returns a test
 * run to the editor, and map leaves through the loading scene. A result that arrives while the
 * panel is enabled is kept and handed to the in-game panel on resume. Switch changes go into the
 * player data at once and are saved when the panel closes.
 */
#include "game/screens/pause_panel_controller.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/toggle_button.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/lab/ui_character_controller.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/menus/menu_icons.h"
#include "game/menus/menu_widgets.h"
#include "game/player/profile.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/ui_handler.h"
#include "game/screens/ingame_panel_controller.h"
#include "game/screens/run_restart.h"
#include "game/screens/run_screen_parts.h"
#include "game/services/analytics_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

constexpr Vec2 kWindowSize(980, 800);
constexpr float kBlobSize = 230;
constexpr float kToggleSize = 136;
constexpr Color kMusicFace = Color::FromHex(0xF06AA6);
constexpr Color kMapFace = Color::FromHex(0x5B8DEF);

// A round switch: the coloured face with its symbol when on, a grey face
// with the symbol struck through when off.
ToggleButton* RoundToggle(ui::RectTransform& parent, const char* name, MenuIcons::Icon icon, Color face, Vec2 at) {
  ui::RectTransform* rt = ui::RectTransform::Create(name, &parent);
  rt->SetSizeDelta(Vec2(kToggleSize));
  rt->SetAnchoredPosition(at);
  auto* hit = rt->gameObject().AddComponent<ui::Image>();
  // Alpha 0 keeps this image invisible; it gives the switch a surface of the full size to press.
  hit->SetColor(Color(1, 1, 1, 0));
  // Created before the faces and set 7 units lower, so it shows beneath them as a shadow.
  RunScreenParts::Disc(*rt, kToggleSize, P::text.WithAlpha(0.22f), Vec2(0, -7));
  ui::RectTransform* on = ui::RectTransform::Create("On", rt);
  on->StretchToParent();
  // The darker disc is 136 across and the face on it 128, which leaves a rim of 4 units all round;
  // the off face is built the same way.
  RunScreenParts::Disc(*on, kToggleSize, Color::Lerp(face, P::text, 0.4f));
  RunScreenParts::Disc(*on, kToggleSize - 8, face);
  ui::RectTransform* off = ui::RectTransform::Create("Off", rt);
  off->StretchToParent();
  RunScreenParts::Disc(*off, kToggleSize, Color::Lerp(P::disabled, P::text, 0.4f));
  RunScreenParts::Disc(*off, kToggleSize - 8, P::disabled);
  // The gloss is a disc flattened to about 84 x 41 and raised by about 22. It belongs to the
  // switch itself and not to On or Off, so it stays visible in both states, as does the symbol.
  RunScreenParts::Disc(*rt, kToggleSize * 0.62f, Color(1, 1, 1, 0.2f), Vec2(0, kToggleSize * 0.16f))
      ->rectTransform()
      .SetSizeDelta(Vec2(kToggleSize * 0.62f, kToggleSize * 0.3f));
  MenuWidgets::Icon(*rt, MenuIcons::Get(icon), kToggleSize * 0.74f);
  ui::RectTransform* strike = ui::RectTransform::Create("Strike", rt);
  // 0.785 radians is about 45 degrees, which lays the bar diagonally across the symbol.
  strike->transform().SetLocalRotation(glm::angleAxis(0.785f, engine::Vec3(0, 0, 1)));
  MenuWidgets::Rounded(*strike, Vec2(kToggleSize * 0.86f, 18), MenuWidgets::kDanger, 9);
  auto* toggle = rt->gameObject().AddComponent<ToggleButton>();
  // The starting state comes from the player data in OnEnable, so the switch must not choose one
  // by itself.
  toggle->autoInitialize = false;
  // The order matters: index 0 lists the objects of the off state, index 1 those of the on state.
  // OnEnable passes 0 or 1 accordingly, and the toggle handlers read 0 as off.
  toggle->states = {{{&off->gameObject(), &strike->gameObject()}}, {{&on->gameObject()}}};
  return toggle;
}

// The click handler holds a handle instead of a raw pointer and looks the panel up at each click,
// so a click after the panel is gone does nothing.
template <class Handler>
void Bind(ui::Button& button, engine::Handle<PausePanelController> panel, Handler handler) {
  engine::Forever(button.onClick().Add([panel, handler] {
    if (PausePanelController* p = panel.Get()) (p->*handler)();
  }));
}

// The three buttons are 286 wide and stand at x = -310, 0 and 310, which leaves gaps of 24 between
// them. A changed width needs new positions as well.
ui::Button* ActionButton(ui::RectTransform& window, const char* name, const char* key, Color face, Vec2 at,
                         std::optional<MenuIcons::Icon> icon) {
  ui::Button* button = MenuWidgets::WideButton(window, name, key, face, Vec2(286, 128), icon);
  ui::RectTransform::Of(button->gameObject())->SetAnchoredPosition(at);
  return button;
}

// Gives a pointer into the level manager's own data, or null when there is no manager. Callers
// must check it and must not delete it.
QOVLevelData* ActualLevel() {
  LevelManager* level = LevelManager::Instance();
  return level ? &level->ActualLevel() : nullptr;
}

}  // namespace

// Registers a builder that fills the handles the other methods rely on, among them the level text,
// the blob holder, both switches and the restart icon. The buttons are bound here, once per built
// panel, whereas the switches get their handlers in OnOpened.
void PausePanelController::RegisterTemplate() {
  engine::Resources::RegisterTemplate(kId, [] {
    ui::RectTransform* root = ScreenTemplate::PanelRoot(kId, "Window");
    auto* panel = root->gameObject().AddComponent<PausePanelController>();
    ScreenTemplate::Attach(*root, *panel);
    // The clock stands still behind it: the panel opens and closes on real time.
    if (auto* animator = root->gameObject().GetComponent<engine::Animator>()) {
      animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    }
    ScreenTemplate::AddBackdrop(*root, 0.45f);
    ui::RectTransform* window = MenuWidgets::Window(*root, kWindowSize, "ID_PAUSE_TITLE", P::primary);

    ui::Text* level = DC::CreateText(*window, "", 58, P::text);
    level->gameObject().SetName("LevelText");
    level->bold = true;
    level->wrap = false;
    level->alignment = ui::TextAnchor::MiddleCenter;
    level->resizeTextForBestFit = true;
    level->resizeTextMinSize = 30;
    level->resizeTextMaxSize = 58;
    // The text is stretched along the window's top edge with 60 units free on either side, from
    // 100 to 190 below the edge. In the 980 wide window that makes a box of 860 x 90.
    level->rectTransform().SetAnchors(Vec2(0, 1), Vec2(1, 1));
    level->rectTransform().SetOffsetMin(Vec2(60, -190));
    level->rectTransform().SetOffsetMax(Vec2(-60, -100));
    panel->levelText = level;

    // The blob sleeps on a soft cushion while the run waits.
    ui::Image* cushion = MenuWidgets::Rounded(*window, Vec2(360, 300), MenuWidgets::kInsetFace, 40);
    cushion->rectTransform().SetAnchoredPosition(Vec2(-220, 40));
    ui::RectTransform* holder = ui::RectTransform::Create("BlobHolder", window);
    // The holder has no size of its own; it marks the point where Awake puts the blob, in the same
    // column as the cushion.
    holder->SetSizeDelta(Vec2(0));
    holder->SetAnchoredPosition(Vec2(-220, -80));
    panel->blobHolder = holder;
    ui::Text* snore = DC::CreateText(*window, "z Z", 48, P::primary);
    snore->bold = true;
    snore->wrap = false;
    snore->rectTransform().SetSizeDelta(Vec2(120, 70));
    snore->rectTransform().SetAnchoredPosition(Vec2(-90, 150));

    ui::Image* switches = MenuWidgets::Rounded(*window, Vec2(380, 300), MenuWidgets::kInsetFace, 40);
    switches->rectTransform().SetAnchoredPosition(Vec2(220, 40));
    // The switches stand at 135 and 305, evenly about the box's centre at 220. Their distance of
    // 170 leaves 34 units between two faces of 136.
    panel->musicToggle = RoundToggle(*window, "MusicToggle", MenuIcons::Icon::Music, kMusicFace, Vec2(135, 60));
    panel->soundToggle = RoundToggle(*window, "SoundToggle", MenuIcons::Icon::Sound, P::accent, Vec2(305, 60));
    ui::Text* music = MenuWidgets::Label(*window, "ID_PAUSE_MUSIC", 34);
    music->alignment = ui::TextAnchor::MiddleCenter;
    music->rectTransform().SetSizeDelta(Vec2(170, 50));
    music->rectTransform().SetAnchoredPosition(Vec2(135, -50));
    ui::Text* sound = MenuWidgets::Label(*window, "ID_PAUSE_SOUND", 34);
    sound->alignment = ui::TextAnchor::MiddleCenter;
    sound->rectTransform().SetSizeDelta(Vec2(170, 50));
    sound->rectTransform().SetAnchoredPosition(Vec2(305, -50));

    engine::Handle<PausePanelController> self = panel;
    Bind(*ActionButton(*window, "MapButton", "ID_PAUSE_MAP", kMapFace, Vec2(-310, -270), MenuIcons::Icon::Back), self,
         &PausePanelController::MapButton);
    ui::Button* again = ActionButton(*window, "RestartButton", "ID_PAUSE_RESTART", P::accent, Vec2(0, -270),
                                     MenuIcons::Icon::Reset);
    Bind(*again, self, &PausePanelController::RestartButton);
    // Takes the last image found in the button to be its icon, since OnOpened swaps that sprite.
    // An image added after the icon would be swapped in its place.
    if (auto* icon = again->gameObject().GetComponentsInChildren<ui::Image>().back()) panel->restartButton = icon;
    // Both sprites are prepared here for OnOpened to choose from: the reset arrow for an ordinary
    // run, the paint drop for a test run, where the button leads back to editing.
    panel->restart = MenuIcons::Get(MenuIcons::Icon::Reset);
    panel->paint = MenuIcons::Drop(4, Profile::kLiquidColors[3]);
    Bind(*ActionButton(*window, "ResumeButton", "ID_PAUSE_RESUME", P::positive, Vec2(310, -270), std::nullopt), self,
         &PausePanelController::ResumeButton);
    return &root->gameObject();
  });
}

// Replaces an earlier blob with the player's selected one, shown asleep. Without a profile or a
// holder the panel simply has no blob.
void PausePanelController::Awake() {
  VrelGuiPanel::Awake();
  if (UICharacterController* old = selectedBlobController.Get()) engine::Destroy(&old->gameObject());
  Profile* profile = Profile::Instance();
  ui::RectTransform* holder = blobHolder.Get();
  if (!profile || !holder) return;
  PlayerData& data = profile->GetPlayerData();
  const int selected = data.SelectedBlobId();
  // The selection may point outside the list; with three owned blobs only 0 to 2 pass, and with
  // none every index is turned away before the access below.
  if (selected < 0 || selected >= static_cast<int>(data.OwnBlobs.size())) return;
  const BlobStruct& blob = data.OwnBlobs[static_cast<std::size_t>(selected)];
  selectedBlobController = UICharacterController::Create(blob.blobRecipe, blob.recipeId, *holder, kBlobSize);
  selectedBlobController->Initialize(UICharacterController::UICharacterStates::Sleeping);
}

// Brings the panel up to date each time it is enabled, since the settings may have changed since
// it was built. It also puts the blob back to sleep.
void PausePanelController::OnEnable() {
  VrelGuiPanel::OnEnable();
  // Drops the result kept from an earlier pause, which a later resume would otherwise deliver
  // again.
  resumeMessage_.reset();
  if (GameStateController* state = GameStateController::Instance()) {
    // Listens for the end of the run while the panel is enabled; OnDisable ends the connection.
    ending_ = state->OnGameEnding().Add(this, &PausePanelController::OnGameEnding);
  }
  if (UICharacterController* blob = selectedBlobController.Get()) {
    blob->Initialize(UICharacterController::UICharacterStates::Sleeping);
  }
  if (Profile* profile = Profile::Instance()) {
    const PlayerData& data = profile->GetPlayerData();
    if (ToggleButton* music = musicToggle.Get()) music->Initialize(data.musicEnabled ? 1 : 0);
    if (ToggleButton* sound = soundToggle.Get()) sound->Initialize(data.soundEnabled ? 1 : 0);
  }
}

void PausePanelController::OnDisable() {
  ending_.Disconnect();
  VrelGuiPanel::OnDisable();
}

void PausePanelController::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  const GameStateController* state = GameStateController::Instance();
  const bool test = state && state->sceneMode() == SceneMode::Test;
  // In a test run the restart button returns to the editor, so its icon has to say so.
  if (ui::Image* icon = restartButton.Get()) icon->SetSprite(test ? paint : restart);
  // One handler each, however often the panel opens.
  engine::Handle<PausePanelController> self = this;
  if (ToggleButton* music = musicToggle.Get()) {
    music->onToggle = [self](std::int32_t on) {
      if (PausePanelController* p = self.Get()) p->OnMusicToggle(on);
    };
  }
  if (ToggleButton* sound = soundToggle.Get()) {
    sound->onToggle = [self](std::int32_t on) {
      if (PausePanelController* p = self.Get()) p->OnSoundToggle(on);
    };
  }
  if (UIHandler* hud = UIHandler::Instace()) hud->HideHeader();
  // Has to be read before the next line sets the scale to 0, or ResumeButton would restore a
  // stopped clock. A run slowed to 0.5, for example, goes on at 0.5.
  prevTimeScale_ = engine::Time::timeScale();
  RunScreenParts::SetTimeScale(0);
  // ResumeButton makes the matching call with false.
  if (GameStateController* controller = GameStateController::Instance()) controller->PauseGame(true);
  if (ui::Text* title = levelText.Get()) {
    const QOVLevelData* level = ActualLevel();
    title->SetText(level ? UIHandler::LevelTitle(*level) : std::string());
  }
}

// The back key does the same as the resume button, and true reports the key as handled.
bool PausePanelController::OnBackButtonPressed() {
  ResumeButton();
  return true;
}

// The result is stored, not shown, because the in-game panel is what deals with it; ResumeButton
// passes it on when that panel opens.
void PausePanelController::OnGameEnding(bool win) { resumeMessage_ = IngamePanelController::CreateDictFromWinBoolean(win); }

// Undoes what OnOpened did to the clock and the game state, then opens the in-game panel.
void PausePanelController::ResumeButton() {
  RunScreenParts::SetTimeScale(prevTimeScale_);
  GameStateController* state = GameStateController::Instance();
  if (state) state->PauseGame(false);
  const Profile* profile = Profile::Instance();
  // Set after PauseGame(false), so that call cannot overwrite it. Once the tutorial has ended, the
  // state is thus still marked as paused when the in-game panel opens; a missing profile counts as
  // an ended tutorial.
  if (state && (!profile || profile->tutorialState == TutorailStates::end)) state->paused = true;
  if (GuiPanelManager* screens = GuiPanelManager::Instance()) {
    // Passes a copy of the stored result, or null when the run did not end during the pause.
    screens->OpenPanel(IngamePanelController::kId,
                       resumeMessage_ ? std::make_shared<const ValueTable>(*resumeMessage_) : nullptr);
  }
}

// Every change made with the switches is written to storage here in one go, so the toggle handlers
// need no save of their own.
void PausePanelController::OnWillClosed(const std::string& screenId) {
  VrelGuiPanel::OnWillClosed(screenId);
  if (AudioConfigDatabase* audio = AudioConfigDatabase::Instance(); audio && audio->audioMixer) {
    audio->audioMixer->SetUpdateMode(engine::AudioMixerUpdateMode::UnscaledTime);
  }
  if (Profile* profile = Profile::Instance()) profile->GetPlayerData().Save(false);
}

void PausePanelController::RestartButton() {
  // Uses 1 and not the remembered scale, since a new run should not inherit the speed of the old
  // one.
  RunScreenParts::SetTimeScale(1);
  GameStateController* state = GameStateController::Instance();
  if (state && state->sceneMode() == SceneMode::Test) {
    // A test run is not restarted: the mode goes back to editing, the running blob is removed and
    // the level's items are updated from the atlas.
    state->SetSceneMode(SceneMode::Edit);
    if (CharacterHandler* handler = CharacterHandler::Instance()) {
      // The blob is fetched and destroyed before the handler's reference is cleared; the other way
      // round it could no longer be found.
      if (CharacterMover* blob = handler->ActualCharacter()) engine::Destroy(&blob->gameObject());
      handler->SetActualCharacter(nullptr);
    }
    if (LevelManager* level = LevelManager::Instance()) level->UpdateItemsFromAtlas();
    return;
  }
  RunRestart::InPlace();
  // Set after the restart, so 1 is the value that remains whatever the call before did. A test run
  // returned earlier and does not get here.
  GameStateController::SetRestarts(1);
}

// Saves the level data, stops the music loop and reports the quit before leaving. The messages
// must be queued before the transition starts, because the next scenes take their instructions
// from them. The clock is not restored here; the loading scene sets it to 1.
void PausePanelController::MapButton() {
  if (GameStateController* state = GameStateController::Instance()) state->SaveLevelData(0, false);
  if (SoundManager* sound = SoundManager::Instance()) sound->DestroyLoop(SoundManager::BG_MUSIC);
  GameStateController::SetRestarts(1);
  SendQuitAnalytics();
  const QOVLevelData* level = ActualLevel();
  if (Messenger* messenger = Messenger::Instance()) {
    // Read by the loading scene, which takes it as its target and does not pass it on.
    messenger->SendMessageToNextScene(ValueTable{{"LevelToLoad", std::string("mainMenu")}});
    // Names the panel to open in the menu: the one the level gives as its way back, or the level
    // selector when there is no level.
    ValueTable gui{{"OpenPanel", level ? level->backPanel : std::string(ScreenIds::kLevelSelectorPanel)}};
    // A level number of -1 marks an online level, which has no number to identify it, so its name
    // and author go along.
    if (level && level->levelNumber == -1) {
      gui.Set("OpenPanelMessage", ValueTable{{"levelName", level->levelName}, {"Author", level->author}});
    }
    messenger->SendDefaultMessage("GUI", std::move(gui));
  }
  TransitionEffectHandler::LoadSceneWithTransition("loadingScene");
}

// The argument is the state index of the switch, 0 for off. The new setting is applied to the
// sound at once, so the player hears the change while still paused.
void PausePanelController::OnMusicToggle(std::int32_t state) {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  profile->GetPlayerData().musicEnabled = state != 0;
  profile->SetSound();  // saved when the panel closes
}

void PausePanelController::OnSoundToggle(std::int32_t state) {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  profile->GetPlayerData().soundEnabled = state != 0;
  profile->SetSound();
}

// Reports the quit twice, as an analytics event and, if the publisher object exists, as a gameplay
// record. Without a level nothing is sent.
void PausePanelController::SendQuitAnalytics() const {
  const QOVLevelData* level = ActualLevel();
  if (!level) return;
  const bool online = level->levelNumber == -1;
  AnalyticsManager::LogEvent(online ? "trelm_onlineLevelQuit" : "trelm_levelQuit",
                             ValueTable{{"level", level->levelNumber}, {"levelName", level->levelName}});
  if (TrelmUtil* publisher = TrelmUtil::Instance()) {
    // Measured in real time, so time spent in the pause counts too. The cast below drops the
    // fraction: 42.7 s is sent as 42.
    const double played = engine::Time::realtimeSinceStartup() - publisher->levelStartTime;
    // Leaving by the map button is recorded as a failed level. Online levels send -1 as their
    // chapter, others their world index.
    publisher->SendDataToTrelmBI("gameplay", "level_failed",
                                 {{"chapter_id", online ? -1 : level->worldIndex},
                                  {"chapter_name", online ? "OnlineLevel" : "NormalLevel"},
                                  {"level_id", level->levelNumber},
                                  {"level_name", level->levelName},
                                  {"level_played_time", static_cast<int>(played)}});
  }
}

}  // namespace game
