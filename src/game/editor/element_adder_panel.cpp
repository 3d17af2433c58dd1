/*
 * Shows the palette of level items, one tab per catalogue category and one card per item on offer,
 * and tells the level canvas which item is chosen. Build makes the hidden frame once; OpenPanel
 * then runs for a tool, refreshes the tabs, fills the list through SelectCategory and sets the
 * choice through SelectObject. A click on an open card goes to SelectObject, while a locked one
 * goes through BuyObject and Buy to a video, whose success stores the unlock and rebuilds the
 * list. Tabs, cards and the choice are all tied to positions in the level manager's PanelGroups,
 * so its order matters throughout.
 */
#include "game/editor/element_adder_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/editor/editor_message_popup.h"
#include "game/editor/editor_sprites.h"
#include "game/editor/editor_widgets.h"
#include "game/editor/item_elem.h"
#include "game/editor/item_previews.h"
#include "game/editor/level_canvas.h"
#include "game/editor/limited_item_counter.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/switch.h"
#include "game/level/level_manager.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/ad_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Vec2;

constexpr Vec2 kPanel{330, 744};
constexpr Vec2 kCard{140, 140};
constexpr Vec2 kTab{56, 64};
// Names this panel in the click and view events that Buy logs.
constexpr const char* kAdPosition = "elementAdder";
// What the popup names as the video's worth.
constexpr int kBlueprintCoinWorth = 500;

// Coins, vials, recipe snippets and blueprints are the game's to place.
bool IsOffered(ItemType type) {
  // Compares raw enum values, so renumbering ItemType changes what is hidden. 82 to 88 and 90 are
  // left out; 89 is still offered.
  const int code = static_cast<int>(type);
  return !((code >= 82 && code <= 88) || code == 90);
}

// The search resumes after the inserted value, so a value that contains the slot text is not
// expanded again. `slot` must not be empty: an empty one matches at every position and the loop
// would not end.
std::string Replace(std::string text, const std::string& slot, const std::string& value) {
  for (std::size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size())) {
    text.replace(at, slot.size(), value);
  }
  return text;
}

// Makes one of the two faces a tab's Switch holds, stretched over the tab; the colour tells the
// open category from the others.
engine::GameObject* TabFace(ui::RectTransform& parent, const char* name, bool on) {
  ui::Image* face = DC::CreateImage(parent, kTab);
  face->gameObject().SetName(name);
  face->SetSprite(DC::ButtonSprite());
  face->type = ui::Image::Type::Sliced;
  face->SetColor(on ? P::primary : P::panel);
  face->rectTransform().StretchToParent();
  return &face->gameObject();
}

}  // namespace

// 0 is locked, 1 is unlocked but not yet shown as new, 2 is unlocked and already shown. Items that
// need no unlock count as 2, so they never get the badge; a kind with nothing stored is locked.
int ElementAdderPanel::UnlockState(UnlockableItems kind) {
  if (kind == UnlockableItems::None) return 2;
  return ProtectedPlayerPrefs::GetInt(kUnlockKeyPrefix + std::to_string(static_cast<int>(kind)), 0);
}

