/*
 * Builds the options panel's object tree in code and hands the controller its controls. The root
 * and the controller come first, because the rows are wired to that component as they are made;
 * the window, the scroll view with its rows, the scroll marker and the back button follow. Row
 * buttons call the controller through a handle captured in Bind, while toggles are only stored in
 * its fields, for the controller to subscribe to when it opens. Builds without NDEBUG add the
 * developer's rows to the same list.
 */
#include "game/menus/options_panel_layout.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/switch.h"
#include "game/foundation/toggle_button.h"
#include "game/menus/menu_icons.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/options_panel_controller.h"
#include "game/services/light_of_god.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;
using Options = OptionsPanelController;
using Handler = std::function<void(Options&)>;

// With the insets below, the list gets 1500 - 60 - 100 = 1340 units of width and 920 - 50 - 120 =
// 750 of height. That is five rows of 150 at most, so the six settings rows already need
// scrolling.
constexpr Vec2 kWindow(1500, 920);
// The list's insets in the window (the ribbon above it, the slider beside it).
constexpr float kListLeft = 60, kListBottom = 50, kListRight = 100, kListTop = 120;
constexpr float kRowHeight = 150;

// Makes an empty list entry. The height goes into both the rect and the layout element, so a
// layout that reads either one gets the same number. Its width is left at a zero size delta.
ui::RectTransform* ListEntry(ui::RectTransform& list, const char* name, float height) {
  ui::RectTransform* entry = ui::RectTransform::Create(name, &list);
  entry->SetSizeDelta(Vec2(0, height));
  entry->gameObject().AddComponent<ui::LayoutElement>()->preferredHeight = height;
  return entry;
}

// A row of the list: a round badge with its picture, the label and, at the
// right, the row's control.
ui::RectTransform* Row(ui::RectTransform& list, const char* name, const char* labelKey, MenuIcons::Icon icon,
                       Color badge) {
  ui::RectTransform* row = ListEntry(list, name, kRowHeight);
  // The visible tile is inset within the entry, 8 units above and below, which leaves it 134 of
  // the 150 and sets neighbouring rows apart.
  MenuWidgets::Rounded(*row, Vec2(100), MenuWidgets::kInsetFace, 28)->rectTransform().StretchToParent(6, 8, 6, 8);
  ui::RectTransform* disc = ui::RectTransform::Create("Badge", row);
  disc->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  disc->SetSizeDelta(Vec2(108));
  disc->SetAnchoredPosition(Vec2(86, 0));
  // The rim is 108 wide and the face over it 100, so a ring 4 units wide stays visible. It must be
  // created before the face to be drawn beneath it.
  ui::Image* rim = DC::CreateImage(*disc, Vec2(108));
  rim->SetSprite(engine::Sprites::Get("shapes/circle"));
  // The rim is the badge's own colour moved 35% towards the text colour, so a new row needs only
  // one colour.
  rim->SetColor(Color::Lerp(badge, P::text, 0.35f));
  // Neither circle takes the pointer, so a drag that starts on the badge reaches what lies under
  // it.
  rim->raycastTarget = false;
  ui::Image* face = DC::CreateImage(*disc, Vec2(100));
  face->SetSprite(engine::Sprites::Get("shapes/circle"));
  face->SetColor(badge);
  face->raycastTarget = false;
  MenuWidgets::Icon(*disc, MenuIcons::Get(icon), 84);
  ui::Text* label = MenuWidgets::Label(*row, labelKey, 52);
  label->alignment = ui::TextAnchor::MiddleLeft;
  label->rectTransform().SetAnchors(Vec2(0, 0), Vec2(1, 1));
  label->rectTransform().SetOffsetMin(Vec2(170, 10));
  // Keeps the text clear of the control on the right. The wider kind is a 360 button set in by 40,
  // which ends 400 from the edge and leaves a gap of 40.
  label->rectTransform().SetOffsetMax(Vec2(-440, -10));
  return row;
}

// Anchor and pivot both sit at the middle of the right edge, so x is the gap between the control's
// right side and the row's, whatever the control's width. It has to be negative to stay inside the
// row.
void AtRight(ui::RectTransform& control, float x = -40) {
  control.SetAnchors(Vec2(1, 0.5f), Vec2(1, 0.5f));
  control.SetPivot(Vec2(1, 0.5f));
  control.SetAnchoredPosition(Vec2(x, 0));
}

