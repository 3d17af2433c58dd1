/*
 * Runs the panel that is open while a level is played: it moves the progress read-out with the
 * blob, announces checkpoints, holds the run after a continue and decides what follows its end.
 * GameStateController raises the run's start, which measures the bar, and its end, which settles a
 * test run at once or goes through ShowResuts to the results, a skip offer or a restart. Shared
 * state comes from singletons that are looked up at each use and may be absent. The HUD must exist
 * before this panel wakes, because its buttons are connected then. A small intro panel leads into
 * this one.
 */
#include "game/screens/ingame_panel_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/render/sprites.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/palette.h"
#include "game/foundation/progress_bar.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/widget_sprites.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/level/run_links.h"
#include "game/menus/menu_widgets.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/plugin_manager.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/development_cheats.h"
#include "game/run/tap_indicator.h"
#include "game/run/ui_handler.h"
#include "game/screens/run_restart.h"
#include "game/screens/run_screen_parts.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

// The music drops to this level for the results; OnOpened puts it back to 1.
constexpr float kResultsMusicVolume = 0.3f;
constexpr int kRecipeReward = 5;
// Up to and including this level the count of fails before the next skip offer is reset to 5,
// after it to 10: level 50 gets 5, level 51 gets 10.
constexpr int kSkipOfferLevels = 50;
constexpr int kShortSkipCount = 5;
constexpr int kLongSkipCount = 10;
// The progress sits under the HUD's corners on a narrow (portrait) screen.
constexpr float kNarrowWidth = 1500;
// Both heights are measured from the panel's top edge, hence negative.
constexpr float kWideProgressY = -92;
constexpr float kNarrowProgressY = -330;

// Without a profile the tutorial counts as finished.
int TutorialState() {
  const Profile* profile = Profile::Instance();
  return profile ? static_cast<int>(profile->tutorialState) : static_cast<int>(TutorailStates::end);
}

// Gives the address of the level manager's own data, not a copy, or null without a manager.
// Callers have to test it.
QOVLevelData* ActualLevel() {
  LevelManager* level = LevelManager::Instance();
  return level ? &level->ActualLevel() : nullptr;
}

// Does nothing when there is no sound manager or no music source.
void SetBackgroundMusicVolume(float volume) {
  SoundManager* sound = SoundManager::Instance();
  if (engine::AudioSource* music = sound ? sound->GetAudiosource(SoundManager::BG_MUSIC) : nullptr) {
    music->SetVolume(volume);
  }
}

// World 1 and gate 2 give "world1_gate2_unlockReward". ShowUnlockReward reads this key and
// GrantGateReward writes it, and it is stored with the player's data, so a changed format would
// make granted rewards look new.
std::string GateRewardKey(int world, int gate) {
  return "world" + std::to_string(world) + "_gate" + std::to_string(gate) + "_unlockReward";
}

// A checkpoint's flag on the progress bar.
engine::GameObject* BuildMarker(ui::RectTransform& container) {
  // The flag spans x from -1 to 29, so it begins on the pole and points right. Pole and flag hang
  // under one root, so the marker moves as one piece.
  ui::RectTransform* marker = ui::RectTransform::Create("CheckPointMarker", &container);
  marker->SetSizeDelta(Vec2(34, 60));
  MenuWidgets::Rounded(*marker, Vec2(10, 60), P::text, 5);
  ui::Image* flag = MenuWidgets::Rounded(*marker, Vec2(30, 22), P::positive, 6);
  flag->rectTransform().SetAnchoredPosition(Vec2(14, 16));
  return &marker->gameObject();
}

}  // namespace

