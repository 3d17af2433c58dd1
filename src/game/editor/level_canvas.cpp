/*
 * Connects the level editor's screen to the level, the camera and the drawing tools. Init binds
 * the controls once, and Show resets the view and restarts the level each time the canvas appears.
 * Every frame Update hands the pointer either to the camera or to the tools, and RefreshControls
 * then copies the resulting state back to the buttons, scrollbars and selection frame. Values are
 * written back through the setters that do not notify, so a control never answers its own update.
 * Changing the tool goes through SetState, which also drops the selection, so anything that needs
 * a selection must come after it.
 */
#include "game/editor/level_canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/editor/editor_camera.h"
#include "game/editor/editor_grid.h"
#include "game/editor/editor_message_popup.h"
#include "game/editor/element_adder_panel.h"
#include "game/editor/pattern_panel.h"
#include "game/editor/pattern_save_panel.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/audio_peer.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/scene_messages.h"
#include "game/foundation/scene_names.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/switch.h"
#include "game/foundation/toggle_button.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/level/level_item.h"
#include "game/level/level_manager.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/character_handler.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;

// RefreshControls calls this every frame, so an object already in the wanted state is left alone.
void ShowPart(engine::Component* part, bool shown) {
  if (part && part->gameObject().activeSelf() != shown) part->gameObject().SetActive(shown);
}

// A decimal number as typed; nothing for an empty or unreadable text.
int ReadSize(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return 0;
  const auto last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // from_chars accepts a minus sign but not a plus, so a typed plus is stepped over.
  if (*begin == '+') ++begin;
  int value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The number must reach the end of the trimmed text: " +40 " gives 40, while "40x" and a value
  // too large for int give 0.
  return ec == std::errc() && ptr == end ? value : 0;
}

}  // namespace

void LevelCanvas::OnAwake() {
  if (LevelManager* level = LevelManager::Instance()) {
    if (engine::GameObject* record = level->RecordPoint()) record->SetActive(false);
  }
}

// The level's events are connected before Show, so those raised while Show restarts the level are
// heard too.
void LevelCanvas::OnEnable() {
  if (LevelManager* level = LevelManager::Instance()) {
    levelLoaded_ = level->OnLevelLoaded().Add([this] { LevelLoaded(); });
    atlasChanged_ = level->OnAtlasChanged().Add([this] { AtlasChanged(); });
  }
  Show();
}

// Assigning empty connections drops the subscriptions. The stroke is ended here because a disabled
// canvas no longer sees the pointer's release.
void LevelCanvas::OnDisable() {
  levelLoaded_ = {};
  atlasChanged_ = {};
  tools_.EndStroke();
}

void LevelCanvas::SetActive(bool active) {
  if (!active) {
    gameObject().SetActive(false);
    return;
  }
  // Enabling shows it (OnEnable); one already shown shows itself again.
  if (gameObject().activeInHierarchy()) {
    Show();
  } else {
    gameObject().SetActive(true);
  }
}

void LevelCanvas::Show() {
  // Init finds the level and the camera used below, so it has to run first.
  Init();
  if (!levelManager) return;
  if (EditorCamera* view = camera.Get()) {
    view->JumpTo(kStartView.x, kStartView.y);
    view->Zoom(zoom, true);
  }
  SetZoom(zoom);
  tools_.EndStroke();
  if (EditorCamera* view = camera.Get()) view->EndDrag();
  if (engine::ui::Text* name = levelName.Get()) {
    const std::string& full = levelManager->ActualLevel().levelName;
    // Only the part before the first semicolon is shown: "Cave;7" becomes "Cave". Without a
    // semicolon find returns npos and substr keeps the whole name.
    name->SetText(full.substr(0, full.find(';')));
  }
  levelManager->RestartLevel(false);
  RefreshControls();
}

std::string LevelCanvas::Text(const char* key) const { return LocalizationManager::Text(key); }

// Keeps the connection in bindings_ next to those of the fields and sliders; a control the screen
// does not have is skipped.
void LevelCanvas::Bind(engine::ui::Button* button, std::function<void()> action) {
  if (button) bindings_.emplace_back(button->onClick().Add(std::move(action)));
}