// The panel is held by handle and tested at each click, so a button that outlives it does nothing.
void Bind(ui::Button& button, engine::Handle<Options> panel, Handler handler) {
  engine::Forever(button.onClick().Add([panel, handler = std::move(handler)] {
    if (panel) handler(*panel.Get());
  }));
}

// An on and off switch in the game's look, stepping through its two states.
ToggleButton* Toggle(ui::RectTransform& row) {
  Switch* look = Switch::Build(row, Vec2(210, 104), false);
  auto* toggle = look->gameObject().AddComponent<ToggleButton>();
  // The panel sets the state itself, in ShowSettings, from the stored data.
  toggle->autoInitialize = false;
  // The order matters: entry 0 is the off picture and entry 1 the on picture, matching the 0 and 1
  // that the controller passes to Initialize. The objects are taken from the switch here, before
  // it is destroyed below.
  toggle->states = {{{look->OffObject}}, {{look->OnObject}}};
  AtRight(*ui::RectTransform::Of(look->gameObject()), -60);
  look->gameObject().SetName("Toggle");
  // The toggle takes the clicks from here on.
  engine::Destroy(look);
  return toggle;
}

// Joins the three steps a row's button needs: it is made at 360 by 108, placed at the right edge
// and bound. The label area in Row is cut to this width, so a wider button would run into the
// text.
ui::Button* RowButton(ui::RectTransform& row, const char* name, const char* labelKey, Color face,
                      engine::Handle<Options> panel, Handler handler) {
  ui::Button* button = MenuWidgets::WideButton(row, name, labelKey, face, Vec2(360, 108));
  AtRight(*ui::RectTransform::Of(button->gameObject()));
  Bind(*button, panel, std::move(handler));
  return button;
}

// Rows appear in the order they are created here. The toggles and the language text must be stored
// in the controller's fields, since it skips a control whose field is null and such a row would
// show nothing and do nothing.
void BuildSettings(ui::RectTransform& list, Options& options) {
  engine::Handle<Options> panel = &options;
  options.musicToggle =
      Toggle(*Row(list, "Music", "ID_OPTIONS_MUSIC", MenuIcons::Icon::Music, Color::FromHex(0xF06AA6)));
  options.soundToggle = Toggle(*Row(list, "Sound", "ID_OPTIONS_SOUND", MenuIcons::Icon::Sound, P::accent));
  ui::RectTransform* language =
      Row(list, "Language", "ID_OPTIONS_LANGUAGE", MenuIcons::Icon::Language, P::primary);
  ui::Button* languageButton = RowButton(*language, "LanguageButton", "", P::primary, panel,
                                         [](Options& o) { o.ButtonLanugagePressed(); });
  // This is the button's own label. ChangeLanguage writes the current language's name into it, so
  // the button shows what is chosen and a press moves to the next.
  options.languageText = languageButton->gameObject().GetComponentInChildren<ui::Text>();
  options.autoSyncToggle =
      Toggle(*Row(list, "CloudSave", "ID_OPTIONS_CLOUD", MenuIcons::Icon::Cloud, Color::FromHex(0x3CC5B4)));
  ui::RectTransform* gift = Row(list, "DailyGift", "ID_PREMIUM_TITLE", MenuIcons::Icon::Gift, Color::FromHex(0xFFE1E5));
  RowButton(*gift, "GiftButton", "ID_OPTIONS_OPEN", P::positive, panel,
            [](Options& o) { o.GetPremiumMembership(); });
  // Reset only opens the question; the profile is not touched until the player answers yes.
  ui::RectTransform* reset = Row(list, "StartOver", "ID_OPTIONS_RESET", MenuIcons::Icon::Reset, MenuWidgets::kDanger);
  RowButton(*reset, "ResetButton", "ID_OPTIONS_RESET_BUTTON", MenuWidgets::kDanger, panel, [](Options& o) { o.ResetProfile(); });
}

