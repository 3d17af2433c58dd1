/*
 * Builds the level editor's object tree in code and offers the builder under the editor's template
 * name. Build makes the root with its LevelCanvas, then passes the canvas's rectangle and the
 * editor to one function per screen region. Those functions create the widgets and store handles
 * to them in the editor's public fields, which is how the editor reaches its controls later. Apart
 * from the size steppers, the buttons made here get no click action. The finished groups are then
 * looked up by name and given to EditorScreenLayout, so object names are part of the contract. The
 * tree is returned inactive.
 */
#include "game/editor/level_editor_layout.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/editor/color_selector_setup.h"
#include "game/editor/editor_camera.h"
#include "game/editor/editor_grid.h"
#include "game/editor/editor_message_popup.h"
#include "game/editor/editor_screen_layout.h"
#include "game/editor/editor_sprites.h"
#include "game/editor/editor_widgets.h"
#include "game/editor/element_adder_panel.h"
#include "game/editor/level_canvas.h"
#include "game/editor/music_selector_setup.h"
#include "game/editor/pattern_panel.h"
#include "game/editor/pattern_save_panel.h"
#include "game/editor/scroll_snap_list.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/switch.h"
#include "game/foundation/text_localizer.h"
#include "game/foundation/toggle_button.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using I = EditorSprites::Icon;
using P = Palette;
using engine::Color;
using engine::Vec2;

// Over the run's screens and the ink's canvas.
constexpr int kEditorCanvasOrder = 40;
// Used by the selection outline, a sprite under the editor's root rather than a widget on the
// canvas.
constexpr int kSelectionOrder = 450;
// The tool bar's panel size is worked out from this, so changing it resizes the bar as well.
constexpr Vec2 kToolSize{124, 124};
// ButtonRow multiplies this width by the button count, so a button of another size in a row needs
// the row's width reconsidered.
constexpr Vec2 kActionSize{150, 136};

ui::RectTransform& RectOf(const engine::Component& control) { return *ui::RectTransform::Of(control.gameObject()); }

// Anchor and pivot get the same point, so the position is the gap between a corner or edge of the
// rectangle and the same one of its parent. With anchor (0, 1) and position (24, -176), the top
// left corner lies 24 right of and 176 below the parent's. The size is left alone, and the
// rectangle comes back for chaining.
ui::RectTransform* Place(ui::RectTransform& rect, Vec2 anchor, Vec2 position) {
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
  return &rect;
}

// Labels follow the language each time the editor shows.
void Localize(ui::Text& text, const char* key) {
  // The key itself is the first text; the localizer added next carries the same key to look up the
  // words.
  text.SetText(key);
  text.gameObject().AddComponent<TextLocalizer>()->key = key;
}

// The short label under an icon, in the words of `key`.
void StyleLabel(ui::Text& text, const char* key, Color ink, Vec2 face) {
  Localize(text, key);
  text.SetColor(ink);
  text.bold = true;
  // The label must not catch the pointer, or it would cover part of the button or switch it lies
  // on.
  text.raycastTarget = false;
  text.wrap = false;
  text.alignment = ui::TextAnchor::MiddleCenter;
  // With wrapping off, a long translation stays on one line and shrinks from 28 down to 18 to fit
  // the width.
  text.resizeTextForBestFit = true;
  text.resizeTextMinSize = 18;
  text.resizeTextMaxSize = 28;
  text.fontSize = 28;
  ui::RectTransform& rect = text.rectTransform();
  rect.SetAnchors(Vec2(0.5f), Vec2(0.5f));
  rect.SetPivot(Vec2(0.5f));
  // The label's height is fixed at 36 while the icon scales with the face. On a 136 high face the
  // label is centred at -36.7 and reaches up to -18.7, and the icon, 68 high and centred at 17.7,
  // reaches down to -16.3. The gap is 0.15 times the height less 18, so a face under 120 high
  // would make them overlap.
  rect.SetSizeDelta(Vec2(face.x - 14, 36));
  rect.SetAnchoredPosition(Vec2(0, -0.27f * face.y));
}