// The flag is set only once a level is found, so a call that comes too early can be repeated by
// the next Show. After that the early return keeps the handlers from being added twice, which
// would run each action twice per click.
void LevelCanvas::Init() {
  if (initialized) return;
  levelManager = LevelManager::Instance();
  if (!levelManager) return;
  initialized = true;
  tr = &levelManager->transform();
  tools_.SetLevel(levelManager);
  tools_.onDraw = [this] { PlayDrawSound(); };
  if (!camera) camera = gameObject().GetComponent<EditorCamera>();
  spName = Text("ID_EDITOR_SP_NAME");
  cpName = Text("ID_EDITOR_CP_NAME");

  if (engine::ui::InputField* field = widthField.Get()) {
    bindings_.emplace_back(field->onEndEdit().Add([this](const std::string& t) { SizeEdited(kWidth, t); }));
  }
  if (engine::ui::InputField* field = heightField.Get()) {
    bindings_.emplace_back(field->onEndEdit().Add([this](const std::string& t) { SizeEdited(kHeight, t); }));
  }
  // The tool is checked when the click arrives, so these three buttons do nothing outside Select.
  Bind(cutPasteSelection.Get(), [this] {
    if (state_ == LevelCanvasState::Select) tools_.CutOrPaste();
  });
  Bind(copyPasteSelection.Get(), [this] {
    if (state_ == LevelCanvasState::Select) tools_.CopyOrPaste();
  });
  Bind(deleteSelection.Get(), [this] {
    if (state_ == LevelCanvasState::Select) tools_.Delete();
  });
  ShowPart(patternSavePanel.Get(), false);
  Bind(selectionToPattern.Get(), [this] { SaveSelectionAsPattern(); });
  if (PatternPanel* library = patternPanel.Get()) {
    library->onChoose = [this](const VrelAtlas& pattern) { ChoosePattern(pattern); };
  }
  Bind(patternsButton.Get(), [this] {
    if (PatternPanel* library = patternPanel.Get()) library->Open();
  });
  Bind(optionsButton.Get(), [this] {
    if (engine::GameObject* options = levelOptions.Get()) {
      options->SetActive(true);
      options->transform().SetAsLastSibling();
    }
  });
  Bind(optionsDone.Get(), [this] {
    if (engine::GameObject* options = levelOptions.Get()) options->SetActive(false);
  });
  // Starts in paint mode: OnCameraMode takes 0 as camera mode and everything else as painting.
  OnCameraMode(1);
  if (engine::ui::Scrollbar* bar = horizontalScroll.Get()) {
    // The bar's 0 to 1 spans the level's width: at 0.25 in a level 100 cells wide the camera aims
    // at the left edge of cell 25. RefreshControls does the reverse.
    bindings_.emplace_back(bar->onValueChanged().Add([this](float v) {
      if (EditorCamera* view = camera.Get()) view->targetX = static_cast<float>(levelManager->Width()) * v * kCell;
    }));
  }
  if (engine::ui::Scrollbar* bar = verticalScroll.Get()) {
    bindings_.emplace_back(bar->onValueChanged().Add([this](float v) {
      if (EditorCamera* view = camera.Get()) view->targetY = static_cast<float>(levelManager->Height()) * v * kCell;
    }));
  }
  if (engine::ui::Slider* slider = zoomScroll.Get()) {
    // Maps the slider's 0 to 1 onto the zoom range; SetZoom applies the inverse when it moves the
    // slider.
    bindings_.emplace_back(slider->onValueChanged().Add([this](float v) { SetZoom(v * EditorCamera::ZOOM_RANGE + EditorCamera::ZOOM_MIN); }));
  }
  if (ToggleButton* toggle = cameraSet.Get()) toggle->onToggle = [this](std::int32_t s) { OnCameraMode(s); };
  Bind(save.Get(), [this] {
    // Saving empties the history, so undo cannot step back past a save.
    tools_.ClearHistory();
    levelManager->SaveLevel();
  });
  Bind(back.Get(), [this] { OnBackButtonPressed(); });
  Bind(test.Get(), [this] { LevelTesting(); });
  Bind(undo.Get(), [this] { RestoreFrom(EditorTools::Buffer::UNDO); });
  Bind(redo.Get(), [this] { RestoreFrom(EditorTools::Buffer::REDO); });

  // Needs the camera and tr from above, since it gives the camera its bounds measured from the
  // level's origin.
  CreateGrid(levelManager->Width(), levelManager->Height());
  SetupState();
  if (TransitionEffectHandler* ink = TransitionEffectHandler::Instance()) ink->Hide();
}