// Registers two builders: the panel itself and the ripple that OnOpened makes its pool from. It
// has to run before either is instantiated.
void IngamePanelController::RegisterTemplate() {
  engine::Resources::RegisterTemplate(kId, [] {
    ui::RectTransform* root = ScreenTemplate::PanelRoot(kId, "");
    // The panel opens and closes at once: the screens' fade would hold it
    // in its hidden pose, the way to the finish with it.
    if (auto* fade = root->gameObject().GetComponent<engine::Animator>()) fade->SetEnabled(false);
    // With the fade switched off nothing else here would raise the group's alpha, so it is set to
    // fully visible by hand.
    if (auto* group = root->gameObject().GetComponent<ui::CanvasGroup>()) group->alpha = 1;
    auto* panel = root->gameObject().AddComponent<IngamePanelController>();
    ScreenTemplate::Attach(*root, *panel);

    ui::RectTransform* progress = ui::RectTransform::Create("Progress", root);
    progress->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    progress->SetSizeDelta(Vec2(640, 96));
    progress->SetAnchoredPosition(Vec2(0, kWideProgressY));
    // The bar must stay a direct child of "Progress": Update reaches that rect through the bar's
    // parent to move the whole group.
    ProgressBar* bar = ProgressBar::Build(*progress, Vec2(520, 40), P::positive, ValueDisplayType::None);
    // Shifted 50 to the left, the bar ends at x 210, where the percent badge begins at 209, so the
    // two join up.
    ui::RectTransform::Of(bar->gameObject())->SetAnchoredPosition(Vec2(-50, 0));
    // The bar gets the function that makes its checkpoint flags. It has to be set before
    // ProgressBarInit asks for markers.
    bar->progressMarker = BuildMarker;
    bar->markerOffset = Vec2(0, 12);
    panel->levelPercent = bar;
    ui::Image* badge = DC::CreateImage(*progress, Vec2(118, 64));
    WidgetSprites::MakePill(*badge, true);
    badge->SetColor(MenuWidgets::kCardFace);
    badge->raycastTarget = false;
    badge->rectTransform().SetAnchoredPosition(Vec2(268, 0));
    ui::Text* percent = DC::CreateText(badge->rectTransform(), "0%", 38, P::text);
    percent->gameObject().SetName("LevelPercentText");
    percent->bold = true;
    percent->alignment = ui::TextAnchor::MiddleCenter;
    percent->rectTransform().StretchToParent();
    panel->LevelPercentText = percent;

    ui::RectTransform* title = ui::RectTransform::Create("CheckPointTitle", root);
    title->SetAnchors(Vec2(0.5f, 0.7f), Vec2(0.5f, 0.7f));
    title->SetSizeDelta(Vec2(640, 110));
    ui::Image* ribbon = DC::CreateImage(*title, Vec2(640, 110));
    WidgetSprites::MakePill(*ribbon, true);
    ribbon->SetColor(P::positive);
    ribbon->raycastTarget = false;
    ui::Text* word = MenuWidgets::Label(*title, "ID_CHECKPOINT_REACHED", 54, P::lightText, true);
    word->alignment = ui::TextAnchor::MiddleCenter;
    word->rectTransform().StretchToParent(30, 6, 30, 6);
    // Stays hidden until ShowCheckPointTitle switches it on.
    title->gameObject().SetActive(false);
    panel->checkPointTitle = &title->gameObject();
    return &root->gameObject();
  });
  engine::Resources::RegisterTemplate(kTapIndicatorTemplate, [] {
    ui::RectTransform* root = ui::RectTransform::Create(kTapIndicatorTemplate);
    root->SetSizeDelta(Vec2(220));
    ui::Image* ring = DC::CreateImage(*root, Vec2(220));
    ring->SetSprite(engine::Sprites::Get("shapes/ring"));
    ring->SetColor(Color(1, 1, 1, 0.8f));
    ring->raycastTarget = false;
    root->gameObject().AddComponent<TapIndicator>();
    return &root->gameObject();
  });
}

// Connects the buttons once; the connections are kept in members. The visible back button leads to
// BackToEdit, not to BackButton.
void IngamePanelController::Awake() {
  VrelGuiPanel::Awake();
  // The HUD's buttons are this panel's controls.
  if (UIHandler* hud = UIHandler::Instace()) {
    if (ui::Button* pause = hud->pauseButton.Get()) pauseClicked_ = pause->onClick().Add(this, &IngamePanelController::PauseButton);
    if (ui::Button* back = hud->backButton.Get()) backClicked_ = back->onClick().Add(this, &IngamePanelController::BackToEdit);
  }
}