// The icon fills the upper part of its face, the label the lower.
ui::Image* Icon(ui::RectTransform& face, I icon, Color ink, Vec2 size) {
  // The icon is a square with half the face's height as its side, whatever the face's width.
  ui::Image* picture = DC::CreateImage(face, Vec2(0.5f * size.y));
  picture->gameObject().SetName("Icon");
  picture->SetSprite(EditorSprites::IconSprite(icon));
  picture->SetColor(ink);
  picture->raycastTarget = false;
  picture->rectTransform().SetAnchoredPosition(Vec2(0, 0.13f * size.y));
  return picture;
}

// For faces that have no text of their own; ActionButton restyles the caption its button already
// has instead.
void IconAndLabel(ui::RectTransform& face, I icon, const char* key, Color ink, Vec2 size) {
  Icon(face, icon, ink, size);
  StyleLabel(*DC::CreateText(face, key, 28, ink), key, ink, size);
}

// A big round-cornered button with an icon and its caption under it.
ui::Button* ActionButton(ui::RectTransform& parent, const char* name, I icon, const char* key, Color face,
                         Vec2 size = kActionSize) {
  // The caption starts empty because StyleLabel fills it in below, with the key and a localizer.
  ui::Button* button = DC::CreateButton(parent, "", face, size);
  button->gameObject().SetName(name);
  Icon(RectOf(*button), icon, P::lightText, size);
  if (auto* caption = button->gameObject().GetComponentInChildren<ui::Text>(true)) {
    StyleLabel(*caption, key, P::lightText, size);
  }
  return button;
}

// One face of a tool switch: the chosen tool glows blue, the others sit cream.
engine::GameObject* ToolFace(ui::RectTransform& parent, const char* name, I icon, const char* key, bool on) {
  // Both faces of a switch stretch over the same root, so showing one in place of the other moves
  // nothing on the bar.
  ui::RectTransform* face = ui::RectTransform::Create(name, &parent);
  face->StretchToParent();
  ui::Image* back = face->gameObject().AddComponent<ui::Image>();
  back->SetSprite(DC::ButtonSprite());
  back->type = ui::Image::Type::Sliced;
  back->SetColor(on ? P::primary : P::panel);
  IconAndLabel(*face, icon, key, on ? P::lightText : P::text, kToolSize);
  return &face->gameObject();
}

// The faces are assigned before SetIsOn, so the switch has both at hand when its state is set.
// Each tool starts off; choosing the first one is left to the editor.
Switch* ToolSwitch(ui::RectTransform& parent, const char* name, I icon, const char* key) {
  ui::RectTransform* root = ui::RectTransform::Create(name, &parent);
  root->SetSizeDelta(kToolSize);
  auto* sw = root->gameObject().AddComponent<Switch>();
  sw->OnObject = ToolFace(*root, "On", icon, key, true);
  sw->OffObject = ToolFace(*root, "Off", icon, key, false);
  sw->SetIsOn(false);
  return sw;
}

ui::RectTransform* Panel(ui::RectTransform& parent, const char* name, Vec2 size) {
  ui::Image* panel = DC::CreatePanel(parent, size);
  panel->gameObject().SetName(name);
  return &panel->rectTransform();
}

