/*
 * Runs the pattern library window: Build assembles the widgets and leaves the object inactive,
 * Awake connects the filter field and the close button, and Open shows the window and rebuilds its
 * cards from the files. The cards under the content holder are themselves the list of patterns;
 * sorting, filtering and the empty note each read them afresh through Entries. A tapped card
 * reports its grid through onChoose, while its delete button asks for confirmation before Delete
 * removes the file.
 */
#include "game/editor/pattern_panel.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/editor/editor_message_popup.h"
#include "game/editor/editor_sprites.h"
#include "game/editor/editor_widgets.h"
#include "game/editor/level_canvas.h"
#include "game/editor/pattern_files.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"
#include "game/level/color565.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

constexpr Vec2 kPanel{1180, 860};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char holding a UTF-8 byte can have.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The maps in the game's own colours: a soft sky, dark earth, the
// platforms' green, the hazards' red.
PatternPreview::Colors GameColors() {
  PatternPreview::Colors c;
  c.background = Color565(Color::FromHex(0xCFEAF7)).color;
  c.ground = Color565(Color::FromHex(0x6B4F3A)).color;
  c.pipe = Color565(Color::FromHex(0x7E8A99)).color;
  c.jelly = Color565(Color::FromHex(0xB831C4)).color;
  c.notTouchable = Color565(Color::FromHex(0xE8453C)).color;
  c.touchable = Color565(Color::FromHex(0x5CC45A)).color;
  c.touchableGlass = Color565(Color::FromHex(0x3FD6C4)).color;
  return c;
}

}  // namespace

std::filesystem::path PatternPanel::PatternPath() { return PatternFiles::PatternPath(); }

PatternPanel* PatternPanel::Build(ui::RectTransform& parent) {
  ui::RectTransform* root = ui::RectTransform::Create("PatternLibrary", &parent);
  root->StretchToParent();
  // Dims the level while the library is open and keeps presses off it.
  root->gameObject().AddComponent<ui::Image>()->SetColor(P::text.WithAlpha(0.45f));
  ui::Image* window = DC::CreatePanel(*root, kPanel);
  window->gameObject().SetName("Window");
  ui::RectTransform& body = window->rectTransform();

  ui::Text* title = EditorWidgets::Title(body, "ID_EDITOR_PATTERNS", Vec2(600, 80), 56);
  EditorWidgets::Place(title->rectTransform(), Vec2(0.5f, 1), Vec2(0, -20));
  ui::Image* icon = DC::CreateImage(body, Vec2(64));
  icon->SetSprite(EditorSprites::IconSprite(EditorSprites::Icon::Patterns));
  icon->SetColor(P::primary);
  icon->raycastTarget = false;
  EditorWidgets::Place(icon->rectTransform(), Vec2(0, 1), Vec2(40, -28));

  ui::Button* close = DC::CreateButton(body, "", P::accent, Vec2(96, 96));
  close->gameObject().SetName("Close");
  EditorWidgets::Place(*ui::RectTransform::Of(close->gameObject()), Vec2(1, 1), Vec2(-20, -18));
  ui::Image* cross = DC::CreateImage(*ui::RectTransform::Of(close->gameObject()), Vec2(56));
  cross->SetSprite(EditorSprites::IconSprite(EditorSprites::Icon::Close));
  cross->SetColor(P::lightText);
  cross->raycastTarget = false;

  ui::InputField* filter = EditorWidgets::Field(body, "ID_EDITOR_PATTERN_FILTER", Vec2(760, 88));
  filter->gameObject().SetName("Filter");
  EditorWidgets::Place(*ui::RectTransform::Of(filter->gameObject()), Vec2(0.5f, 1), Vec2(40, -122));
  ui::Image* lens = DC::CreateImage(body, Vec2(60));
  lens->SetSprite(EditorSprites::IconSprite(EditorSprites::Icon::Search));
  lens->SetColor(P::text.WithAlpha(0.7f));
  lens->raycastTarget = false;
  EditorWidgets::Place(lens->rectTransform(), Vec2(0.5f, 1), Vec2(-390, -136));

  // Four cards with gaps of 18 need 4 * 250 + 3 * 18 = 1054, which fits the 1180 - 80 = 1100 wide
  // view. Check this sum again when the card size changes.
  ui::ScrollRect* list = EditorWidgets::GridScrollView(
      body, Vec2(kPanel.x - 80, kPanel.y - 250), Vec2(LevelPattern::kCardWidth, LevelPattern::kCardHeight), 4, Vec2(18));
  EditorWidgets::Place(*ui::RectTransform::Of(list->gameObject()), Vec2(0.5f, 0), Vec2(0, 30));

  ui::Text* empty = EditorWidgets::Title(body, "ID_EDITOR_NO_PATTERNS", Vec2(900, 200), 40);
  empty->gameObject().SetName("EmptyNote");
  empty->wrap = true;
  empty->bold = false;
  empty->SetColor(P::text.WithAlpha(0.7f));
  empty->rectTransform().SetAnchoredPosition(Vec2(0, -60));

  auto* panel = root->gameObject().AddComponent<PatternPanel>();
  // Awake reads filterInput and closeButton, so both must be set before it runs.
  panel->contentHolder = list->content;
  panel->filterInput = filter;
  panel->emptyNote = empty;
  panel->closeButton = close;
  panel->colors = GameColors();
  root->gameObject().SetActive(false);
  return panel;
}