#ifndef NDEBUG
// The developer's buttons, three to a row, under a heading of their own.
void BuildDeveloperHandlers(ui::RectTransform& list, Options& options) {
  engine::Handle<Options> panel = &options;
  ui::RectTransform* heading = ListEntry(list, "Developer", 110);
  ui::Text* title = MenuWidgets::Label(*heading, "ID_OPTIONS_DEVELOPER", 44, P::text.WithAlpha(0.6f), true);
  title->rectTransform().StretchToParent(20, 10, 20, 10);
  options.godmodeToggle =
      Toggle(*Row(list, "GodMode", "ID_DEV_GOD_MODE", MenuIcons::Icon::Shield, Color::FromHex(0x9A6CF0)));
  // Entries are plain data so that adding a button takes one line; danger is false unless given
  // and only selects the face colour.
  struct Entry {
    const char* name;
    const char* key;
    Handler handler;
    bool danger = false;
  };
  std::vector<Entry> entries = {
      {"AddCoin", "ID_DEV_ADD_COINS", [](Options& o) { o.AddCoin(); }},
      {"AddTokens", "ID_DEV_ADD_TOKENS", [](Options& o) { o.AddRevieTokken(OptionsPanelLayout::kDeveloperTokens); }},
      {"AddDNA", "ID_DEV_ADD_DNA", [](Options& o) { o.AddDNA(); }},
      {"AddTenDNA", "ID_DEV_ADD_TEN_DNA", [](Options& o) { o.AddTenDNA(); }},
      {"PurpleStars", "ID_DEV_PURPLE_STARS", [](Options& o) { o.ButtonAddPurpleStar(); }},
      {"BurnLiquids", "ID_DEV_BURN_LIQUIDS", [](Options& o) { o.BurnAllLiquid(); }},
      {"DailyReward", "ID_DEV_DAILY_REWARD", [](Options& o) { o.ResetDailyReward(); }},
      {"MyLevels", "ID_DEV_MY_LEVELS", [](Options& o) { o.UnlockMyLevels(); }},
      {"UnlockAll", "ID_DEV_UNLOCK_ALL", [](Options& o) { o.UnLockAll(); }},
      {"CompleteAll", "ID_DEV_COMPLETE_ALL", [](Options& o) { o.CompleteAllLevel(); }},
      {"LevelItems", "ID_DEV_LEVEL_ITEMS", [](Options& o) { o.UnLockLevelItem(); }},
      {"ResetProgress", "ID_DEV_RESET_PROGRESS", [](Options& o) { o.ButtonResetProgress(); }, true},
  };
  // The button exists only where its scene is registered. With it there are 13 entries, so the
  // last line holds a single button; without it the 12 entries fill four lines exactly.
  if (engine::SceneManager::IsRegistered(Options::kUploadLevelScene)) {
    entries.push_back({"UploadLevel", "ID_DEV_UPLOAD_LEVEL", [](Options& o) { o.LoadUploadLevel(); }});
  }
  ui::RectTransform* line = nullptr;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Every third entry starts a new line, at indices 0, 3, 6 and so on. As 0 is among them, line
    // is set before its first use.
    if (i % 3 == 0) {
      line = ListEntry(list, "DeveloperButtons", 126);
      auto* row = line->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
      row->spacing = 34;
      row->childAlignment = ui::TextAnchor::MiddleCenter;
      // The group only places the buttons and leaves their size alone. Three of 380 with two gaps
      // of 34 take 1208 units, which fits the list's 1340.
      row->childControlWidth = row->childControlHeight = false;
      row->childForceExpandWidth = row->childForceExpandHeight = false;
    }
    Color face = entries[i].danger ? MenuWidgets::kDanger : Color::FromHex(0x8C6CFB);
    ui::Button* button = MenuWidgets::WideButton(*line, entries[i].name, entries[i].key, face, Vec2(380, 104));
    Bind(*button, panel, entries[i].handler);
  }
}
#endif