void BuildToolBar(ui::RectTransform& root, LevelCanvas& editor) {
  // Six switches, five gaps of 8 and 14 of padding on either side: 6 * 124 + 40 + 28 = 812 high
  // and 124 + 28 = 152 wide. Another tool means raising both counts here.
  ui::RectTransform* bar = Panel(root, "Tools", Vec2(kToolSize.x + 28, 6 * kToolSize.y + 5 * 8 + 28));
  Place(*bar, Vec2(0, 1), Vec2(24, -176));
  auto* column = bar->gameObject().AddComponent<ui::VerticalLayoutGroup>();
  column->spacing = 8;
  column->padding = ui::RectOffset{14, 14, 14, 14};
  column->childAlignment = ui::TextAnchor::MiddleCenter;
  // The column only positions the switches; they keep the size ToolSwitch gave them.
  column->childControlWidth = column->childControlHeight = false;
  column->childForceExpandWidth = column->childForceExpandHeight = false;
  editor.paintToggle = ToolSwitch(*bar, "Paint", I::Paint, "ID_EDITOR_TOOL_PAINT");
  editor.fillToggle = ToolSwitch(*bar, "Fill", I::Fill, "ID_EDITOR_TOOL_FILL");
  editor.eraseToggle = ToolSwitch(*bar, "Erase", I::Erase, "ID_EDITOR_TOOL_ERASE");
  editor.moveToggle = ToolSwitch(*bar, "Move", I::Move, "ID_EDITOR_TOOL_MOVE");
  editor.selectToggle = ToolSwitch(*bar, "Select", I::Select, "ID_EDITOR_TOOL_SELECT");
  editor.adjustToggle = ToolSwitch(*bar, "Finish", I::Finish, "ID_EDITOR_TOOL_FINISH");
  // The whole bar goes with paint mode, together with the level settings panel that joins the same
  // list later.
  editor.paintModeObjects.emplace_back(&bar->gameObject());
}

// A row of `count` action buttons that closes up when some are hidden.
ui::RectTransform* ButtonRow(ui::RectTransform& root, const char* name, int count, ui::TextAnchor alignment,
                             Vec2 anchor, Vec2 position) {
  constexpr float kSpacing = 12;
  ui::RectTransform* actions = ui::RectTransform::Create(name, &root);
  // Each button counts with one spacing, so seven give 7 * (150 + 12) = 1134, which is 12 more
  // than the buttons and their six gaps take.
  actions->SetSizeDelta(Vec2(static_cast<float>(count) * (kActionSize.x + kSpacing), kActionSize.y));
  Place(*actions, anchor, position);
  auto* row = actions->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing = kSpacing;
  row->childAlignment = alignment;
  // Sizes stay as the buttons set them, so hiding some shifts the rest together without stretching
  // them.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  return actions;
}

void BuildTopBar(ui::RectTransform& root, LevelCanvas& editor) {
  // Back and the level's name sit directly on the screen, outside the row on the right, so they
  // don't move when buttons in that row are hidden.
  ui::Button* back = ActionButton(root, "Back", I::Back, "ID_BUTTON_BACK", P::primary);
  Place(RectOf(*back), Vec2(0, 1), Vec2(24, -20));
  editor.back = back;

  ui::RectTransform* name = Panel(root, "LevelName", Vec2(300, 100));
  Place(*name, Vec2(0, 1), Vec2(196, -38));
  ui::Text* label = DC::CreateText(*name, "", 46);
  label->bold = true;
  label->alignment = ui::TextAnchor::MiddleCenter;
  // A long level name shrinks from 46 down to 24 to fit the panel.
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 24;
  label->resizeTextMaxSize = 46;
  label->rectTransform().StretchToParent(24, 8, 24, 8);
  editor.levelName = label;

  // The seven are the six buttons below and the view switch made after them. They stand from left
  // to right in the order they are created.
  ui::RectTransform* actions = ButtonRow(root, "Actions", 7, ui::TextAnchor::MiddleRight, Vec2(1, 1), Vec2(-24, -20));
  editor.optionsButton = ActionButton(*actions, "Style", I::Colour, "ID_EDITOR_STYLE", P::accent);
  editor.patternsButton = ActionButton(*actions, "Patterns", I::Patterns, "ID_EDITOR_PATTERNS", P::accent);
  editor.undo = ActionButton(*actions, "Undo", I::Undo, "ID_EDITOR_UNDO", P::primary);
  editor.redo = ActionButton(*actions, "Redo", I::Redo, "ID_EDITOR_REDO", P::primary);
  editor.save = ActionButton(*actions, "Save", I::Save, "ID_BUTTON_SAVE", P::accent);
  editor.test = ActionButton(*actions, "Test", I::Play, "ID_EDITOR_TEST", P::positive);

  // The view switch: a pencil while the presses paint, a camera while they
  // move the view.
  ui::RectTransform* view = ui::RectTransform::Create("CameraSet", actions);
  // Same size as the action buttons, since the row's width counts it as one of them.
  view->SetSizeDelta(kActionSize);
  ui::Image* face = view->gameObject().AddComponent<ui::Image>();
  face->SetSprite(DC::ButtonSprite());
  face->type = ui::Image::Type::Sliced;
  face->SetColor(P::text.WithAlpha(0.85f));
  auto* toggle = view->gameObject().AddComponent<ToggleButton>();
  toggle->numberOfStates = 2;
  // State 1 is the second entry of the list below, drawing, so the editor opens with presses that
  // paint.
  toggle->startState = 1;
  // The order sets the state numbers: camera is 0 and paint is 1. LevelCanvas::OnCameraMode reads
  // 0 as camera mode, so swapping the pairs would show the wrong icon for the mode.
  for (auto [icon, key] : {std::pair{I::Camera, "ID_EDITOR_VIEW"}, std::pair{I::Paint, "ID_EDITOR_DRAW"}}) {
    ui::RectTransform* state = ui::RectTransform::Create(key, view);
    state->StretchToParent();
    IconAndLabel(*state, icon, key, P::lightText, kActionSize);
    // Each state holds a list of objects to show, here just the one face.
    toggle->states.push_back({{engine::Handle<engine::GameObject>(&state->gameObject())}});
  }
  editor.cameraSet = toggle;
}