// Each switch gets its starting position before its click handler is connected, and the Paint tool
// is then entered by one explicit SetState.
void LevelCanvas::SetupState() {
  for (Switch* toggle : {paintToggle.Get(), fillToggle.Get(), eraseToggle.Get(), moveToggle.Get(), selectToggle.Get(),
                         adjustToggle.Get()}) {
    if (!toggle) continue;
    toggle->SetIsOn(toggle == paintToggle.Get());
    bindings_.emplace_back(toggle->onSwitchClicked().Add([this](Switch& clicked) { OnCanvasModeChange(clicked); }));
  }
  SetState(LevelCanvasState::Paint);
}

// The new tool is stored first, then the panels are told, the selection is cleared and the
// listeners are called. Calling it with the current tool is a valid way to drop the selection,
// which StartLevelTest uses. It does not move the tool switches; callers do that themselves.
void LevelCanvas::SetState(LevelCanvasState state) {
  state_ = state;
  if (ElementAdderPanel* palette = paintPanel.Get()) palette->OpenPanel(state);
  if (PatternPanel* library = patternPanel.Get()) library->OpenPanel(state);
  tools_.ClearSelection();
  onStateChanged_.Raise(state);
  // Aims the camera at the finish, which may lie far outside the current view.
  if (state == LevelCanvasState::AdjustEnd && levelManager) {
    if (engine::GameObject* finish = levelManager->FinalPoint(); finish && camera) {
      const engine::Vec3 at = finish->transform().position();
      camera->targetX = at.x;
      camera->targetY = at.y;
    }
  }
  RefreshControls();
}

void LevelCanvas::OnCanvasModeChange(Switch& clicked) {
  const std::pair<Switch*, LevelCanvasState> rows[] = {
      {paintToggle.Get(), LevelCanvasState::Paint}, {fillToggle.Get(), LevelCanvasState::Fill},
      {eraseToggle.Get(), LevelCanvasState::Erase}, {moveToggle.Get(), LevelCanvasState::Move},
      {selectToggle.Get(), LevelCanvasState::Select}, {adjustToggle.Get(), LevelCanvasState::AdjustEnd}};
  // The clicked switch must also be on. A tap on Select while Select is in use arrives with the
  // switch off and matches no row, so SetState is not run and the selection survives.
  auto picked = std::find_if(std::begin(rows), std::end(rows),
                             [&](const auto& row) { return row.first == &clicked && clicked.isOn(); });
  if (picked != std::end(rows)) {
    SetState(picked->second);
  } else if (std::none_of(std::begin(rows), std::end(rows), [&](const auto& row) { return row.first == &clicked; })) {
    engine::Log::Error("Not implemented Switch: ", clicked.gameObject().name());
  }
  // A click on the tool in use has switched it off: it stays on, and the tool stays.
  for (const auto& row : rows) {
    if (row.first) row.first->SetIsOn(row.first == &clicked);
  }
}

EditorMessagePopup* LevelCanvas::MessagePopup() const { return messagePanel.Get(); }

void LevelCanvas::LevelLoaded() {
  if (SoundManager* sounds = SoundManager::Instance()) {
    // The old loop goes before the new one starts, since both use the same BG_MUSIC name.
    sounds->DestroyLoop(SoundManager::BG_MUSIC);
    const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
    if (audio && !audio->bgMusics.empty()) {
      const int last = static_cast<int>(audio->bgMusics.size()) - 1;
      // A track number outside the list is pulled to its nearest end: with 4 tracks, 9 plays index
      // 3 and -1 plays index 0.
      const int index = std::clamp(levelManager->ActualLevel().music, 0, last);
      engine::AudioSource* source =
          sounds->LoopUntilStopped(audio->bgMusics[static_cast<std::size_t>(index)].CloneToCustomClip(),
                                   SoundManager::BG_MUSIC);
      if (AudioPeer* peer = AudioPeer::Instance()) peer->SetAudioSource(source);
    }
  }
  RefreshControls();
  ShowSizes();
}

