/*
 * Builds and runs the dialog that writes a copied grid to a file under a typed name. Open takes
 * the copy and the callback and brings the dialog to the front. Typing then drives
 * OnFilenameEntered, which shows either the Save button or the reason against the name.
 * SaveAndClose repeats the checks and writes the file. Back and a finished save both end in Close,
 * which drops the copy and tells the callback, so saving again needs a new Open.
 */
#include "game/editor/pattern_save_panel.h"

#include <system_error>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/editor/editor_widgets.h"
#include "game/editor/pattern_files.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/text_localizer.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Vec2;

// Callers pass a handle's Get() straight in, so a missing widget is skipped here instead of being
// tested at the call.
void Show(engine::Component* part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}

ui::Button* DialogButton(ui::RectTransform& parent, const char* name, const char* key, engine::Color face, float x) {
  ui::Button* button = DC::CreateButton(parent, LocalizationManager::Text(key), face, Vec2(300, 116));
  button->gameObject().SetName(name);
  if (auto* caption = button->gameObject().GetComponentInChildren<ui::Text>(true)) {
    caption->gameObject().AddComponent<TextLocalizer>()->key = key;
    caption->bold = true;
    caption->SetColor(P::lightText);
  }
  EditorWidgets::Place(*ui::RectTransform::Of(button->gameObject()), Vec2(0.5f, 0), Vec2(x, 40));
  return button;
}

}  // namespace

PatternSavePanel* PatternSavePanel::Build(ui::RectTransform& parent) {
  ui::RectTransform* root = ui::RectTransform::Create("PatternSave", &parent);
  root->StretchToParent();
  // The root fills its parent with a 45 percent tint, which sets the window off from the editor
  // behind it.
  root->gameObject().AddComponent<ui::Image>()->SetColor(P::text.WithAlpha(0.45f));
  ui::Image* window = DC::CreatePanel(*root, Vec2(940, 520));
  window->gameObject().SetName("Window");
  ui::RectTransform& body = window->rectTransform();
  ui::Text* title = EditorWidgets::Title(body, "ID_EDITOR_PATTERN_SAVE", Vec2(800, 80), 52);
  EditorWidgets::Place(title->rectTransform(), Vec2(0.5f, 1), Vec2(0, -30));
  ui::InputField* field = EditorWidgets::Field(body, "ID_EDITOR_PATTERN_NAME", Vec2(760, 96));
  field->gameObject().SetName("FileName");
  EditorWidgets::Place(*ui::RectTransform::Of(field->gameObject()), Vec2(0.5f, 1), Vec2(0, -130));
  ui::Text* taken = DC::CreateText(body, "", 34, P::accent);
  taken->gameObject().SetName("AlreadyExists");
  taken->bold = true;
  taken->alignment = ui::TextAnchor::MiddleCenter;
  taken->rectTransform().SetSizeDelta(Vec2(800, 56));
  EditorWidgets::Place(taken->rectTransform(), Vec2(0.5f, 1), Vec2(0, -236));

  auto* dialog = root->gameObject().AddComponent<PatternSavePanel>();
  dialog->fileName = field;
  dialog->alreadyExists = taken;
  dialog->back = DialogButton(body, "Back", "ID_BUTTON_BACK", P::primary, -170);
  dialog->save = DialogButton(body, "Save", "ID_BUTTON_SAVE", P::positive, 170);
  // Hidden last, once the handles are filled; Open shows it.
  root->gameObject().SetActive(false);
  return dialog;
}

// The handles must be filled before this runs, since nothing later binds the widgets.
void PatternSavePanel::Awake() {
  if (ui::Button* leave = back.Get()) backClick_ = leave->onClick().Add([this] { Close(false, {}); });
  if (ui::Button* keep = save.Get()) saveClick_ = keep->onClick().Add([this] { SaveAndClose(); });
  if (ui::InputField* field = fileName.Get()) {
    endEdit_ = field->onEndEdit().Add([this](const std::string& text) { OnFilenameEntered(text); });
    // A desktop player clicks Save straight after typing: the name is
    // judged as it is typed, not only when the edit ends.
    changed_ = field->onValueChanged().Add([this](const std::string& text) {
      // The old verdict goes first, because OnFilenameEntered shows one part without hiding the
      // other: going from a free name to a taken one would leave Save up beside the reason.
      HideVerdict();
      OnFilenameEntered(text);
    });
  }
}

void PatternSavePanel::OnEnable() { HideVerdict(); }

void PatternSavePanel::HideVerdict() {
  Show(save.Get(), false);
  Show(alreadyExists.Get(), false);
}

bool PatternSavePanel::isShown() const { return gameObject().activeSelf(); }

void PatternSavePanel::Open(const VrelAtlas& grid, Result onClosed) {
  // The dialog works on its own clone, so the caller's grid may change while the name is being
  // typed.
  saveable = grid.Clone();
  result = std::move(onClosed);
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  // Needed besides OnEnable: when Open is called on a dialog already showing, its active state
  // does not change.
  HideVerdict();
  // Nothing here clears the field, so the name from last time is judged again; if it was saved
  // then and its file is still there, it now counts as taken.
  if (ui::InputField* field = fileName.Get(); field && !field->text().empty()) OnFilenameEntered(field->text());
}

void PatternSavePanel::OnFilenameEntered(const std::string& text) {
  // Empty text gets no verdict: neither Save nor a reason is shown for it.
  if (text.empty()) return;
  const std::optional<std::filesystem::path> file = PatternFiles::TypedFile(text);
  std::error_code error;
  // The error_code form returns false on a failed lookup instead of throwing, so such a name still
  // gets Save and the write itself settles the matter.
  const bool taken = file && std::filesystem::exists(*file, error);
  if (file && !taken) {
    Show(save.Get(), true);
    return;
  }
  if (ui::Text* why = alreadyExists.Get()) {
    why->SetText(LocalizationManager::Text(taken ? "ID_EDITOR_PATTERN_EXISTS" : "ID_EDITOR_PATTERN_BAD_NAME"));
    Show(why, true);
  }
}

void PatternSavePanel::SaveAndClose() {
  ui::InputField* field = fileName.Get();
  // Close empties saveable, so a second click after the dialog has closed writes nothing.
  if (!field || !saveable) return;
  const std::string name = field->text();
  const std::optional<std::filesystem::path> file = PatternFiles::TypedFile(name);
  std::error_code error;
  // The checks again: the folder may have changed since Save showed.
  if (!file || std::filesystem::exists(*file, error)) {
    OnFilenameEntered(name);
    // OnFilenameEntered gives the reason but leaves Save as it was, so Save is hidden here. The
    // dialog stays open with its grid, ready for another name.
    Show(save.Get(), false);
    return;
  }
  if (!saveable->Save(*file)) {
    engine::Log::Error("Pattern '", name, "' could not be saved");
    // The callback hears false with an empty name, just as after Back; the log tells the two
    // apart.
    Close(false, {});
    return;
  }
  Close(true, name);
}

void PatternSavePanel::Close(bool saved, const std::string& name) {
  gameObject().SetActive(false);
  saveable.reset();
  // The callback is moved out before it is called. It may therefore call Open from inside without
  // its new callback being wiped, and a second Close finds nobody to tell.
  Result told = std::exchange(result, nullptr);
  if (told) told(saved, name);
}

}  // namespace game