void BuildSelectionActions(ui::RectTransform& root, LevelCanvas& editor) {
  ui::RectTransform* actions =
      ButtonRow(root, "SelectionActions", 4, ui::TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(100, -176));
  editor.cutPasteSelection = ActionButton(*actions, "Cut", I::Cut, "ID_EDITOR_CUT", P::accent);
  editor.copyPasteSelection = ActionButton(*actions, "Copy", I::Copy, "ID_EDITOR_COPY", P::primary);
  editor.deleteSelection = ActionButton(*actions, "Delete", I::Delete, "ID_BUTTON_DELETE", P::accent);
  editor.selectionToPattern = ActionButton(*actions, "ToPattern", I::Patterns, "ID_EDITOR_PATTERN", P::positive);
  // The buttons are hidden one by one and the row itself stays active, so each can be shown on its
  // own and the row centres those that are visible.
  for (auto* button : {editor.cutPasteSelection.Get(), editor.copyPasteSelection.Get(), editor.deleteSelection.Get(),
                       editor.selectionToPattern.Get()}) {
    button->gameObject().SetActive(false);
  }
}

// A captioned size field between its step buttons: [-] [ 32 ] [+].
ui::InputField* SizeField(ui::RectTransform& parent, const char* name, const char* caption, float x, int step,
                          engine::Handle<LevelCanvas> editor, void (LevelCanvas::*change)(int)) {
  // The group is anchored at the panel's left edge and middle height, so x is where its left side
  // starts.
  ui::RectTransform* group = ui::RectTransform::Create(name, &parent);
  group->SetSizeDelta(Vec2(290, 170));
  Place(*group, Vec2(0, 0.5f), Vec2(x, 0));
  ui::Text* title = DC::CreateText(*group, "", 32);
  Localize(*title, caption);
  title->bold = true;
  title->alignment = ui::TextAnchor::MiddleCenter;
  title->rectTransform().SetSizeDelta(Vec2(290, 44));
  title->rectTransform().SetAnchoredPosition(Vec2(0, 56));
  ui::InputField* field = DC::CreateInputField(*group, "", Vec2(150, 90));
  field->gameObject().SetName("Field");
  RectOf(*field).SetAnchoredPosition(Vec2(0, -14));
  // One pass makes the minus button on the left, the other the plus button on the right. Each is
  // 64 wide and centred 114 from the middle, so its inner edge is at 82, clear of the 150 wide
  // field that ends at 75.
  for (int sign : {-1, 1}) {
    ui::Button* stepper = DC::CreateButton(*group, sign < 0 ? "-" : "+", P::primary, Vec2(64, 84));
    stepper->gameObject().SetName(sign < 0 ? "Less" : "More");
    RectOf(*stepper).SetAnchoredPosition(Vec2(sign * 114.0f, -14));
    // The step buttons are the editor's own and check its handle.
    engine::Forever(stepper->onClick().Add([editor, change, sign, step] {
      // The sign is applied to the step here: with a step of 8, minus calls ChangeWidth(-8) and
      // plus ChangeWidth(8). The member pointer lets the same code serve the height. If the editor
      // is gone, the handle gives null and the click does nothing.
      if (LevelCanvas* canvas = editor.Get()) (canvas->*change)(sign * step);
    }));
  }
  return field;
}