// A thin bar beside the list whose knob shows how far it is scrolled.
ui::Slider* ScrollMark(ui::RectTransform& window) {
  ui::RectTransform* root = ui::RectTransform::Create("ButtonsSlider", &window);
  root->SetAnchors(Vec2(1, 0), Vec2(1, 1));
  // Lies in the strip to the right of the list: from 68 to 38 units off the window's edge, so 30
  // wide. The corner radius of 15 is half of that, which makes the ends round.
  root->SetOffsetMin(Vec2(-kListRight + 32, kListBottom + 10));
  root->SetOffsetMax(Vec2(-kListRight + 62, -kListTop - 10));
  MenuWidgets::Rounded(*root, Vec2(30), P::track, 15)->rectTransform().StretchToParent();
  ui::RectTransform* area = ui::RectTransform::Create("Handle Slide Area", root);
  // The inset of 60 at each end is half the knob's height of 120, so at values 0 and 1 the knob
  // stops level with the ends of the bar instead of passing them.
  area->StretchToParent(0, 60, 0, 60);
  ui::RectTransform* handle = ui::RectTransform::Create("Handle", area);
  handle->SetSizeDelta(Vec2(0, 120));
  MenuWidgets::Rounded(*handle, Vec2(30), P::primary, 15)->rectTransform().StretchToParent();
  auto* slider = root->gameObject().AddComponent<ui::Slider>();
  slider->direction = ui::Slider::Direction::BottomToTop;
  slider->handleRect = handle;
  slider->transition = ui::Selectable::Transition::None;
  // It shows the scroll; the list itself is what the player drags.
  slider->SetInteractable(false);
  // Starts at the top, as the list does when the panel opens; from then on the controller's Update
  // moves it.
  slider->SetValueWithoutNotify(1);
  return slider;
}

}  // namespace

// The order of creation is also the drawing order among siblings, so moving a step can change what
// covers what. The returned object is the template registered under the panel's id.
engine::GameObject* OptionsPanelLayout::Build() {
  ui::RectTransform* root = ScreenTemplate::PanelRoot(Options::kId, "Window");
  auto* options = root->gameObject().AddComponent<Options>();
  ScreenTemplate::Attach(*root, *options);
  // Before the window, so that its hidden corner spots lie under it.
  LightOfGod* secret = LightOfGod::Build(*root);

  ui::RectTransform* window = MenuWidgets::Window(*root, kWindow, "ID_OPTIONS_TITLE", P::primary);
  window->SetAnchoredPosition(Vec2(0, -56));
  if (engine::GameObject* redeem = secret->btnRedeem.Get()) {
    // The gift-code button sits on the window's lower edge.
    ui::RectTransform* place = ui::RectTransform::Of(*redeem);
    // Reparented without keeping its world position, and only then anchored, so the zero offset is
    // measured from the window's lower edge and not from the old parent.
    redeem->transform().SetParent(&window->gameObject().transform(), false);
    place->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
    place->SetAnchoredPosition(Vec2(0, 0));
  }

  ui::ScrollRect* scroll = DC::CreateScrollView(*window, Vec2(100));
  scroll->gameObject().SetName("Buttons");
  auto* scrollRect = ui::RectTransform::Of(scroll->gameObject());
  scrollRect->StretchToParent(kListLeft, kListBottom, kListRight, kListTop);
  // The slider beside the list stands in for its scrollbar.
  if (ui::Scrollbar* bar = scroll->verticalScrollbar()) {
    // Detached before it is hidden, so the scroll view no longer drives the bar and cannot bring
    // it back.
    scroll->SetVerticalScrollbar(nullptr);
    bar->gameObject().SetActive(false);
  }
  if (ui::RectTransform* viewport = scroll->viewport.Get()) viewport->StretchToParent();
  // The scroll view's own background is made fully transparent, so the window's face shows between
  // the rows.
  if (auto* frame = scroll->gameObject().GetComponent<ui::Image>()) frame->SetColor(Color(1, 1, 1, 0));
  scroll->movementType = ui::ScrollRect::MovementType::Elastic;
  options->buttonsScroll = scroll;
  // The rows go into the scroll's content, not the scroll view itself; only the content moves when
  // the player drags.
  ui::RectTransform& list = *scroll->content.Get();
  BuildSettings(list, *options);
#ifndef NDEBUG
  BuildDeveloperHandlers(list, *options);
#endif
  options->buttonsSlider = ScrollMark(*window);

  ui::Button* back = MenuWidgets::RoundButton(*window, "BackButton", MenuIcons::Icon::Back, P::primary, 124);
  auto* backRect = ui::RectTransform::Of(back->gameObject());
  backRect->SetAnchors(Vec2(0, 1), Vec2(0, 1));
  backRect->SetAnchoredPosition(Vec2(24, -24));
  // RoundButton has to supply the GuiButton component, as it is used here untested. Going back is
  // left to that component, which is why no handler is bound.
  back->gameObject().GetComponent<GuiButton>()->specialFunction = GuiButton::SpecialFunction::OpenPreviousPanel;
  return &root->gameObject();
}

}  // namespace game
