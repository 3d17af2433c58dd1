#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/editor/level_canvas_state.h"
#include "game/editor/level_pattern.h"
#include "game/editor/pattern_preview.h"

namespace engine::ui {
class InputField;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class VrelAtlas;

/// The pattern library: the patterns saved in the data folder, each with a
/// small map of its cells, filtered by the words typed above them. A tap on
/// one hands it to `onChoose` (the editor floats it, to be placed); its
/// delete button asks first. Files are read and written at once, on the
/// main thread.
class PatternPanel : public engine::Behaviour {
 public:
  /// The folder of the pattern files, made when missing.
  static std::filesystem::path PatternPath();

  /// A hidden library under `parent` (the editor's screen), centred.
  static PatternPanel* Build(engine::ui::RectTransform& parent);

  /// Every change of tool hides the library.
  void OpenPanel(LevelCanvasState state);
  /// Shows the library with the patterns on disk now.
  void Open();
  void Close();
  bool isShown() const;
  /// Lists the pattern files afresh (unreadable ones left out), by name,
  /// filtered by the field's words.
  void Setup();
  /// A pattern just saved joins the list in its place by name.
  void InsertPattern(const VrelAtlas& grid, const std::string& name);
  /// The map of a grid for a card of width / height `aspect`.
  PatternPreview::Picture CreatePreviewTexture(const VrelAtlas& grid, float aspect) const;
  /// Shows the patterns whose names hold every word of `text`, in any case.
  void Filter(const std::string& text);
  /// Deletes the entry's file and the entry; nothing when the file is gone.
  void Delete(LevelPattern* entry);
  /// The entries in their order, hidden ones too.
  std::vector<LevelPattern*> Entries() const;

  LevelPattern::Choose onChoose;
  engine::Handle<engine::ui::RectTransform> contentHolder;
  engine::Handle<engine::ui::InputField> filterInput;
  engine::Handle<engine::ui::Text> emptyNote;
  engine::Handle<engine::ui::Button> closeButton;
  PatternPreview::Colors colors;

 protected:
  void Awake() override;

 private:
  void CreatePattern(std::shared_ptr<const VrelAtlas> grid, const std::string& name);
  void Order();
  void RefreshEmptyNote();

  engine::ScopedConnection filterChanged_;
  engine::ScopedConnection closeClick_;
};

}  // namespace game