void BuildLevelOptions(ui::RectTransform& root, LevelCanvas& editor) {
  // Three columns share the 1060 width with 30 between them: the start list from 30 to 390, the
  // width from 420 to 710 and the height from 740 to 1030.
  ui::RectTransform* options = Panel(root, "LevelSettings", Vec2(1060, 190));
  Place(*options, Vec2(0, 0), Vec2(200, 60));
  ui::Text* start = DC::CreateText(*options, "", 32);
  Localize(*start, "ID_EDITOR_START");
  start->bold = true;
  start->alignment = ui::TextAnchor::MiddleCenter;
  start->rectTransform().SetSizeDelta(Vec2(360, 44));
  Place(start->rectTransform(), Vec2(0, 0.5f), Vec2(30, 42));
  // Built with a single blank entry, because the real choices depend on the checkpoints of the
  // level being edited.
  ui::Dropdown* starts = DC::CreateDropdown(*options, {""}, Vec2(360, 90));
  starts->gameObject().SetName("StartSelector");
  Place(RectOf(*starts), Vec2(0, 0.5f), Vec2(30, -28));
  editor.startSelector = starts;
  // A handle rather than a reference, as the step buttons' callbacks keep a copy of it.
  engine::Handle<LevelCanvas> self = &editor;
  // The steps differ, 8 for the width and 2 for the height. Keeping the result within the allowed
  // sizes is up to ChangeWidth and ChangeHeight.
  editor.widthField = SizeField(*options, "Width", "ID_EDITOR_WIDTH", 420, 8, self, &LevelCanvas::ChangeWidth);
  editor.heightField = SizeField(*options, "Height", "ID_EDITOR_HEIGHT", 740, 2, self, &LevelCanvas::ChangeHeight);
  editor.paintModeObjects.emplace_back(&options->gameObject());
}

void BuildViewControls(ui::RectTransform& root, LevelCanvas& editor) {
  // Both bars are given 30 first and the larger number second, whichever direction the flag picks.
  ui::Scrollbar* across = DC::CreateScrollbar(root, false, Vec2(30, 1480));
  across->gameObject().SetName("HorizontalScroll");
  Place(RectOf(*across), Vec2(0, 0), Vec2(200, 16));
  editor.horizontalScroll = across;
  ui::Scrollbar* up = DC::CreateScrollbar(root, true, Vec2(30, 640));
  up->gameObject().SetName("VerticalScroll");
  Place(RectOf(*up), Vec2(1, 0.5f), Vec2(-18, -10));
  editor.verticalScroll = up;

  // Narrow enough to stay clear of the level's settings on a 4:3 screen.
  ui::RectTransform* zoom = Panel(root, "Zoom", Vec2(320, 96));
  Place(*zoom, Vec2(1, 0), Vec2(-70, 60));
  ui::Image* lens = DC::CreateImage(*zoom, Vec2(56));
  lens->SetSprite(EditorSprites::IconSprite(I::Camera));
  lens->SetColor(P::text);
  lens->raycastTarget = false;
  Place(lens->rectTransform(), Vec2(0, 0.5f), Vec2(22, 0));
  ui::Slider* slider = DC::CreateSlider(*zoom, Vec2(210, 44));
  slider->gameObject().SetName("ZoomScroll");
  Place(RectOf(*slider), Vec2(1, 0.5f), Vec2(-24, 0));
  editor.zoomScroll = slider;

  ui::RectTransform* hint = Panel(root, "CameraHint", Vec2(900, 96));
  Place(*hint, Vec2(0.5f, 0), Vec2(0, 270));
  ui::Text* text = DC::CreateText(*hint, "", 36);
  Localize(*text, "ID_EDITOR_CAMERA_HINT");
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->rectTransform().StretchToParent(20, 6, 20, 6);
  // Hidden at first, in step with the view switch, which starts on drawing.
  hint->gameObject().SetActive(false);
  editor.cameraModeObjects.emplace_back(&hint->gameObject());
}