// Listens to the run only while the panel is enabled, as OnDisable drops both connections. Besides
// that it sorts out a run that was held or has ended in the meantime.
void IngamePanelController::OnEnable() {
  VrelGuiPanel::OnEnable();
  if (GameStateController* state = GameStateController::Instance()) {
    ending_ = state->OnGameEnding().Add(this, &IngamePanelController::OnGameEnding);
    starting_ = state->OnGameStarting().Add(this, &IngamePanelController::GameStarting);
    gameEnd = false;
    // Checkpoints passed before the panel opened count as seen, or Update would announce them
    // again.
    checkPointsSeen_ = state->cpData.alreadyActivatedCheckPointIDs.size();
    // A continue opens this panel before its run's start is raised, while the
    // last run still reads as ended: it is held all the same. A run that
    // ended behind the pause panel has nothing left to hold.
    const bool ended = state->currentGameState() == GameState::GameEnded;
    // A run still marked as paused gets the same countdown as a continue. WaitAfterRevive clears
    // both flags when it is through, so a wait that was cut short starts over the next time the
    // panel is enabled.
    if (state->startedFromCheckPoint || (state->paused && !ended)) {
      // Stops an older wait first, since two of them would both switch the time scale.
      StopRoutine(revive_);
      revive_ = StartRoutine(WaitAfterRevive());
    } else if (ended) {
      state->paused = false;
    }
  }
}

void IngamePanelController::OnDisable() {
  ending_.Disconnect();
  starting_.Disconnect();
  // A wait cut short by another panel leaves the run to that panel.
  if (UIHandler* hud = UIHandler::Instace()) {
    if (engine::GameObject* counter = hud->continueCounter.Get()) counter->SetActive(false);
  }
  // The title's routine may be cut off before it hides the title, so it is hidden here as well.
  if (engine::GameObject* title = checkPointTitle.Get()) title->SetActive(false);
  VrelGuiPanel::OnDisable();
}

// Starts the run in Play mode alone; in the edit and test modes this panel leaves the start to
// others.
void IngamePanelController::Start() {
  VrelGuiPanel::Start();
  GameStateController* state = GameStateController::Instance();
  if (state && state->sceneMode() == SceneMode::Play) {
    if (CharacterHandler* handler = CharacterHandler::Instance()) handler->StartGame(false);
  }
}

// Renews the pool of tap ripples, takes in a result sent with the opening and brings the music
// back to full volume.
void IngamePanelController::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  // The old ripples are destroyed before the list is cleared, as the list holds the handles needed
  // to find them.
  for (const auto& ripple : pooledTapIndicators) {
    if (TapIndicator* old = ripple.Get()) engine::Destroy(&old->gameObject());
  }
  pooledTapIndicators.clear();
  auto* self = ui::RectTransform::Of(gameObject());
  // The template is tested in the loop's condition, so without it the pool just stays empty.
  for (int i = 0; i < numberOfPooledTapIndicators && engine::Resources::HasTemplate(kTapIndicatorTemplate); ++i) {
    engine::GameObject* ripple = engine::Resources::Instantiate(kTapIndicatorTemplate, self ? &self->transform() : nullptr);
    if (auto* indicator = ripple ? ripple->GetComponent<TapIndicator>() : nullptr) pooledTapIndicators.push_back(indicator);
  }
  if (messages) {
    // "win" counts as a win and any other text as a loss. The run's end is then handled as if the
    // state controller had raised it.
    if (std::optional<std::string> outcome = messages->GetString("GameState")) OnGameEnding(*outcome == "win");
  }
  SetBackgroundMusicVolume(1);
}

// Opens the pause panel during a started run once the tutorial state is past 4. The result is true
// in every case, also when nothing was opened.
bool IngamePanelController::OnBackButtonPressed() {
  const GameStateController* state = GameStateController::Instance();
  if (state && state->currentGameState() == GameState::GameStarted && TutorialState() > 4) {
    if (GuiPanelManager* screens = GuiPanelManager::Instance()) screens->OpenPanel(ScreenIds::kPausePanel);
  }
  return true;
}

void IngamePanelController::GameStarting() { ProgressBarInit(); }