// The order from left to right is the numbering the player sees: AtlasChanged numbers the list's
// options by it and StartPoint looks the choice up in it, so both must use this method. Items
// already marked for destruction are left out, and those sharing a column keep the order GetItems
// gave them.
std::vector<LevelItem*> LevelCanvas::CheckPoints() const {
  std::vector<LevelItem*> found;
  if (!levelManager) return found;
  for (LevelItem* item : levelManager->GetItems<LevelItem>()) {
    if (item->Type() == ItemType::Checkpoint && !item->gameObject().IsDestroying()) found.push_back(item);
  }
  std::stable_sort(found.begin(), found.end(), [](const LevelItem* a, const LevelItem* b) { return a->PosX() < b->PosX(); });
  return found;
}

void LevelCanvas::AtlasChanged() {
  engine::ui::Dropdown* starts = startSelector.Get();
  if (!starts) return;
  // Option 0 is the level's own start, so option k is the k-th checkpoint.
  std::vector<std::string> options{spName};
  const std::size_t count = CheckPoints().size();
  for (std::size_t k = 1; k <= count; ++k) options.push_back(cpName + std::to_string(k));
  const int chosen = starts->value();
  starts->ClearOptions();
  starts->AddOptions(options);
  // The choice is kept by its number, not by the checkpoint behind it. With option 3 chosen and
  // only two checkpoints left there are three options, so the choice drops to 2.
  starts->SetValueWithoutNotify(std::min(chosen, static_cast<int>(options.size()) - 1));
}

// Falls back step by step: the chosen checkpoint, then the spawn point, then a fixed cell. A
// choice beyond the present checkpoints is treated like no choice.
engine::Vec3 LevelCanvas::StartPoint() const {
  const engine::ui::Dropdown* starts = startSelector.Get();
  const int chosen = starts ? starts->value() : 0;
  if (chosen >= 1) {
    const std::vector<LevelItem*> points = CheckPoints();
    if (static_cast<std::size_t>(chosen) <= points.size()) {
      // Options count checkpoints from 1 and the vector from 0, so option 2 reads points[1].
      const LevelItem* point = points[static_cast<std::size_t>(chosen) - 1];
      // A run from a checkpoint starts on the checkpoint's own cell.
      return {static_cast<float>(point->PosX()) * kCell + kCell / 2, static_cast<float>(point->PosY()) * kCell + kCell / 2,
              0};
    }
  }
  if (engine::GameObject* spawn = levelManager->SpawnPoint()) return spawn->transform().position();
  // One and a half cells along each axis is the middle of cell (1, 1).
  return {kCell * 1.5f, kCell * 1.5f, 0};
}

void LevelCanvas::LevelTesting() {
  if (!levelManager) return;
  // Three platforms are the least a level can be tested with.
  if (levelManager->ActualLevel().numberOfPlatfroms > 2) {
    StartLevelTest();
  } else if (EditorMessagePopup* popup = messagePanel.Get()) {
    popup->Open(Text("ID_EDITOR_PLATFORM_POPUP"));
  }
}

void LevelCanvas::StartLevelTest() {
  if (!levelManager) return;
  // Entering the same tool again clears the selection before the level is saved and restarted.
  SetState(state_);
  tools_.ClearHistory();
  RefreshControls();
  if (levelManager->ChangedSinceLastBackup()) levelManager->SaveLevel();
  const engine::Vec3 start = StartPoint();
  // The mode is switched before the restart, so the level already restarts as a test.
  if (GameStateController* state = GameStateController::Instance()) state->SetSceneMode(SceneMode::Test);
  levelManager->RestartLevel(false);
  if (EditorCamera* view = camera.Get()) {
    view->Zoom(kTestZoom, true);
    view->JumpTo(start.x, start.y);
  }
  if (CharacterHandler* handler = CharacterHandler::Instance()) handler->StartTest(start);
}

