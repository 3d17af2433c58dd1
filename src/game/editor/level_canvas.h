#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/editor/editor_tools.h"
#include "game/editor/level_canvas_state.h"
#include "game/level/game_state_controller.h"
#include "game/level/item_type.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace engine::ui {
class Button;
class Dropdown;
class InputField;
class Scrollbar;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class ColorSelectorSetup;
class EditorCamera;
class EditorGrid;
class ElementAdderPanel;
class MusicSelectorSetup;
class PatternPanel;
class PatternSavePanel;
class EditorMessagePopup;
class LevelItem;
class LevelManager;
class Switch;
class ToggleButton;

/// The level editor: one screen over the level being built in the level
/// scene, shown in the Edit scene mode and hidden otherwise (made from the
/// template "LevelEditor" the first time). It edits the level manager's grid
/// with its tools (EditorTools), which rebuild the items after each change;
/// it moves the main camera over the level (EditorCamera), draws the grid
/// lines (EditorGrid), resizes the level, starts test runs and leaves for the
/// menu. Everything runs on the main thread, in its Update and in its
/// controls' callbacks.
class LevelCanvas : public engine::SingletonBehaviour<LevelCanvas> {
 public:
  static constexpr const char* kTemplate = GameStateController::kLevelEditorTemplate;
  /// The camera's place and size when the editor opens, and its size in a
  /// test run.
  static constexpr engine::Vec2 kStartView{11, 10};
  static constexpr float kTestZoom = 12;

  /// The scene's editor, active or not; none when it was never made.
  static LevelCanvas* Instance() { return FindInstance(); }

  /// True: sets the editor up the first time, puts the camera at its start
  /// view and the editor's zoom, shows the level's name, restarts the level
  /// (checkpoints off) and shows the editor. False: hides it.
  void SetActive(bool active);

  /// The item Paint and Fill put down; Null erases. The palette writes it.
  ItemType SelectedItem() const { return selectedItem; }
  void SetSelectedItem(ItemType type) { selectedItem = type; }
  LevelCanvasState State() const { return state_; }
  /// Changes the tool: the selection and any floating group go; the finish
  /// tool aims the camera at the finish.
  void SetState(LevelCanvasState state);
  /// A tool switch was clicked (it has flipped itself): the first switch
  /// that is on now picks the tool, and only the clicked one stays on.
  void OnCanvasModeChange(Switch& clicked);
  EditorMessagePopup* MessagePopup() const;

  /// The test control: a level with more than two platforms starts a test
  /// run, else the player is told why not.
  void LevelTesting();
  /// Saves a changed level, switches to the Test mode and starts a run at
  /// the chosen start point (the level's start, or a checkpoint).
  void StartLevelTest();
  /// Back: leaves at once when the level is saved, else asks first.
  void OnBackButtonPressed();
  /// Leaves for the menu without saving.
  void Close();

  /// A pattern floats under the pointer, to be placed with the Select tool.
  void SetPattern(const VrelAtlas& pattern);
  /// A pattern picked in the library: the Select tool takes over, the
  /// pattern floats under the pointer and the library closes.
  void ChoosePattern(const VrelAtlas& pattern);
  /// The selection's cells go to the pattern save dialog; once saved, the
  /// library lists them and the selection ends.
  void SaveSelectionAsPattern();
  /// The grid as it is onto the undo list.
  void Backup();
  /// Undo (UNDO) or redo (REDO); the size fields follow.
  void RestoreFrom(EditorTools::Buffer buffer);
  /// The size step controls: the level's width or height changes by `step`
  /// within what the level manager allows, one undo step.
  void ChangeWidth(int step);
  void ChangeHeight(int step);
  /// The camera toggle: 0 is camera mode (presses pan and zoom), else paint mode.
  void OnCameraMode(int state);
  bool cameraMode() const { return camMoveMode; }

  EditorTools& tools() { return tools_; }
  const EditorTools& tools() const { return tools_; }
  /// The level's checkpoints by column, as the start list names them.
  std::vector<LevelItem*> CheckPoints() const;

  /// At once, whenever the tool changes (the palette shows what it offers).
  engine::Sink<LevelCanvasState> OnStateChanged() { return engine::Sink(onStateChanged_); }

  /// Edge scrolling speed, world units per second.
  float moveSpeed = 6;
  /// The wanted camera size (half the view's height), 10 to 30.
  float zoom = 16;