// Sets the bar to world units, from 0 to the finish's x, and turns the checkpoints into shares of
// that way. It runs at each start so that the bar fits the level just loaded.
void IngamePanelController::ProgressBarInit() {
  ProgressBar* bar = levelPercent.Get();
  LevelManager* level = LevelManager::Instance();
  if (!bar || !level) return;
  const engine::GameObject* finish = level->FinalPoint();
  // The finish object's real place wins; the level's stored x serves when there is no such object.
  const float finishX = finish ? finish->transform().position().x : static_cast<float>(level->FinalPointX());
  bar->SetRange(0, finishX, 0);
  std::vector<float> ratios;
  for (const ICheckPointSpawn* checkPoint : engine::FindObjectsOfType<ICheckPointSpawn>()) {
    // A checkpoint at x 60 with the finish at 240 gives 0.25. A finish at 0 or below yields no
    // markers, which also avoids dividing by zero.
    if (finishX > 0) ratios.push_back(checkPoint->SpawnPosition().x / finishX);
  }
  bar->CreateMarkers(ratios);
}

// No call to the base's Update: its empty default takes the panel out of
// the frame's updates for good.
void IngamePanelController::Update() {
  ProgressBar* bar = levelPercent.Get();
  CharacterHandler* handler = CharacterHandler::Instance();
  CharacterMover* blob = handler ? handler->ActualCharacter() : nullptr;
  // Until ProgressBarInit has set a range, or while there is no blob, the read-out is left as it
  // is. The test for a maximum above 0 guards the division below.
  if (bar && blob && bar->MaxValue() > 0) {
    // The cast below drops the fraction, so 100% appears only when the finish is reached: x 119 of
    // 120 reads as 99%.
    const float x = blob->transform().position().x;
    // Before the start and past the finish the read-out stays in its range.
    const int percent = std::clamp(static_cast<int>(x / bar->MaxValue() * 100), 0, 100);
    if (ui::Text* text = LevelPercentText.Get()) text->SetText(std::to_string(percent) + "%");
    bar->SetCurrentValue(x);
  }
  // The width is checked every frame, so the bar moves when the screen is turned or resized. A
  // width of exactly 1500 counts as wide. The position is written only when it differs.
  if (auto* self = ui::RectTransform::Of(gameObject()); self && bar) {
    if (auto* progress = ui::RectTransform::Of(bar->gameObject().transform().parent()->gameObject())) {
      const float y = self->size().x < kNarrowWidth ? kNarrowProgressY : kWideProgressY;
      if (progress->anchoredPosition().y != y) progress->SetAnchoredPosition(Vec2(0, y));
    }
  }
  // A checkpoint passed since the last look shows its title for a while.
  if (const GameStateController* state = GameStateController::Instance()) {
    const std::size_t seen = state->cpData.alreadyActivatedCheckPointIDs.size();
    // Several checkpoints passed between two looks start a single title.
    if (seen > checkPointsSeen_) StartRoutine(ShowCheckPointTitle());
    // The count is taken over even when it has shrunk, so after a reset the next checkpoint is
    // noticed again.
    checkPointsSeen_ = seen;
  }
}

// The title's handle is looked up again after the wait, because the object may be gone by then.
engine::Routine IngamePanelController::ShowCheckPointTitle() {
  if (engine::GameObject* title = checkPointTitle.Get()) title->SetActive(true);
  co_await engine::Seconds{kCheckPointTitleSeconds};
  if (engine::GameObject* title = checkPointTitle.Get()) title->SetActive(false);
}

// Stars earned so far, from the platforms touched and the level's total; 0 when the state or the
// level is missing.
int IngamePanelController::RunStars() {
  const GameStateController* state = GameStateController::Instance();
  const QOVLevelData* level = ActualLevel();
  if (!state || !level) return 0;
  return GameStateController::StarsForRun(state->ActualPlatforms, level->numberOfPlatfroms);
}

// Builds the message under the key "GameState" that OnOpened also reads. The text is wrapped in a
// std::string so that the table holds a string.
ValueTable IngamePanelController::CreateDictFromWinBoolean(bool win) {
  return ValueTable{{"GameState", std::string(win ? "win" : "lose")}};
}