void LevelCanvas::OnBackButtonPressed() {
  // The Escape key comes here without passing through the button, so the button's disabled state
  // has to be checked by hand.
  if (engine::ui::Button* leave = back.Get(); leave && !leave->interactable()) return;
  if (!levelManager || !levelManager->ChangedSinceLastBackup()) {
    Close();
    return;
  }
  if (EditorMessagePopup* popup = messagePanel.Get()) {
    // The popup may answer after the canvas is destroyed; the handle then gives null and nothing
    // is called.
    engine::Handle<LevelCanvas> self = this;
    popup->Open(Text("ID_EDITOR_SAVE_POPUP"), [self] {
      if (LevelCanvas* editor = self.Get()) editor->Close();
    });
  }
}

void LevelCanvas::Close() {
  // A visit counts as a run that won nothing.
  if (GameStateController* run = GameStateController::Instance()) run->SaveLevelData(0, false);
  GameStateController::SetRestarts(1);
  TransitionEffectHandler* ink = TransitionEffectHandler::Instance();
  // The music is stopped here only when no transition is already running.
  if (!(ink && ink->CurrentlyTransitioning())) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->DestroyLoop(SoundManager::BG_MUSIC);
  }
  if (levelManager) {
    const std::string& name = levelManager->ActualLevel().levelName;
    if (TrelmUtil* publisher = TrelmUtil::Instance()) {
      publisher->TrelmLevelEditorAction("3", name, ProtectedPlayerPrefs::GetBool(name + "_Validated", false));
    }
  }
  // Both messages go out before the scene change below. The first names the main menu as the scene
  // to load after the loading scene; the second carries the panel to open there, with the level's
  // name and author.
  if (Messenger* messenger = Messenger::Instance(); messenger && levelManager) {
    const QOVLevelData& record = levelManager->ActualLevel();
    messenger->SendMessageToNextScene({{LoadingSceneMessage::kLevelToLoad, std::string(SceneNames::kMainMenu)}});
    messenger->SendDefaultMessage(
        GuiMessage::kId, {{GuiMessage::kOpenPanel, record.backPanel},
                          {GuiMessage::kOpenPanelMessage, ValueTable{{"levelName", record.levelName}, {"Author", record.author}}}});
  }
  if (ink) {
    TransitionEffectHandler::LoadSceneWithTransition(SceneNames::kLoadingScene);
  } else {
    engine::SceneManager::LoadScene(SceneNames::kLoadingScene);
  }
}

void LevelCanvas::SetPattern(const VrelAtlas& pattern) { tools_.SetPattern(pattern, CellAt(PointerWorld())); }

void LevelCanvas::ChoosePattern(const VrelAtlas& pattern) {
  // SetState clears the selection, so the change to Select must happen before SetPattern; the
  // other way round the chosen pattern would be lost at once. The switches are set here because
  // SetState leaves them as they are.
  if (state_ != LevelCanvasState::Select) {
    for (Switch* toggle : {paintToggle.Get(), fillToggle.Get(), eraseToggle.Get(), moveToggle.Get(), selectToggle.Get(),
                           adjustToggle.Get()}) {
      if (toggle) toggle->SetIsOn(toggle == selectToggle.Get());
    }
    SetState(LevelCanvasState::Select);
  }
  SetPattern(pattern);
  if (PatternPanel* library = patternPanel.Get()) library->Close();
  RefreshControls();
}

void LevelCanvas::SaveSelectionAsPattern() {
  const std::optional<Clipboard>& selection = tools_.currentSelection();
  PatternSavePanel* dialog = patternSavePanel.Get();
  if (!selection || !selection->atlas || !dialog) return;
  engine::Handle<LevelCanvas> self = this;
  // The callback holds its own share of the grid, which keeps the cells alive even if the
  // selection is replaced while the dialog is open.
  std::shared_ptr<VrelAtlas> grid = selection->atlas;
  dialog->Open(*grid, [self, grid](bool saved, const std::string& name) {
    LevelCanvas* editor = self.Get();
    if (!saved || !editor) return;
    if (PatternPanel* library = editor->patternPanel.Get()) library->InsertPattern(*grid, name);
    editor->tools_.ClearSelection();
    editor->RefreshControls();
  });
}

