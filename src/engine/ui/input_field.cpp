/*
 * Edits a UTF-8 string from the keyboard while the field has focus, and keeps the caret and the
 * shown Text in step with it. Selecting or clicking the field focuses it; OnUpdateSelected then
 * turns keys and typed text into edits until Return, deselection or disabling ends the session.
 * text_ is stored in bytes but caret_ counts characters, so edits convert through CharacterStarts.
 * An edit settles text_ and caret_, then updates the view, and raises onValueChanged_ last, so
 * listeners see the finished state.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

// Byte offsets where each character starts, plus the end. A stray byte
// counts as one character.
std::vector<std::size_t> CharacterStarts(const std::string& s) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size();) {
    starts.push_back(i);
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. The loop below
    // stops early at a byte that doesn't continue the character, so a broken sequence never
    // swallows the next one.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    std::size_t j = i + 1;
    while (j < s.size() && j < i + n && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    i = j;
  }
  starts.push_back(s.size());
  return starts;
}

// The first `count` characters of `s`.
std::string Prefix(const std::string& s, int count) {
  auto starts = CharacterStarts(s);
  // The extra end entry lets count reach the full length: "aé" has starts 0, 1, 3, so a count of 2
  // or more cuts at byte 3.
  std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(starts.size()) - 1));
  return s.substr(0, starts[n]);
}

// The caret: a thin bar drawn over the text at the field's caret position.
class Caret : public Graphic {
 public:
  Handle<InputField> field;

  void PopulateMesh(UiMesh& mesh) const override {
    InputField* f = field.Get();
    Text* text = f ? f->textComponent.Get() : nullptr;
    if (!f || !f->caretVisible() || !text) return;
    const TextLayout& layout = text->layout();
    Rect r = text->rectTransform().rect();
    float lineHeight = layout.lineHeight > 0 ? layout.lineHeight : static_cast<float>(text->fontSize);
    // The index is held to the last entry, in case the layout has fewer carets than the text has
    // characters.
    Vec2 at = layout.carets.empty() ? Vec2(0, r.height / 2 - lineHeight * 0.3f)
                                    : layout.carets[std::min<std::size_t>(static_cast<std::size_t>(f->caretPosition()),
                                                                          layout.carets.size() - 1)];
    // No characters yet: stand where the first one would.
    if (layout.carets.size() <= 1 && f->text().empty()) at.y = r.height / 2 - lineHeight * 0.3f;
    // The bar reaches a quarter line below at.y and three quarters above. In an empty field 40
    // high with lines of 20, at.y is 14 and the bar spans 9 to 29.
    Vec2 min(r.x + at.x, r.y + at.y - lineHeight * 0.25f);
    mesh.AddQuad(nullptr, min, min + Vec2(f->caretWidth, lineHeight), Vec2(0), Vec2(1), f->caretColor);
  }
};

}  // namespace

int InputField::Length() const { return static_cast<int>(CharacterStarts(text_).size()) - 1; }

void InputField::SetText(std::string text) { Assign(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }

void InputField::Assign(std::string text, bool notify) {
  if (characterLimit > 0) text = Prefix(text, characterLimit);
  // Compared after the cut to the limit, so a longer string that shortens to the current text
  // raises nothing.
  if (text == text_) return;
  text_ = std::move(text);
  // Shorter text could leave the caret past the end, where Insert would index outside the
  // character starts.
  caret_ = std::min(caret_, Length());
  UpdateView();
  if (notify) onValueChanged_.Raise(text_);
}

bool InputField::caretVisible() const {
  if (!focused_) return false;
  if (caretBlinkRate <= 0) return true;
  // Shown for the first half of each period: at a rate of 2, a quarter second on and a quarter
  // off. Typing and moving the caret restart the period, so it is visible right after them.
  return std::fmod((Time::realtimeSinceStartup() - blinkStart_) * caretBlinkRate, 1.0) < 0.5;
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, Length());
  blinkStart_ = Time::realtimeSinceStartup();
}

void InputField::Insert(const std::string& typed) {
  // Keep only what fits, whole characters, and no line breaks.
  std::string clean;
  for (char c : typed) {
    if (c != '\n' && c != '\r') clean += c;
  }
  // Typed text is cut to the room left: with a limit of 10 and 8 characters present, the first 2
  // are kept.
  if (characterLimit > 0) clean = Prefix(clean, std::max(0, characterLimit - Length()));
  if (clean.empty()) return;
  auto starts = CharacterStarts(text_);
  std::string next = text_;
  next.insert(starts[static_cast<std::size_t>(caret_)], clean);
  int added = static_cast<int>(CharacterStarts(clean).size()) - 1;
  text_ = std::move(next);
  caret_ += added;
  blinkStart_ = Time::realtimeSinceStartup();
  UpdateView();
  onValueChanged_.Raise(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  // Set before the selection below, because selecting this object can lead back here through
  // OnSelect; the flag ends that second call.
  focused_ = true;
  caret_ = Length();
  blinkStart_ = Time::realtimeSinceStartup();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject()) {
    es->SetSelectedGameObject(&gameObject());
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates or deselects the field doesn't raise
  // onEndEdit_ again.
  focused_ = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  onEndEdit_.Raise(text_);
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnPointerClick(PointerEventData& e) { ActivateInputField(); }

void InputField::OnUpdateSelected(BaseEventData& e) {
  if (!focused_) return;
  e.Use();  // Return here submits the field, not the selection
  if (Input::GetKeyDown(KeyCode::Return)) {
    onSubmit_.Raise(text_);
    DeactivateInputField();
    // Editing has already ended, so the OnDeselect this causes raises no second onEndEdit_.
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
    return;
  }
  // These offsets fit text_ only until it changes. One key branch at most runs per call, and
  // Insert works out its own.
  auto starts = CharacterStarts(text_);
  auto at = [&](int i) { return starts[static_cast<std::size_t>(i)]; };
  if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
    // Erases a whole character: in "aé" with the caret at 2, the bytes from 1 up to 3 go.
    text_.erase(at(caret_ - 1), at(caret_) - at(caret_ - 1));
    --caret_;
    UpdateView();
    onValueChanged_.Raise(text_);
  } else if (Input::GetKeyDown(KeyCode::Delete) && caret_ < Length()) {
    text_.erase(at(caret_), at(caret_ + 1) - at(caret_));
    UpdateView();
    onValueChanged_.Raise(text_);
  } else if (Input::GetKeyDown(KeyCode::Left)) {
    SetCaretPosition(caret_ - 1);
  } else if (Input::GetKeyDown(KeyCode::Right)) {
    SetCaretPosition(caret_ + 1);
  }
  if (!Input::inputString().empty()) Insert(Input::inputString());
}

void InputField::UpdateView() {
  if (Text* t = textComponent.Get()) {
    // Markup typed by the user has to appear as written.
    t->supportRichText = false;
    t->SetText(text_);
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateView();
}

void InputField::OnDisable() {
  // Ends editing first, so text input stops and onEndEdit_ is raised even when the field is
  // disabled in mid-edit.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  Selectable::Update();
  Text* t = textComponent.Get();
  if (!t) return;
  // The caret lives on a child of the text, made on first need.
  Transform* caretObject = t->transform().Find("Caret");
  // Looked up on each update, so a replaced text component gets a caret of its own.
  if (!caretObject) {
    RectTransform* rt = RectTransform::Create("Caret", &t->rectTransform());
    rt->StretchToParent();
    auto* caret = rt->gameObject().AddComponent<Caret>();
    caret->field = this;
    // The bar must not take pointer hits from the graphics beneath it.
    caret->raycastTarget = false;
  }
}

}  // namespace engine::ui