// Handles the end of a run. The end is noted first, even without a state controller, because
// PauseButton relies on it. A test run goes straight back to the editor, while other runs may earn
// a gate reward and then go on to ShowResuts.
void IngamePanelController::OnGameEnding(bool win) {
  gameEnd = true;
  GameStateController* state = GameStateController::Instance();
  if (!state) return;
  if (state->sceneMode() == SceneMode::Test) {
    // Only a won test run proves the level; one that touched every platform
    // validates it with three stars.
    const QOVLevelData* level = ActualLevel();
    int stars = 0;
    if (win && level && state->ActualPlatforms == level->numberOfPlatfroms) {
      ProtectedPlayerPrefs::SetBool(GameStateController::LevelKey(level->levelName, GameStateController::kValidatedKey),
                                    true);
      if (Profile* profile = Profile::Instance()) profile->Save(false);
      stars = 3;
    } else if (win) {
      // A win that missed platforms gets the usual star count and does not validate the level. A
      // lost test keeps 0 stars, and that is saved too.
      stars = RunStars();
    }
    // The stars are worked out and saved before the values restart, because RunStars reads this
    // run's platform count.
    state->SaveMyLevelData(stars);
    state->RestartValues();
    state->SetSceneMode(SceneMode::Edit);
    return;
  }
  int gateIndex = 0;
  // The gate is checked before the results open: ShowUnlockReward adds this run's stars itself and
  // counts on their not being stored yet.
  if (win && ShowUnlockReward(gateIndex)) GrantGateReward(gateIndex);
  StartRoutine(ShowResuts(kResultsDelay, win));
}

// Tells whether this win opens a reward gate that has not paid out yet. `gateIndex` is written
// before the later tests, so it means something to the caller only when the answer is true.
bool IngamePanelController::ShowUnlockReward(int& gateIndex) const {
  const ConfigDatabase* config = ConfigDatabase::Instance();
  const QOVLevelData* level = ActualLevel();
  const Profile* profile = Profile::Instance();
  if (!config || !level || !profile) return false;
  int g = 0;
  if (!config->GetLevelNextGateIndex(level->levelNumber, level->worldIndex, g)) return false;
  if (g < 2) return false;
  gateIndex = g;
  if (!GameStateController::IsRewardGate(g)) return false;
  const int needed = config->GetGateUnlockStar(g);
  const int have = profile->CalcualteStarts(level->worldIndex);
  const int stored = ProtectedPlayerPrefs::GetInt(
      GameStateController::LevelKey(level->levelName, GameStateController::kStarsKey), 0);
  // A level without stored stars adds those of this run; one with stored stars is taken as already
  // in the world's sum. With 8 stars held, 2 from a first win and 10 needed, the gate opens.
  const int gain = stored == 0 ? RunStars() : 0;
  if (have + gain < needed) return false;
  return !ProtectedPlayerPrefs::GetBool(GateRewardKey(level->worldIndex, g), false);
}

// Gives one randomly drawn recipe from those not owned, marks the gate as paid and shows the
// popup.
void IngamePanelController::GrantGateReward(int gateIndex) {
  ConfigDatabase* config = ConfigDatabase::Instance();
  const QOVLevelData* level = ActualLevel();
  if (!config || !level) return;
  std::vector<int> unowned;
  for (std::size_t i = 0; i < config->mRepices.size(); ++i) {
    if (!config->mRepices[i].Owned()) unowned.push_back(static_cast<int>(i));
  }
  // With nothing left to give, the gate's flag stays unset and no popup opens.
  if (unowned.empty()) return;
  // Every candidate, the last one included, is drawn alike.
  const int drawn = unowned[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(unowned.size())))];
  // This is a reference into the database's list, so the snippets set here change the recipe held
  // there. A copy would lose them.
  Recipe& recipe = config->mRepices[static_cast<std::size_t>(drawn)];
  recipe.SetActualRecipeFramgnet(recipe.maxRecipeSnippet);
  recipe.Save();
  // ShowUnlockReward tests this flag, so the same gate does not pay twice.
  ProtectedPlayerPrefs::SetBool(GateRewardKey(level->worldIndex, gateIndex), true);
  if (Profile* profile = Profile::Instance()) profile->Save(true);
  if (GuiPanelManager* screens = GuiPanelManager::Instance()) {
    // The recipe's index goes in the middle of three places, with -1 on both sides: index 7 is
    // sent as -1, 7, -1.
    screens->OpenPopup(ScreenIds::kRewardPopup,
                       ValueTable{{"type", kRecipeReward}, {"ids", std::vector<int>{-1, drawn, -1}}});
  }
}

