#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/level/vrel_atlas.h"

namespace engine::ui {
class Button;
class InputField;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The dialog that keeps a selection as a pattern under a typed name. It
/// offers Save only for a name that makes a new plain file in the pattern
/// folder: an existing pattern is never overwritten, and a name that would
/// lead elsewhere (a separator, a leading '.') is refused.
class PatternSavePanel : public engine::Behaviour {
 public:
  /// Told once, when the dialog closes: whether it saved, and the name.
  using Result = std::function<void(bool saved, const std::string& name)>;

  /// A hidden dialog under `parent` (the editor's screen), centred.
  static PatternSavePanel* Build(engine::ui::RectTransform& parent);

  void Open(const VrelAtlas& grid, Result result);
  /// The typed name was settled: Save shows for a new, usable name; a
  /// taken or unusable one says why.
  void OnFilenameEntered(const std::string& text);
  /// Writes the pattern and closes.
  void SaveAndClose();
  void Close(bool saved, const std::string& name);
  bool isShown() const;

  engine::Handle<engine::ui::InputField> fileName;
  engine::Handle<engine::ui::Button> back;
  engine::Handle<engine::ui::Button> save;
  engine::Handle<engine::ui::Text> alreadyExists;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void HideVerdict();

  std::optional<VrelAtlas> saveable;
  Result result;
  engine::ScopedConnection backClick_;
  engine::ScopedConnection saveClick_;
  engine::ScopedConnection endEdit_;
  engine::ScopedConnection changed_;
};

}  // namespace game