  // The layout's parts (set by the template).
  engine::Handle<EditorCamera> camera;
  engine::Handle<EditorGrid> grid;
  engine::Handle<engine::ui::Dropdown> startSelector;
  engine::Handle<engine::ui::InputField> widthField;
  engine::Handle<engine::ui::InputField> heightField;
  engine::Handle<engine::ui::Text> levelName;
  std::vector<engine::Handle<engine::GameObject>> paintModeObjects;
  std::vector<engine::Handle<engine::GameObject>> cameraModeObjects;
  engine::Handle<engine::ui::Scrollbar> horizontalScroll;
  engine::Handle<engine::ui::Scrollbar> verticalScroll;
  engine::Handle<engine::ui::Slider> zoomScroll;
  engine::Handle<ToggleButton> cameraSet;
  engine::Handle<engine::ui::Button> save;
  engine::Handle<engine::ui::Button> back;
  engine::Handle<engine::ui::Button> test;
  engine::Handle<engine::ui::Button> undo;
  engine::Handle<engine::ui::Button> redo;
  engine::Handle<Switch> paintToggle;
  engine::Handle<Switch> fillToggle;
  engine::Handle<Switch> eraseToggle;
  engine::Handle<Switch> moveToggle;
  engine::Handle<Switch> selectToggle;
  engine::Handle<Switch> adjustToggle;
  engine::Handle<engine::GameObject> levelOptions;
  engine::Handle<EditorMessagePopup> messagePanel;
  engine::Handle<engine::SpriteRenderer> selectionArea;
  engine::Handle<engine::ui::Button> selectionToPattern;
  engine::Handle<engine::ui::Button> copyPasteSelection;
  engine::Handle<engine::ui::Button> cutPasteSelection;
  engine::Handle<engine::ui::Button> deleteSelection;
  engine::Handle<engine::ui::Button> patternsButton;
  engine::Handle<engine::ui::Button> optionsButton;
  engine::Handle<engine::ui::Button> optionsDone;
  engine::Handle<ElementAdderPanel> paintPanel;
  engine::Handle<PatternPanel> patternPanel;
  engine::Handle<PatternSavePanel> patternSavePanel;
  engine::Handle<ColorSelectorSetup> colorSelector;
  engine::Handle<MusicSelectorSetup> musicSelector;

 protected:
  /// Hides the level's record marker (the farthest death of the runs).
  void OnAwake() override;
  /// Listens to the level's loads and rebuilds while shown, and shows itself.
  void OnEnable() override;
  void OnDisable() override;
  /// The pointer and the tools, the edge scroll, camera mode, the controls
  /// and the back key.
  void Update() override;
  /// A stroke or a camera drag under way ends where it is.
  void OnApplicationFocus(bool focused) override;

 private:
  void Init();
  void SetupState();
  void Show();
  void Bind(engine::ui::Button* button, std::function<void()> action);
  void LevelLoaded();
  void AtlasChanged();
  void Pointer();
  bool PressReachesGrid(engine::Vec2 screen) const;
  engine::Vec2 PointerWorld() const;
  AtlasPosition CellAt(engine::Vec2 world) const;
  void SetZoom(float wanted);
  void CreateGrid(int width, int height);
  void RefreshControls();
  struct Side;
  static const Side kWidth;
  static const Side kHeight;
  /// To `wanted` (a valid size) with an undo step, unless it is the size now.
  void Resize(const Side& side, int wanted);
  void SizeEdited(const Side& side, const std::string& text);
  void ChangeSize(const Side& side, int step);
  void ShowSizes();
  void PlayDrawSound();
  void BackKey();
  engine::Vec3 StartPoint() const;
  std::string Text(const char* key) const;

  EditorTools tools_;
  LevelManager* levelManager = nullptr;
  engine::Transform* tr = nullptr;
  ItemType selectedItem = ItemType::Null;
  LevelCanvasState state_ = LevelCanvasState::Paint;
  bool initialized = false;
  bool camMoveMode = false;
  float realWidth = 0;
  float realHeight = 0;
  std::string spName;
  std::string cpName;
  std::vector<engine::ScopedConnection> bindings_;
  engine::ScopedConnection levelLoaded_;
  engine::ScopedConnection atlasChanged_;
  engine::Event<LevelCanvasState> onStateChanged_;
};

}  // namespace game