void PatternPanel::Awake() {
  if (ui::InputField* field = filterInput.Get()) {
    // The callbacks capture the bare panel pointer, so these connections must not outlive the
    // panel.
    filterChanged_ = field->onValueChanged().Add([this](const std::string& text) { Filter(text); });
  }
  if (ui::Button* close = closeButton.Get()) closeClick_ = close->onClick().Add([this] { Close(); });
}

// The canvas state is not looked at; whichever one comes in, the library closes.
void PatternPanel::OpenPanel(LevelCanvasState) { Close(); }

void PatternPanel::Open() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  // Each opening reads the folder again, so files added or removed since the last one are picked
  // up.
  Setup();
}

void PatternPanel::Close() { gameObject().SetActive(false); }

// Reports the panel's own switch, so it can be true while a parent is inactive.
bool PatternPanel::isShown() const { return gameObject().activeSelf(); }

// Collects the cards in sibling order, including those the filter has switched off; Filter needs
// these to bring them back.
std::vector<LevelPattern*> PatternPanel::Entries() const {
  std::vector<LevelPattern*> entries;
  const ui::RectTransform* holder = contentHolder.Get();
  if (!holder) return entries;
  for (int i = 0; i < holder->transform().childCount(); ++i) {
    engine::GameObject& child = holder->transform().GetChild(i)->gameObject();
    // A destroyed card can still be a child for a while. Skipping it keeps the old cards out of
    // the sorting and filtering that Setup does right after destroying them.
    if (child.IsDestroying()) continue;
    if (auto* entry = child.GetComponent<LevelPattern>()) entries.push_back(entry);
  }
  return entries;
}

PatternPreview::Picture PatternPanel::CreatePreviewTexture(const VrelAtlas& grid, float aspect) const {
  return PatternPreview::CreatePreview(grid, aspect, colors);
}

void PatternPanel::Setup() {
  for (LevelPattern* entry : Entries()) engine::Destroy(&entry->gameObject());
  for (const PatternFiles::Entry& file : PatternFiles::List()) {
    std::optional<VrelAtlas> grid = VrelAtlas::Load(file.path);
    // A file that does not load as a grid is passed over, and the rest still get their cards.
    if (!grid) continue;
    CreatePattern(std::make_shared<const VrelAtlas>(std::move(*grid)), file.name);
  }
  Order();
  // Text already in the filter field applies to the new cards as well. Filter also refreshes the
  // empty note, so this call is needed even without any text.
  Filter(filterInput ? filterInput->text() : std::string());
}

// Adds a single card without reading the folder again. The card gets its own clone, so later
// changes to the caller's grid do not reach it. The filter is not run, so the new card is visible
// whatever text the field holds.
void PatternPanel::InsertPattern(const VrelAtlas& grid, const std::string& name) {
  CreatePattern(std::make_shared<const VrelAtlas>(grid.Clone()), name);
  Order();
  RefreshEmptyNote();
}