// Lays out the fixed parts only. The tab row and the list stay empty here, because their contents
// come from the catalogue, which OpenPanel fetches.
ElementAdderPanel* ElementAdderPanel::Build(ui::RectTransform& parent) {
  ui::Image* back = DC::CreatePanel(parent, kPanel);
  back->gameObject().SetName("ItemPalette");
  ui::RectTransform& root = back->rectTransform();
  EditorWidgets::Place(root, Vec2(1, 1), Vec2(-62, -176));
  auto* palette = root.gameObject().AddComponent<ElementAdderPanel>();

  ui::RectTransform* tabs = ui::RectTransform::Create("Categories", &root);
  tabs->SetSizeDelta(Vec2(kPanel.x - 24, kTab.y));
  EditorWidgets::Place(*tabs, Vec2(0.5f, 1), Vec2(0, -14));
  auto* row = tabs->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing = 6;
  row->childAlignment = ui::TextAnchor::MiddleCenter;
  // The row places its children but leaves their size alone, so tabs keep the kTab size given in
  // GatherToggles.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  palette->toggleGroup = tabs;

  // The chosen kind and its category's name under the tabs.
  ui::Image* chosen = DC::CreateImage(root, Vec2(52));
  chosen->gameObject().SetName("SelectedItem");
  chosen->preserveAspect = true;
  chosen->raycastTarget = false;
  EditorWidgets::Place(chosen->rectTransform(), Vec2(0, 1), Vec2(22, -86));
  palette->selectedItem = chosen;
  ui::Text* name = DC::CreateText(root, "", 34, P::text);
  name->bold = true;
  name->raycastTarget = false;
  name->alignment = ui::TextAnchor::MiddleLeft;
  name->resizeTextForBestFit = true;
  name->resizeTextMinSize = 20;
  name->resizeTextMaxSize = 34;
  name->rectTransform().SetSizeDelta(Vec2(kPanel.x - 100, 52));
  EditorWidgets::Place(name->rectTransform(), Vec2(0, 1), Vec2(84, -86));
  palette->categoryName = name;

  // The list is 744 - 160 = 584 high and starts 10 above the bottom, so 150 remain above it; the
  // chosen item's row ends at 86 + 52 = 138 and clears it.
  ui::ScrollRect* list = EditorWidgets::GridScrollView(root, Vec2(kPanel.x - 20, kPanel.y - 160), kCard, 2, Vec2(10));
  EditorWidgets::Place(*ui::RectTransform::Of(list->gameObject()), Vec2(0.5f, 0), Vec2(4, 10));
  palette->PanelContentObject = list->content;
  // Stays hidden until OpenPanel is called with Paint or Fill.
  root.gameObject().SetActive(false);
  return palette;
}

// The picture maker was created by GatherToggles for this panel alone, so it goes with it. The
// handle is empty if no tabs were ever gathered.
void ElementAdderPanel::OnDestroy() {
  if (ItemPreviews* pictures = previews_.Get()) engine::Destroy(&pictures->gameObject());
}

// Looks for a picture in order: the entry's own sprite, the eraser icon for an entry without a
// template, then the drawn preview. Bad indices or a missing level manager give the finish icon,
// so callers need no checks of their own.
std::shared_ptr<engine::Sprite> ElementAdderPanel::PreviewOf(int category, int id) const {
  const auto fallback = [] { return EditorSprites::IconSprite(EditorSprites::Icon::Finish); };
  if (!levelManager) return fallback();
  const auto& groups = levelManager->PanelGroups();
  if (category < 0 || category >= static_cast<int>(groups.size())) return fallback();
  const auto& items = groups[static_cast<std::size_t>(category)].items;
  if (id < 0 || id >= static_cast<int>(items.size())) return fallback();
  const GroupItem& entry = items[static_cast<std::size_t>(id)];
  if (entry.previewSprite) return entry.previewSprite;
  if (!entry.HasTemplate()) return EditorSprites::IconSprite(EditorSprites::Icon::Erase);
  const ItemPreviews* pictures = previews_.Get();
  std::shared_ptr<engine::Sprite> drawn = pictures ? pictures->Preview(entry.type) : nullptr;
  // A kind the scene cannot build yet still gets a face.
  return drawn ? drawn : fallback();
}