// Saves the profile, waits, then picks one of three ways on: the results, the skip offer or an
// immediate restart.
engine::Routine IngamePanelController::ShowResuts(float delay, bool win) {
  // Saving comes before the wait, so leaving the game during the delay does not skip it.
  if (Profile* profile = Profile::Instance()) profile->Save(false);
  co_await engine::Seconds{delay};
  // These are looked up after the wait, since the scene may have changed meanwhile.
  GameStateController* state = GameStateController::Instance();
  GuiPanelManager* screens = GuiPanelManager::Instance();
  const QOVLevelData* level = ActualLevel();
  if (!state || !screens || !level) co_return;
  // A loss gets the results panel too if a checkpoint was reached in the run; otherwise it goes on
  // to the checks below.
  if (win || !state->cpData.alreadyActivatedCheckPointIDs.empty()) {
    SetBackgroundMusicVolume(kResultsMusicVolume);
    screens->OpenPanel(ScreenIds::kResultsPanel, CreateDictFromWinBoolean(win));
    co_return;
  }
  const ConfigDatabase* config = ConfigDatabase::Instance();
  const int n = level->levelNumber;
  // The offer needs the fails used up, the tutorial state past 4 and both of the database's checks
  // passed for level n + 1, the one the player would skip to.
  if (state->failsLeftUntilSkip <= 0 && TutorialState() > 4 && config &&
      config->CheckNextGate(n, n + 1, level->worldIndex) && config->CheckNextLevel(n + 1, level->worldIndex)) {
    screens->OpenPanel(ScreenIds::kResultsPanel, ValueTable{{"GameState", std::string("skip")}});
    // Resets the count once the offer is shown, whatever the player answers, so the next loss does
    // not bring it up again.
    state->failsLeftUntilSkip = n <= kSkipOfferLevels ? kShortSkipCount : kLongSkipCount;
    co_return;
  }
  TransitionEffectHandler* ink = TransitionEffectHandler::Instance();
  // The transition calls back later, when this panel may be gone, so the callback holds a handle
  // and tests it.
  engine::Handle<IngamePanelController> self = this;
  if (!ink || !ink->Show([self] {
        if (IngamePanelController* panel = self.Get()) panel->Restart();
      })) {
    // Without a transition, or when it refuses to start, the restart happens at once, so the
    // player is never left on a finished run.
    Restart();
  }
}

void IngamePanelController::Restart() {
  RunRestart::InPlace();
  // Lets the pause button work again for the new run.
  gameEnd = false;
}

// Freezes the run, shows the countdown for kReviveSeconds and lets the run go on. One frame passes
// between the freeze and the counter.
engine::Routine IngamePanelController::WaitAfterRevive() {
  RunScreenParts::SetTimeScale(0);
  co_await engine::NextFrame{};
  UIHandler* hud = UIHandler::Instace();
  if (engine::GameObject* counter = hud ? hud->continueCounter.Get() : nullptr) counter->SetActive(true);
  // The wait uses real time, because game time stands still at a time scale of 0 and such a wait
  // would not end.
  co_await engine::RealSeconds{kReviveSeconds};
  // The HUD is fetched anew, as the pointer from before the wait may be stale.
  if ((hud = UIHandler::Instace())) {
    if (engine::GameObject* counter = hud->continueCounter.Get()) counter->SetActive(false);
  }
  RunScreenParts::SetTimeScale(1);
  if (GameStateController* state = GameStateController::Instance()) {
    // The flags are cleared only at the end, so a wait that was cut off leaves them set for
    // OnEnable.
    state->startedFromCheckPoint = false;
    state->paused = false;
  }
}

void IngamePanelController::PauseButton() {
  // After the end, the results or a restart are on their way, and the pause panel must not come
  // between.
  if (gameEnd) return;
  if (GuiPanelManager* screens = GuiPanelManager::Instance()) screens->OpenPanel(ScreenIds::kPausePanel);
}