// One row of the style window: an icon, a caption and a snapping list.
ScrollSnapList* StyleRow(ui::RectTransform& body, I icon, const char* key, float y) {
  ui::Image* picture = DC::CreateImage(body, Vec2(72));
  picture->SetSprite(EditorSprites::IconSprite(icon));
  picture->SetColor(P::primary);
  picture->raycastTarget = false;
  // y is the row's top, measured from the window's. The list uses it as it is, while the icon and
  // caption sit 24 and 30 lower to come near the middle of the 130 high list. The rows at -130 and
  // -290 are 160 apart, which leaves 30 between their lists.
  EditorWidgets::Place(picture->rectTransform(), Vec2(0, 1), Vec2(50, y - 24));
  ui::Text* caption = EditorWidgets::Title(body, key, Vec2(200, 60), 40);
  caption->alignment = ui::TextAnchor::MiddleLeft;
  EditorWidgets::Place(caption->rectTransform(), Vec2(0, 1), Vec2(136, y - 30));
  ScrollSnapList* list = ScrollSnapList::Build(body, Vec2(760, 130));
  // The list's parent object is placed, not the list itself, so the frame around it moves with it.
  EditorWidgets::Place(*ui::RectTransform::Of(list->transform().parent()->gameObject()), Vec2(1, 1), Vec2(-40, y));
  return list;
}

// The level's colour and music, over a dimmed editor; the back key closes it.
void BuildStyleWindow(ui::RectTransform& root, LevelCanvas& editor) {
  // Unlike the icons, the shade's image does not turn raycastTarget off, so it takes presses that
  // would otherwise reach the editor under it.
  ui::RectTransform* shade = ui::RectTransform::Create("LevelOptions", &root);
  shade->StretchToParent();
  shade->gameObject().AddComponent<ui::Image>()->SetColor(P::text.WithAlpha(0.45f));
  ui::Image* window = DC::CreatePanel(*shade, Vec2(1120, 600));
  window->gameObject().SetName("Window");
  ui::RectTransform& body = window->rectTransform();
  ui::Text* title = EditorWidgets::Title(body, "ID_EDITOR_STYLE_TITLE", Vec2(800, 80), 56);
  EditorWidgets::Place(title->rectTransform(), Vec2(0.5f, 1), Vec2(0, -26));

  // The setup components live on the window itself, so they are inactive along with it until the
  // style window is shown.
  auto* colours = body.gameObject().AddComponent<ColorSelectorSetup>();
  colours->list = StyleRow(body, I::Colour, "ID_EDITOR_COLOUR", -130);
  auto* songs = body.gameObject().AddComponent<MusicSelectorSetup>();
  songs->list = StyleRow(body, I::Music, "ID_EDITOR_MUSIC", -290);
  editor.colorSelector = colours;
  editor.musicSelector = songs;

  ui::Button* done = DC::CreateButton(body, LocalizationManager::Text("ID_OK"), P::positive, Vec2(320, 116));
  done->gameObject().SetName("Done");
  // The button's own caption gets a localizer too, so it follows a language change like the other
  // labels.
  if (auto* caption = done->gameObject().GetComponentInChildren<ui::Text>(true)) {
    Localize(*caption, "ID_OK");
    caption->bold = true;
    caption->SetColor(P::lightText);
  }
  EditorWidgets::Place(*ui::RectTransform::Of(done->gameObject()), Vec2(0.5f, 0), Vec2(0, 36));
  editor.optionsDone = done;
  // The handle points at the shade, the window's parent, so one switch shows or hides the dimming
  // and the window together.
  editor.levelOptions = &shade->gameObject();
  shade->gameObject().SetActive(false);
}