void ElementAdderPanel::GatherToggles() {
  ui::RectTransform* tabs = toggleGroup.Get();
  if (!levelManager || !tabs) return;
  const auto& groups = levelManager->PanelGroups();
  // The tabs and pictures follow the catalogue; a new one makes them anew.
  std::vector<ItemType> kinds;
  for (const ElemGroup& group : groups) {
    // A Null ahead of each group marks its border, so moving an item to the next group counts as a
    // change: groups {A, B} and {C} give Null A B Null C, while {A} and {B, C} give Null A Null B
    // C.
    kinds.push_back(ItemType::Null);
    for (const GroupItem& entry : group.items) kinds.push_back(entry.type);
  }
  if (kinds == gatheredKinds_ && !toggles.empty()) return;
  gatheredKinds_ = std::move(kinds);
  // The click subscriptions are dropped before the switches they were made on are destroyed.
  toggleClicks_.clear();
  for (const auto& handle : toggles) {
    if (Switch* sw = handle.Get()) engine::Destroy(&sw->gameObject());
  }
  toggles.clear();
  if (ItemPreviews* old = previews_.Get()) engine::Destroy(&old->gameObject());
  // Must be in place before the loop below, since PreviewOf draws the tab icons from it.
  previews_ = ItemPreviews::Create(transform(), *levelManager);
  // The layout's tabs follow the catalogue's categories, one each.
  for (std::size_t c = 0; c < groups.size(); ++c) {
    ui::RectTransform* tab = ui::RectTransform::Create(groups[c].name, tabs);
    tab->SetSizeDelta(kTab);
    auto* sw = tab->gameObject().AddComponent<Switch>();
    sw->OnObject = TabFace(*tab, "On", true);
    sw->OffObject = TabFace(*tab, "Off", false);
    // The tab shows the first item with a template, so a leading eraser entry is passed over: an
    // eraser followed by a wall gives 1. The search stops at the last item, and an empty group
    // stays at 0, for which PreviewOf returns its fallback.
    int first = 0;
    const auto& items = groups[c].items;
    while (first + 1 < static_cast<int>(items.size()) && !items[static_cast<std::size_t>(first)].HasTemplate()) ++first;
    ui::Image* icon = DC::CreateImage(*tab, kTab - Vec2(8));
    icon->SetSprite(PreviewOf(static_cast<int>(c), first));
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    sw->SetIsOn(false);
    toggles.emplace_back(sw);
    // The first category's tab is remembered because it is the one tab Fill leaves visible.
    if (c == 0) EnviromentToggle = sw;
  }
  for (const auto& handle : toggles) {
    // Subscribed after every tab exists; the subscriptions are kept so that the next gathering can
    // drop them.
    if (Switch* sw = handle.Get()) toggleClicks_.emplace_back(sw->onSwitchClicked().Add([this](Switch& s) { OnCategoryClicked(s); }));
  }
}

// Called with the canvas's tool: tools other than Paint and Fill hide the panel and leave the
// choice as it was. The level manager is fetched anew on each call.
void ElementAdderPanel::OpenPanel(LevelCanvasState state) {
  levelManager = LevelManager::Instance();
  if (state != LevelCanvasState::Paint && state != LevelCanvasState::Fill) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  GatherToggles();
  // Set before SelectCategory runs, which filters the cards by it.
  onlyFillable = state == LevelCanvasState::Fill;
  for (const auto& handle : toggles) {
    Switch* sw = handle.Get();
    if (!sw) continue;
    sw->SetIsOn(false);
    sw->gameObject().SetActive(!onlyFillable || sw == EnviromentToggle.Get());
  }
  // Start at the second entry of the first category. Fill keeps these values; Paint replaces them
  // with the position of the canvas's current item if the catalogue has it.
  int c = 0;
  int e = 1;
  const LevelCanvas* editor = LevelCanvas::Instance();
  if (!onlyFillable && editor && levelManager) {
    int category = 0;
    int index = 0;
    if (levelManager->GetCategoryAndIndex(editor->SelectedItem(), category, index)) {
      c = category;
      e = index;
    }
  }
  if (c < static_cast<int>(toggles.size())) {
    if (Switch* sw = toggles[static_cast<std::size_t>(c)].Get()) sw->SetIsOn(true);
  }
  // The cards come first, so that SelectObject finds them to mark. This overload plays no sound,
  // which keeps opening the panel silent.
  SelectCategory(c);
  SelectObject(c, e);
}

// A tab's place in `toggles` is its category number. The list is rebuilt only if the click left
// the switch on; a click that turned the open tab off just turns it on again.
void ElementAdderPanel::OnCategoryClicked(Switch& clicked) {
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    Switch* sw = toggles[i].Get();
    if (!sw) continue;
    if (sw == &clicked && clicked.isOn()) SelectCategory(static_cast<int>(i));
    // A click on the open category keeps it open.
    sw->SetIsOn(sw == &clicked);
  }
}