void PatternPanel::CreatePattern(std::shared_ptr<const VrelAtlas> grid, const std::string& name) {
  ui::RectTransform* holder = contentHolder.Get();
  if (!holder || !grid) return;
  // The aspect is 226 / 113 = 2, that of the card's map area, so the picture fills it undistorted.
  const PatternPreview::Picture picture =
      CreatePreviewTexture(*grid, LevelPattern::kMapWidth / LevelPattern::kMapHeight);
  engine::Handle<PatternPanel> self = this;
  LevelPattern* entry = LevelPattern::Create(grid, name, PatternPreview::ToTexture(picture), *holder,
                                             [self](const VrelAtlas& chosen) {
                                               if (PatternPanel* panel = self.Get(); panel && panel->onChoose) {
                                                 panel->onChoose(chosen);
                                               }
                                             });
  // Create returns null for an empty name, and then there is no button to connect.
  ui::Button* remove = entry ? entry->DeleteButton() : nullptr;
  if (!remove) return;
  engine::Handle<LevelPattern> target = entry;
  // No member holds this connection, so it captures handles: the panel or the card may be gone by
  // the time the player confirms.
  engine::Forever(remove->onClick().Add([self, target] {
    LevelCanvas* editor = LevelCanvas::Instance();
    EditorMessagePopup* popup = editor ? editor->MessagePopup() : nullptr;
    // Without a popup to ask the player, nothing is deleted.
    if (!popup) return;
    popup->Open(LocalizationManager::Text("ID_DELETE_CONFIRM"), [self, target] {
      if (PatternPanel* panel = self.Get()) panel->Delete(target.Get());
    });
  }));
}

void PatternPanel::Order() {
  std::vector<LevelPattern*> entries = Entries();
  // Names as a player reads them: case aside first, then as written.
  std::stable_sort(entries.begin(), entries.end(), [](const LevelPattern* a, const LevelPattern* b) {
    const std::string la = Lower(a->patternName());
    const std::string lb = Lower(b->patternName());
    // "cave", "Bridge" and "Cave" come out as Bridge, Cave, cave: the last two are equal in lower
    // case, and as written 'C' sorts before 'c'.
    return la != lb ? la < lb : a->patternName() < b->patternName();
  });
  // Going up from index 0, each card moves in behind those already placed, so these keep their
  // positions. Children that are not live cards end up after them.
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i]->transform().SetSiblingIndex(static_cast<int>(i));
}

// Shows the cards whose name contains every word of the text, in whatever order. "ice cave" is
// split into "ice" and "cave" and so finds "Cave of Ice". A double or trailing space yields an
// empty word, which is found in every name and so rules nothing out.
void PatternPanel::Filter(const std::string& text) {
  const std::string wanted = Lower(text);
  std::vector<std::string> words;
  for (std::size_t start = 0;;) {
    const std::size_t space = wanted.find(' ', start);
    words.push_back(wanted.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  for (LevelPattern* entry : Entries()) {
    const std::string name = Lower(entry->gameObject().name());
    const bool shown = wanted.empty() || std::all_of(words.begin(), words.end(), [&](const std::string& word) {
                         return name.find(word) != std::string::npos;
                       });
    entry->gameObject().SetActive(shown);
  }
  RefreshEmptyNote();
}

// The note appears both when there are no cards and when the filter hides them all. It goes by
// each card's own active switch, so call this after those switches are set.
void PatternPanel::RefreshEmptyNote() {
  ui::Text* note = emptyNote.Get();
  if (!note) return;
  const std::vector<LevelPattern*> entries = Entries();
  const bool anyShown = std::any_of(entries.begin(), entries.end(), [](const LevelPattern* e) {
    return e->gameObject().activeSelf();
  });
  note->gameObject().SetActive(!anyShown);
  note->transform().SetAsLastSibling();
}

// Removes the file first and the card only once that has worked, so a card does not vanish while
// its file remains. Null is accepted because the card may have gone while the popup was open.
void PatternPanel::Delete(LevelPattern* entry) {
  if (!entry) return;
  const std::optional<std::filesystem::path> file = PatternFiles::ListedFile(entry->gameObject().name());
  std::error_code error;
  // A name that ListedFile refuses, or one that is not a regular file, such as a folder, deletes
  // nothing and leaves the card in place.
  if (!file || !std::filesystem::is_regular_file(*file, error)) return;
  if (!std::filesystem::remove(*file, error)) {
    engine::Log::Error("Pattern file '", file->string(), "' cannot be deleted: ", error.message());
    return;
  }
  engine::Destroy(&entry->gameObject());
  // Switching the card off hides it at once, even if the destroyed object lingers; the note's
  // refresh already skips it.
  entry->gameObject().SetActive(false);
  RefreshEmptyNote();
}

}  // namespace game