// Hands the groups built above to the layout that places them for the
// screen's shape.
void ArrangeByShape(ui::RectTransform& screen) {
  auto* layout = screen.gameObject().AddComponent<EditorScreenLayout>();
  // Paths are relative to the canvas and must match the object names exactly. A path that isn't
  // found gives null instead of stopping the build, so renaming a group means changing its path
  // here too.
  auto find = [&screen](const char* path) {
    engine::Transform* found = screen.transform().Find(path);
    return found ? ui::RectTransform::Of(found->gameObject()) : nullptr;
  };
  layout->levelName = find("LevelName");
  layout->actions = find("Actions");
  layout->tools = find("Tools");
  layout->palette = find("ItemPalette");
  layout->selection = find("SelectionActions");
  layout->settings = find("LevelSettings");
  layout->zoom = find("Zoom");
  layout->across = find("HorizontalScroll");
  layout->hint = find("CameraHint");
  // These are the framed windows inside their full-screen parents, so the layout gets the frame
  // and not the dimmed area around it.
  for (const char* window : {"LevelOptions/Window", "PatternLibrary/Window", "PatternSave/Window",
                             "EditorMessagePopup/Window"}) {
    layout->windows.emplace_back(find(window));
  }
}

}  // namespace

// Build is passed as a function, under the same name that LevelCanvas uses to ask for its
// template.
void LevelEditorLayout::RegisterTemplate() { engine::Resources::RegisterTemplate(LevelCanvas::kTemplate, Build); }

// The editor component comes first because the later steps store their parts in it. The caller
// receives the root object of the new tree.
engine::GameObject* LevelEditorLayout::Build() {
  engine::GameObject* root = engine::GameObject::Create(LevelCanvas::kTemplate);
  auto* editor = root->AddComponent<LevelCanvas>();
  editor->camera = root->AddComponent<EditorCamera>();
  editor->grid = EditorGrid::Create(root->transform());

  engine::GameObject* area = engine::GameObject::Create("SelectionArea", &root->transform());
  auto* outline = area->AddComponent<engine::SpriteRenderer>();
  outline->SetSprite(EditorSprites::SelectionArea());
  // Sliced drawing keeps the outline's border at an even thickness when the area is stretched over
  // a selection of another size.
  outline->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
  outline->SetSortingOrder(kSelectionOrder);
  area->SetActive(false);
  editor->selectionArea = outline;

  ui::Canvas* canvas = DC::CreateCanvas("EditorCanvas", kEditorCanvasOrder);
  // Under the root, the canvas is shown and hidden with the editor; false keeps its local
  // placement when the parent changes.
  canvas->transform().SetParent(&root->transform(), false);
  ui::RectTransform& screen = canvas->rectTransform();
  BuildToolBar(screen, *editor);
  BuildTopBar(screen, *editor);
  BuildSelectionActions(screen, *editor);
  BuildLevelOptions(screen, *editor);
  BuildViewControls(screen, *editor);
  // The palette, the pattern windows and the message popup build themselves on the same screen and
  // return the component that the editor keeps.
  editor->paintPanel = ElementAdderPanel::Build(screen);
  BuildStyleWindow(screen, *editor);
  editor->patternPanel = PatternPanel::Build(screen);
  editor->patternSavePanel = PatternSavePanel::Build(screen);
  editor->messagePanel = EditorMessagePopup::Build(screen);
  // Has to follow the panels' Build calls as well as the functions above, because it finds the
  // groups of both by name on the finished screen.
  ArrangeByShape(screen);
  // The tree stays hidden until LevelCanvas::SetActive(true) has set the editor up and shows it.
  root->SetActive(false);
  return root;
}

}  // namespace game