void LevelCanvas::Backup() { tools_.Backup(); }

void LevelCanvas::RestoreFrom(EditorTools::Buffer buffer) {
  tools_.RestoreFrom(buffer);
  // A restored step can bring back another level size, so the size fields are written again.
  ShowSizes();
  RefreshControls();
}

void LevelCanvas::ShowSizes() {
  if (!levelManager) return;
  if (engine::ui::InputField* field = widthField.Get()) field->SetTextWithoutNotify(std::to_string(levelManager->Width()));
  if (engine::ui::InputField* field = heightField.Get()) field->SetTextWithoutNotify(std::to_string(levelManager->Height()));
}

// One side of the level: its size, the valid size for a wanted one, the setter.
struct LevelCanvas::Side {
  int (LevelManager::*size)() const;
  int (LevelManager::*valid)(int) const;
  void (LevelManager::*set)(int);
};

// Width and height differ only in these member pointers, which lets Resize, SizeEdited and
// ChangeSize be written once for both.
const LevelCanvas::Side LevelCanvas::kWidth{&LevelManager::Width, &LevelManager::GetValidWidth, &LevelManager::SetWidth};
const LevelCanvas::Side LevelCanvas::kHeight{&LevelManager::Height, &LevelManager::GetValidHeight,
                                             &LevelManager::SetHeight};

// Expects a size that has already been through the side's valid-size method, and a level that is
// set. An unchanged size returns before the backup and so adds no undo step; otherwise the backup
// must come before the setter, or undo would hold the new size.
void LevelCanvas::Resize(const Side& side, int wanted) {
  LevelManager& level = *levelManager;
  if (wanted == (level.*side.size)()) return;
  tools_.Backup();
  (level.*side.set)(wanted);
}

void LevelCanvas::SizeEdited(const Side& side, const std::string& text) {
  if (!levelManager) return;
  // Unreadable text counts as 0, which gets past the early return below, so the fields end up
  // showing the level's real size again.
  const int n = ReadSize(text);
  const int v = (levelManager->*side.valid)(n);
  // A number below a size that cannot shrink stays as typed.
  if (n != 0 && v == (levelManager->*side.size)() && n <= v) return;
  Resize(side, v);
  ShowSizes();
}

void LevelCanvas::ChangeSize(const Side& side, int step) {
  if (!levelManager) return;
  // The step may be negative. The sum goes through the valid-size method, so a step past a limit
  // lands on an allowed size, and one that lands on the present size changes nothing.
  Resize(side, (levelManager->*side.valid)((levelManager->*side.size)() + step));
  ShowSizes();
}

void LevelCanvas::ChangeWidth(int step) { ChangeSize(kWidth, step); }

void LevelCanvas::ChangeHeight(int step) { ChangeSize(kHeight, step); }

// The two groups of objects are always shown in opposition. The flag also decides in Update
// whether the pointer moves the camera or draws.
void LevelCanvas::OnCameraMode(int state) {
  camMoveMode = state == 0;
  for (const auto& part : paintModeObjects) {
    if (engine::GameObject* object = part.Get()) object->SetActive(!camMoveMode);
  }
  for (const auto& part : cameraModeObjects) {
    if (engine::GameObject* object = part.Get()) object->SetActive(camMoveMode);
  }
}

void LevelCanvas::CreateGrid(int width, int height) {
  if (EditorGrid* lines = grid.Get()) lines->CreateGrid(width, height);
  // Kept in world units for RefreshControls, which divides the camera's target by them to place
  // the scrollbars.
  realWidth = static_cast<float>(width) * kCell;
  realHeight = static_cast<float>(height) * kCell;
  if (EditorCamera* view = camera.Get()) {
    const engine::Vec3 origin = tr ? tr->position() : engine::Vec3(0);
    view->SetBounds({origin.x, origin.y}, {realWidth, realHeight});
  }
}