// Rebuilds the list from nothing. The old cards go and the number is recorded before the checks,
// so a category out of range leaves an empty list.
void ElementAdderPanel::SelectCategory(int n) {
  for (const auto& handle : PanelItemList) {
    if (itemElem* entry = handle.Get()) engine::Destroy(&entry->gameObject());
  }
  PanelItemList.clear();
  currentCategory_ = n;
  if (!levelManager) levelManager = LevelManager::Instance();
  ui::RectTransform* content = PanelContentObject.Get();
  if (!levelManager || !content) return;
  const auto& groups = levelManager->PanelGroups();
  if (n < 0 || n >= static_cast<int>(groups.size())) return;
  const ElemGroup& group = groups[static_cast<std::size_t>(n)];
  if (ui::Text* name = categoryName.Get()) name->SetText(LocalizationManager::Text("ID_EDITOR_GROUP_" + group.name));
  const ConfigDatabase* config = ConfigDatabase::Instance();
  engine::Handle<ElementAdderPanel> self = this;
  for (std::size_t i = 0; i < group.items.size(); ++i) {
    const GroupItem& kind = group.items[i];
    if (!kind.active || (onlyFillable && !kind.fillable)) continue;
    if (!IsOffered(kind.type)) continue;
    const int u = UnlockState(kind.unlockType);
    itemElem* entry = itemElem::Build(*content);
    entry->gameObject().SetName(kind.name);
    // Only an item with a limit per level gives the counter a type; Null stands for no limit.
    if (LimitedItemCounter* counter = entry->counter.Get()) counter->SetType(kind.maxCount > 0 ? kind.type : ItemType::Null);
    const std::shared_ptr<engine::Sprite> picture = PreviewOf(n, static_cast<int>(i));
    for (const auto& image : entry->previewImages) {
      if (ui::Image* shown = image.Get()) shown->SetSprite(picture);
    }
    auto* index = entry->gameObject().AddComponent<ItemIndex>();
    index->category = n;
    // The position in the catalogue, not among the cards shown: if item 1 is skipped, the next
    // card still carries 2, which is what SelectObject looks up.
    index->id = static_cast<int>(i);
    engine::Handle<ItemIndex> at = index;
    // Holds handles rather than pointers, so a click does nothing once the panel or the card's
    // index is gone.
    auto choose = [self, at] {
      if (self && at) self->SelectObject(*at.Get());
    };
    ui::Button* button = entry->selectButton.Get();
    // The global switch opens everything, whatever is stored.
    const bool open = ConfigDatabase::unlockLevelItem || u >= 1;
    if (engine::GameObject* part = entry->unlocked.Get()) part->SetActive(open);
    if (engine::GameObject* part = entry->locked.Get()) part->SetActive(!open);
    if (!open) {
      if (engine::GameObject* badge = entry->newItem.Get()) badge->SetActive(false);
      int world = -1;
      const int level = config ? config->BlueprintUnlockLevel(kind.unlockType, world) : -1;
      if (ui::Text* text = entry->unlockText.Get()) text->SetText(LocalizationManager::Text("ID_EDITOR_LEVEL") + std::to_string(level));
      for (const auto& image : entry->previewImages) {
        if (ui::Image* shown = image.Get()) shown->SetColor(engine::Color(1, 1, 1, 0.5f));
      }
      const UnlockableItems unlock = kind.unlockType;
      // A locked card offers the unlock instead of being chosen; the kind is copied, so the
      // callback does not depend on the catalogue entry.
      if (button) engine::Forever(button->onClick().Add([self, unlock] {
        if (self) self->BuyObject(unlock);
      }));
    } else {
      // The badge shows for one build of the list. After a video the stored value is 1, so the
      // rebuild shows the badge and writes 2; leaving the tab and coming back finds 2 and shows
      // none. With the global switch on, nothing is written.
      const bool fresh = !ConfigDatabase::unlockLevelItem && u == 1;
      if (engine::GameObject* badge = entry->newItem.Get()) badge->SetActive(fresh);
      if (fresh) ProtectedPlayerPrefs::SetInt(kUnlockKeyPrefix + std::to_string(static_cast<int>(kind.unlockType)), 2);
      if (button) engine::Forever(button->onClick().Add(choose));
    }
    PanelItemList.emplace_back(entry);
  }
  // New cards carry no mark yet. If the choice lies in another category, none of them gets one.
  MarkChosen();
}

// The path of a player's click, which adds the sound to the silent choice below.
void ElementAdderPanel::SelectObject(const ItemIndex& index) {
  SelectObject(index.category, index.id);
  PlaySelectSound();
}