// Leaves the level for the menu. The level is saved first, and the request for the level selector
// is sent before the scene change begins.
void IngamePanelController::BackButton() {
  if (GameStateController* state = GameStateController::Instance()) state->SaveLevelData(0, false);
  if (Messenger* messenger = Messenger::Instance()) {
    messenger->SendDefaultMessage("GUI", ValueTable{{"OpenPanel", std::string(ScreenIds::kLevelSelectorPanel)}});
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->DestroyLoop(SoundManager::BG_MUSIC);
  TransitionEffectHandler::LoadSceneWithTransition("mainMenu");
}

// Ends a test run and returns to the editor. Unlike BackButton it stays in the scene, so the blob
// has to be removed by hand.
void IngamePanelController::BackToEdit() {
  GameStateController* state = GameStateController::Instance();
  if (!state) return;
  state->SetSceneMode(SceneMode::Edit);
  if (CharacterHandler* handler = CharacterHandler::Instance()) {
    if (CharacterMover* blob = handler->ActualCharacter()) engine::Destroy(&blob->gameObject());
    // The handler must drop its blob too, or it would go on pointing at the destroyed one.
    handler->SetActualCharacter(nullptr);
  }
  state->RestartValues();
}

void IngamePanelController::Invincible() {
  // The constant is settled when the code is compiled, so without the development cheats this
  // method does nothing.
  if constexpr (kDevelopmentCheats) PluginManager::SetInvincible(!PluginManager::invincible());
}

// Called with true when the app goes to the background and with false when it returns. Outside a
// started run it does nothing. Normally it opens the pause panel; on a card level with the
// tutorial unfinished it freezes time instead.
void IngamePanelController::OnApplicationPause(bool leaving) {
  const GameStateController* state = GameStateController::Instance();
  if (!state || state->currentGameState() != GameState::GameStarted) return;
  const QOVLevelData* level = ActualLevel();
  const int n = level ? level->levelNumber : -1;
  const bool cardLevel = std::find(std::begin(kCardLevels), std::end(kCardLevels), n) != std::end(kCardLevels);
  if (!cardLevel || TutorialState() == static_cast<int>(TutorailStates::end)) {
    if (GuiPanelManager* screens = GuiPanelManager::Instance()) screens->OpenPanel(ScreenIds::kPausePanel);
    return;
  }
  // A card holds the run: it stays frozen across the trip to the background.
  if (leaving) {
    // The present scale is remembered, not assumed to be 1: if a card had already stopped time at
    // 0, it comes back as 0 and the card still holds the run.
    pausedTimeScale = engine::Time::timeScale();
    frozeForBackground_ = true;
    RunScreenParts::SetTimeScale(0);
  } else if (frozeForBackground_) {
    // The flag makes sure that a return without a freeze before it does not apply an old scale.
    frozeForBackground_ = false;
    RunScreenParts::SetTimeScale(pausedTimeScale);
  }
}

void IntroAnimationPanel::RegisterTemplate() {
  engine::Resources::RegisterTemplate(kId, [] {
    ui::RectTransform* root = ScreenTemplate::PanelRoot(kId, "");
    auto* panel = root->gameObject().AddComponent<IntroAnimationPanel>();
    ScreenTemplate::Attach(*root, *panel);
    return &root->gameObject();
  });
}

// The routine is kept so that SkipIntroAnimation can stop it.
void IntroAnimationPanel::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  introAnimation_ = StartRoutine(StartIngamePanel());
}

// Waits out the intro, then opens the level's panel. The running flag is cleared before that panel
// opens.
engine::Routine IntroAnimationPanel::StartIngamePanel() {
  isRunningIntroAnimation_ = true;
  co_await engine::Seconds{kIntroSeconds};
  isRunningIntroAnimation_ = false;
  if (GuiPanelManager* screens = GuiPanelManager::Instance()) screens->OpenPanel(IngamePanelController::kId);
}

void IntroAnimationPanel::SkipIntroAnimation() {
  // The wait is stopped first, or it would open the level's panel a second time when it ran out.
  StopRoutine(introAnimation_);
  isRunningIntroAnimation_ = false;
  if (GuiPanelManager* screens = GuiPanelManager::Instance()) screens->OpenPanel(IngamePanelController::kId);
}

}  // namespace game