// The slider, the wheel and the touch gesture all end here, so the range is enforced in one place.
// The slider is moved without notifying, since its handler would call this method again, and the
// camera is left alone when it already has this zoom.
void LevelCanvas::SetZoom(float wanted) {
  zoom = std::clamp(wanted, EditorCamera::ZOOM_MIN, EditorCamera::ZOOM_MAX);
  if (engine::ui::Slider* slider = zoomScroll.Get()) {
    slider->SetValueWithoutNotify((zoom - EditorCamera::ZOOM_MIN) / EditorCamera::ZOOM_RANGE);
  }
  if (EditorCamera* view = camera.Get(); view && view->ActualZoom() != zoom) view->Zoom(zoom, true);
}

engine::Vec2 LevelCanvas::PointerWorld() const {
  const engine::Vec2 screen = engine::Input::mousePosition();
  const engine::Camera* view = engine::Camera::main();
  if (!view) return screen;
  const engine::Vec3 world = view->ScreenToWorldPoint({screen, 0});
  return {world.x, world.y};
}

AtlasPosition LevelCanvas::CellAt(engine::Vec2 world) const {
  const engine::Vec3 origin = tr ? tr->position() : engine::Vec3(0);
  const engine::Vec3 scale = tr ? tr->lossyScale() : engine::Vec3(1);
  // Takes out the level's position and scale, then rounds down instead of towards zero: 2.7 cells
  // gives 2 and -0.3 gives -1, so a point just left of the level is not mistaken for column 0.
  return {static_cast<int>(std::floor((world.x - origin.x) / (scale.x * kCell))),
          static_cast<int>(std::floor((world.y - origin.y) / (scale.y * kCell)))};
}

bool LevelCanvas::PressReachesGrid(engine::Vec2 screen) const {
  // An open start list lies over the grid; so do the editor's controls.
  if (const engine::ui::Dropdown* starts = startSelector.Get(); starts && starts->isExpanded()) return false;
  const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  // An empty hit list means no control lies under the pointer. Without an event system there is
  // nothing to hit, so the press counts.
  return !events || events->RaycastAll(screen).empty();
}

void LevelCanvas::Pointer() {
  using engine::Input;
  if (Input::GetMouseButtonDown(0) && PressReachesGrid(Input::mousePosition())) {
    tools_.Press(state_, CellAt(PointerWorld()));
  }
  // A release ends the stroke whether or not its press reached the grid.
  if (Input::GetMouseButtonUp(0)) tools_.Release();
}

void LevelCanvas::Update() {
  if (!levelManager) return;
  // Comparing sizes each frame catches a change from any source, be it a size field, an undo or a
  // newly loaded level, with no call needed from there.
  if (const EditorGrid* lines = grid.Get();
      !lines || lines->width() != levelManager->Width() || lines->height() != levelManager->Height()) {
    CreateGrid(levelManager->Width(), levelManager->Height());
  }
  EditorCamera* view = camera.Get();
  if (camMoveMode) {
    if (view) SetZoom(view->CameraMoveWithTouch(zoom));
  } else {
    // The press or release is taken in first, so that Run works with this frame's stroke.
    Pointer();
    tools_.Run(state_, selectedItem, CellAt(PointerWorld()));
    // The view scrolls at the screen's edge only during a stroke, so a resting pointer does not
    // move it.
    if (tools_.stroking() && view) {
      const engine::Camera* main = engine::Camera::main();
      const engine::Vec2 screen = main ? engine::Vec2(main->pixelWidth(), main->pixelHeight()) : engine::Vec2(0);
      view->EdgeScroll(engine::Input::mousePosition(), screen, engine::Time::deltaTime(), moveSpeed);
    }
  }
  // The wheel zooms in both modes, unlike the touch gesture above.
  if (const float wheel = engine::Input::mouseScrollDelta().y; wheel != 0) {
    SetZoom(EditorCamera::CameraMoveWithMouse(zoom, wheel));
  }
  RefreshControls();
  BackKey();
}

