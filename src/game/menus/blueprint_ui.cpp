/*
 * Builds a badge from layered pictures, then fills in its preview and check mark from an item type
 * and a stored flag. Create assembles the hierarchy, attaches the component last and hands it the
 * type. Awake obtains the configuration, and Start uses it to resolve the picture and reads the
 * collected flag from the player preferences. Later changes go through the setters, which alter
 * the component and its pictures but write nothing to the preferences.
 */
#include "game/menus/blueprint_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprites.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/menu_art.h"
#include "game/player/protected_player_prefs.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

constexpr Color kPaper = Color::FromHex(0x3D7FD6);

}  // namespace

Blueprint_UI* Blueprint_UI::Create(ui::RectTransform& parent, UnlockableItems type) {
  ui::RectTransform* root = ui::RectTransform::Create("Blueprint_UI", &parent);
  root->SetSizeDelta(Vec2(78));
  root->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 8));
  auto rounded = engine::Sprites::Get("shapes/rounded");
  MenuArt::Picture(*root, "Shadow", MenuPictograms::SoftShadow(), Vec2(84, 26), Color(0.1f, 0.1f, 0.2f, 0.3f), Vec2(0, -40));
  MenuArt::Picture(*root, "Edge", rounded, Vec2(78), Color::FromHex(0x2A5FA8))->type = ui::Image::Type::Sliced;
  MenuArt::Picture(*root, "Paper", rounded, Vec2(70), kPaper, Vec2(0, 1))->type = ui::Image::Type::Sliced;
  // The grid of a drawing sheet.
  for (int i = -1; i <= 1; ++i) {
    // The paper is centred at y 1, so the horizontal lines fall at -17, 1 and 19 while the
    // vertical ones stand at -18, 0 and 18.
    MenuArt::Picture(*root, "Line", engine::Sprites::Get("ui/white"), Vec2(2, 62), Color(1, 1, 1, 0.25f), Vec2(i * 18.0f, 1));
    MenuArt::Picture(*root, "Line", engine::Sprites::Get("ui/white"), Vec2(62, 2), Color(1, 1, 1, 0.25f), Vec2(0, 1 + i * 18.0f));
  }
  ui::Image* preview = MenuArt::Icon(*root, MenuIcon::Make, Vec2(48), Color(1, 1, 1, 0.95f), Vec2(0, 1));
  preview->gameObject().SetName("Preview");
  ui::RectTransform* check = ui::RectTransform::Create("Collected", root);
  MenuArt::Place(*check, Vec2(1, 0), Vec2(14, -14), Vec2(42));
  MenuArt::Picture(*check, "Disc", engine::Sprites::Get("shapes/circle"), Vec2(42), Color::FromHex(0x3E8E3A));
  MenuArt::Picture(*check, "Check", ui::DefaultControls::CheckSprite(), Vec2(30), Color(1, 1, 1));
  check->gameObject().SetActive(false);
  auto* badge = root->gameObject().AddComponent<Blueprint_UI>();
  badge->previewImage = preview;
  badge->collectedObject = &check->gameObject();
  // The type must be in place before Start runs, since Start looks up both the picture and the
  // stored flag by it.
  badge->type_ = type;
  return badge;
}

// The enum's number is part of the saved key: value 3 gives "Blueprint_3", so renumbering the
// items would detach existing saves from them.
std::string Blueprint_UI::CollectedKey(UnlockableItems type) {
  return "Blueprint_" + std::to_string(static_cast<int>(type));
}

void Blueprint_UI::Awake() { config = ConfigDatabase::Instance(); }

void Blueprint_UI::Start() {
  SetPreviewImage();
  SetCollected(ProtectedPlayerPrefs::GetInt(CollectedKey(type_), 0) > 0);
}

void Blueprint_UI::SetCollected(bool value) {
  _collected = value;
  SetCollectedImage(value);
}

void Blueprint_UI::SetType(UnlockableItems value) {
  type_ = value;
  SetPreviewImage();
}

void Blueprint_UI::SetCollectedImage(bool enable) {
  if (collectedObject) collectedObject->SetActive(enable);
}

void Blueprint_UI::SetPreviewImage() {
  if (!config || !previewImage) return;
  int world = -1;
  const int index = config->GetBlueprintByType(type_, world);
  if (index < 0) return;
  const auto& lists = config->Blueprints();
  // World counts from 1 and index from 0, so world 2 with index 0 reads lists[1].blueprints[0];
  // the check keeps both within the configured lists.
  if (world < 1 || world > static_cast<int>(lists.size()) ||
      index >= static_cast<int>(lists[static_cast<std::size_t>(world - 1)].blueprints.size())) {
    engine::Log::Warning("nincs ilyen blueprint");
    return;
  }
  const std::string& path = lists[static_cast<std::size_t>(world - 1)].blueprints[static_cast<std::size_t>(index)].itemSprite;
  // Items without a picture of their own keep the sheet's pictogram.
  if (auto sprite = engine::Sprites::Find(path)) previewImage->SetSprite(sprite);
}

}  // namespace game