void ElementAdderPanel::SelectObject(int category, int id) {
  if (!levelManager) levelManager = LevelManager::Instance();
  if (!levelManager) return;
  const auto& groups = levelManager->PanelGroups();
  if (category < 0 || category >= static_cast<int>(groups.size())) return;
  const auto& items = groups[static_cast<std::size_t>(category)].items;
  if (id < 0 || id >= static_cast<int>(items.size())) return;
  const GroupItem& entry = items[static_cast<std::size_t>(id)];
  if (ui::Image* shown = selectedItem.Get()) shown->SetSprite(PreviewOf(category, id));
  // An entry without a template is passed on as Null, and painting without an item erases.
  if (LevelCanvas* editor = LevelCanvas::Instance()) editor->SetSelectedItem(entry.HasTemplate() ? entry.type : ItemType::Null);
  // Kept apart from the open category, so that browsing other tabs does not lose the choice.
  chosenCategory_ = category;
  chosenId_ = id;
  MarkChosen();
}

void ElementAdderPanel::MarkChosen() {
  for (const auto& handle : PanelItemList) {
    itemElem* entry = handle.Get();
    if (!entry) continue;
    const ItemIndex* index = entry->gameObject().GetComponent<ItemIndex>();
    // Both numbers must match, because ids start from 0 in every category.
    entry->SetChosen(index && index->category == chosenCategory_ && index->id == chosenId_);
  }
}

void ElementAdderPanel::PlaySelectSound() const {
  SoundManager* sounds = SoundManager::Instance();
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (!sounds || !audio) return;
  if (const CustomClip* clip = audio->GetSound(SoundTypes::LevelEditorItemSelect)) sounds->CreateOneShot(*clip);
}

// Asks before the video starts and unlocks nothing itself. The coin worth is only named in the
// text; neither this method nor Buy takes coins. Without a canvas or its popup the request ends
// here.
void ElementAdderPanel::BuyObject(UnlockableItems kind) {
  int world = -1;
  const ConfigDatabase* config = ConfigDatabase::Instance();
  const int level = config ? config->BlueprintUnlockLevel(kind, world) : -1;
  // Built after the lookup, which fills `world`. Level 12 in world 3 gives "12 - " and the text of
  // ID_WORLDNAME03.
  const std::string where =
      std::to_string(level) + " - " + LocalizationManager::Text("ID_WORLDNAME0" + std::to_string(world));
  const std::string text = Replace(Replace(LocalizationManager::Text("ID_BLUEPRINT_BUY"), "{0}", where), "{1}",
                                   std::to_string(kBlueprintCoinWorth));
  LevelCanvas* editor = LevelCanvas::Instance();
  EditorMessagePopup* popup = editor ? editor->MessagePopup() : nullptr;
  if (!popup) return;
  engine::Handle<ElementAdderPanel> self = this;
  popup->Open(text, {}, {}, [self, kind] {
    if (self) self->Buy(kind);
  });
}

void ElementAdderPanel::Buy(UnlockableItems kind) {
  // Logged before the ad manager is looked up, so the click counts even when no video can be
  // shown.
  if (TrelmUtil* publisher = TrelmUtil::Instance()) publisher->TEAAdAction("gt_ad_button_click", kAdPosition, kAdPosition);
  AdManager* ads = PluginManager::ads();
  if (!ads) return;
  engine::Handle<ElementAdderPanel> self = this;
  // The result arrives through a callback, by which time the panel may be gone; hence the handle.
  // The view is logged whether or not the video succeeded.
  ads->ShowVideoAd(TrelmAdPlacementType::elementAdder, eAdNetwork::Mediation, [self, kind](bool result) {
    if (TrelmUtil* publisher = TrelmUtil::Instance()) {
      publisher->LogEventViewAds(TrelmAdPlacementType::elementAdder, result, kAdPosition);
    }
    ElementAdderPanel* palette = self.Get();
    if (!result || !palette) return;
    // Stores 1, not 2, so that the rebuild below still shows the item as new. It must be written
    // before that rebuild, which reads it to decide which cards are open.
    ProtectedPlayerPrefs::SetInt(kUnlockKeyPrefix + std::to_string(static_cast<int>(kind)), 1);
    if (Profile* profile = Profile::Instance()) profile->Save(false);
    // Rebuilds the category open now, which may differ from the one where the video was asked for.
    palette->SelectCategory(palette->currentCategory_);
    palette->PlaySelectSound();
  });
}

}  // namespace game