void LevelCanvas::RefreshControls() {
  const EditorHistory& history = tools_.history();
  ShowPart(undo.Get(), !history.IsEmpty(EditorTools::Buffer::UNDO));
  ShowPart(redo.Get(), !history.IsEmpty(EditorTools::Buffer::REDO));

  using Buttons = EditorTools::SelectionButtons;
  // Cut and copy double as paste. After a cut only the cut button remains, labelled as paste;
  // after a copy only the copy button does. With a fresh selection all four are shown.
  const Buttons buttons = tools_.buttons();
  // Keeping a selection as a pattern is offered beside cut, copy and delete.
  ShowPart(selectionToPattern.Get(), buttons == Buttons::Selected);
  ShowPart(cutPasteSelection.Get(), buttons == Buttons::Selected || buttons == Buttons::PasteAfterCut);
  ShowPart(copyPasteSelection.Get(), buttons == Buttons::Selected || buttons == Buttons::PasteAfterCopy);
  ShowPart(deleteSelection.Get(), buttons == Buttons::Selected);
  auto label = [this](engine::ui::Button* button, const char* key) {
    if (!button) return;
    if (auto* text = button->gameObject().GetComponentInChildren<engine::ui::Text>(true)) text->SetText(Text(key));
  };
  label(cutPasteSelection.Get(), buttons == Buttons::PasteAfterCut ? "ID_EDITOR_PASTE" : "ID_EDITOR_CUT");
  label(copyPasteSelection.Get(), buttons == Buttons::PasteAfterCopy ? "ID_EDITOR_PASTE" : "ID_EDITOR_COPY");

  if (engine::SpriteRenderer* area = selectionArea.Get()) {
    const std::optional<CellRect> rect = tools_.selectionArea();
    ShowPart(area, rect.has_value());
    if (rect) {
      const engine::Vec3 origin = tr ? tr->position() : engine::Vec3(0);
      // The frame is placed by its centre: a rectangle at x 3 with width 3 is centred at 4.5
      // cells. Dividing by 2.0f keeps that half, which integer division would lose.
      area->transform().SetPosition({origin.x + (static_cast<float>(rect->x) + rect->width / 2.0f) * kCell,
                                     origin.y + (static_cast<float>(rect->y) + rect->height / 2.0f) * kCell, 0});
      area->SetSize({static_cast<float>(rect->width) * kCell, static_cast<float>(rect->height) * kCell});
    }
  }

  if (const EditorCamera* view = camera.Get()) {
    // The width is checked because it is the divisor below; the clamp covers a camera target
    // outside the level.
    if (engine::ui::Scrollbar* bar = horizontalScroll.Get(); bar && realWidth > 0) {
      bar->SetValueWithoutNotify(std::clamp(view->targetX / realWidth, 0.0f, 1.0f));
    }
    if (engine::ui::Scrollbar* bar = verticalScroll.Get(); bar && realHeight > 0) {
      bar->SetValueWithoutNotify(std::clamp(view->targetY / realHeight, 0.0f, 1.0f));
    }
  }
}

// Called by the tools through onDraw. Without a sound manager, an audio database or a clip for
// this sound it stays silent.
void LevelCanvas::PlayDrawSound() {
  SoundManager* sounds = SoundManager::Instance();
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (!sounds || !audio) return;
  if (const CustomClip* clip = audio->GetSound(SoundTypes::LevelEditorDraw)) sounds->CreateOneShot(*clip);
}

// One press closes one thing: the options, then the message, the save dialog and the pattern
// library, and only with none of them open does it leave the editor. The message and the dialog
// are closed with false, so nothing is confirmed or saved.
void LevelCanvas::BackKey() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (engine::GameObject* options = levelOptions.Get(); options && options->activeSelf()) {
    options->SetActive(false);
  } else if (EditorMessagePopup* popup = messagePanel.Get(); popup && popup->isShown()) {
    popup->Close(false);
  } else if (PatternSavePanel* dialog = patternSavePanel.Get(); dialog && dialog->isShown()) {
    dialog->Close(false, {});
  } else if (PatternPanel* library = patternPanel.Get(); library && library->isShown()) {
    library->Close();
  } else {
    OnBackButtonPressed();
  }
}

// The release can happen while the application is in the background, where Update would miss it,
// so the stroke and the camera drag are ended at once.
void LevelCanvas::OnApplicationFocus(bool focused) {
  if (focused) return;
  tools_.EndStroke();
  if (EditorCamera* view = camera.Get()) view->EndDrag();
}

}  // namespace game
