/*
 * Builds one row of a level list and answers its tap. Build lays out the widgets and leaves their
 * handles in the item, the caller then fills in `level`, and Start writes the texts from it, so
 * the level has to be set before Start runs. A tap goes to LoadLevel, which opens the description
 * panel for a level on the device and otherwise starts a download whose result comes back as a
 * change of icons. IsOnDevice makes that choice anew on each tap and also picks the first icon.
 */
#include "game/online/level_editor_item.h"

#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/screen_calls.h"
#include "game/lab/lab_art.h"
#include "game/foundation/screen_ids.h"
#include "game/lab/lab_support.h"
#include "game/online/level_description_panel_controller.h"
#include "game/online/level_lists.h"
#include "game/online/online_competition_panel_controller.h"
#include "game/online/online_level_manager.h"
#include "game/player/protected_player_prefs.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;

namespace {

constexpr Color kShade = Color(0.231f, 0.208f, 0.314f, 0.55f);

// The three state icons at `at`: play, downloading and downloaded.
void BuildIcons(RectTransform& row, LevelEditorItem& item, Vec2 at, float size) {
  // The face is smaller than the rim and shifted by 2, so the darker rim stays visible as an
  // uneven edge: at size 84 the face is 73.92 wide, which leaves 5.04 at the sides but 7.04 and
  // 3.04 along the shifted axis.
  RectTransform* play = LabArt::Node(row, "PlayIcon", at, Vec2(size));
  LabArt::Layer(*play, "Rim", "shapes/circle", Vec2(0), Vec2(size), LabArt::Darker(OnlineScreenParts::kGreen, 0.7f));
  LabArt::Layer(*play, "Face", "shapes/circle", Vec2(0, 2), Vec2(size * 0.88f), OnlineScreenParts::kGreen);
  LabArt::Layer(*play, "Arrow", "shapes/triangle", Vec2(size * 0.05f, 2), Vec2(size * 0.42f), LabArt::kCream)
      ->transform()
      .SetLocalEulerAngles(engine::Vec3(0, 0, -90));
  item.playIcon = &play->gameObject();

  // Shares its place with the play icon, so the two must not be active together; the calls of
  // ShowIcons here keep to that.
  RectTransform* loading = LabArt::Node(row, "DownloadingIcon", at, Vec2(size));
  LabArt::Layer(*loading, "Ring", "shapes/ring", Vec2(0), Vec2(size), OnlineScreenParts::kBlue);
  LabArt::Layer(*loading, "Arrow", "shapes/triangle", Vec2(0, -size * 0.08f), Vec2(size * 0.4f), OnlineScreenParts::kBlue)
      ->transform()
      .SetLocalEulerAngles(engine::Vec3(0, 0, 180));
  LabArt::Layer(*loading, "Stem", "shapes/rounded", Vec2(0, size * 0.16f), Vec2(size * 0.14f, size * 0.3f),
                OnlineScreenParts::kBlue);
  item.downloadingIcon = &loading->gameObject();

  // Set off to the side because a finished download shows this mark and the play icon together. In
  // a wide row (size 84 at x 460) its centre is at 384.4 and its edge at 413.8, just short of the
  // play circle, which begins at 418.
  RectTransform* done = LabArt::Node(row, "DownloadedIcon", at + Vec2(-size * 0.9f, 0), Vec2(size * 0.7f));
  LabArt::Layer(*done, "Face", "shapes/circle", Vec2(0), Vec2(size * 0.7f), LabArt::kGold);
  auto* check = LabArt::Layer(*done, "Check", nullptr, Vec2(0), Vec2(size * 0.46f), LabArt::kCream);
  check->SetSprite(engine::ui::DefaultControls::CheckSprite());
  item.downloadedIcon = &done->gameObject();
}

}  // namespace

LevelEditorItem* LevelEditorItem::Build(RectTransform& parent, Look look) {
  const bool wide = look == Look::Wide;
  const Vec2 size = wide ? Vec2(1060, 128) : Vec2(330, 250);
  engine::ui::Button* button = LabArt::Button(parent, "Row", OnlineScreenParts::kCard, Vec2(0), size);
  // The row states its size a second time as a preferred size, for a parent that arranges its
  // children by their layout elements.
  auto* layout = button->gameObject().AddComponent<engine::ui::LayoutElement>();
  layout->preferredWidth = size.x;
  layout->preferredHeight = size.y;
  RectTransform& row = *RectTransform::Of(button->gameObject());
  auto* item = button->gameObject().AddComponent<LevelEditorItem>();
  // The click listener keeps a handle instead of the raw pointer, so a click that arrives after
  // the item is gone does nothing.
  engine::Handle<LevelEditorItem> self(item);
  engine::Forever(button->onClick().Add([self] {
    if (self) self->LoadLevel();
  }));

  // Only the wide look has a place number. The daily look leaves `number` and `numberText` empty,
  // which is why Start and BuildOwn test them before use.
  if (wide) {
    RectTransform* badge = LabArt::Node(row, "Number", Vec2(-460, 0), Vec2(88));
    item->rankImage = LabArt::Layer(*badge, "Badge", "shapes/circle", Vec2(0), Vec2(88), OnlineScreenParts::kPurple);
    item->numberText = LabArt::Bold(LabArt::Label(*badge, "Text", "", 42, LabArt::kCream, Vec2(0, 2), Vec2(80, 60)));
    item->number = &badge->gameObject();
    item->levelNameText = LabArt::Bold(
        LabArt::Label(row, "Name", "", 46, LabArt::kInk, Vec2(-130, 20), Vec2(560, 60), TextAnchor::MiddleLeft));
    item->by = LabArt::Label(row, "By", "", 30, kShade, Vec2(-130, -30), Vec2(560, 40), TextAnchor::MiddleLeft);
    item->stars = OnlineScreenParts::Stars(row, Vec2(260, 0), 58);
    BuildIcons(row, *item, Vec2(460, 0), 84);
  } else {
    RectTransform* badge = LabArt::Node(row, "Rank", Vec2(0, 78), Vec2(84));
    LabArt::Layer(*badge, "Ribbon", "shapes/triangle", Vec2(0, -44), Vec2(60, 46), OnlineScreenParts::kPurple)
        ->transform()
        .SetLocalEulerAngles(engine::Vec3(0, 0, 180));
    item->rankImage = LabArt::Layer(*badge, "Medal", "shapes/circle", Vec2(0), Vec2(84), LabArt::kGold);
    LabArt::Layer(*badge, "Star", "shapes/star", Vec2(0), Vec2(44), LabArt::kCream.WithAlpha(0.85f));
    item->levelNameText =
        LabArt::Bold(LabArt::Label(row, "Name", "", 38, LabArt::kInk, Vec2(0, 4), Vec2(300, 50)));
    item->by = LabArt::Label(row, "By", "", 26, kShade, Vec2(0, -36), Vec2(300, 36));
    item->stars = OnlineScreenParts::Stars(row, Vec2(-40, -88), 46);
    BuildIcons(row, *item, Vec2(118, -86), 56);
  }
  return item;
}

// No _id is set, so LevelLists::FileName gives the bare name, and localLevel makes IsOnDevice true
// without a look at the stored keys.
LevelEditorItem* LevelEditorItem::BuildOwn(RectTransform& parent, const std::string& name, const std::string& by) {
  LevelEditorItem* row = Build(parent, Look::Wide);
  row->level.name = name;
  row->level.by = by;
  row->localLevel = true;
  row->gameObject().SetName(name);
  if (row->number) row->number->SetActive(false);
  return row;
}

// An empty name or author leaves the label as it was built. The number is written even when
// BuildOwn has hidden its badge.
void LevelEditorItem::Start() {
  if (levelNameText && !level.name.empty()) levelNameText->SetText(level.name);
  if (by && !level.by.empty()) by->SetText(level.by);
  if (number && numberText) numberText->SetText(std::to_string(levelNumber));
  // The downloaded mark stays off here even for a level that is on the device; it appears only
  // when a download ends while the row exists.
  ShowIcons(false, false, IsOnDevice());
}

// The test for an empty _id keeps levels without one from all sharing a single key made of the
// suffix alone.
bool LevelEditorItem::IsOnDevice() const {
  return localLevel ||
         (!level._id.empty() && ProtectedPlayerPrefs::GetBool(level._id + OnlineLevelManager::kDownloadedSuffix, false));
}

void LevelEditorItem::ShowIcons(bool downloading, bool downloaded, bool play) {
  if (downloadingIcon) downloadingIcon->SetActive(downloading);
  if (downloadedIcon) downloadedIcon->SetActive(downloaded);
  if (playIcon) playIcon->SetActive(play);
}

void LevelEditorItem::SetStars(int activatedStars) { OnlineScreenParts::SetStars(stars, activatedStars); }

// `results` may be empty, as LoadLevel passes it in one case, so it is tested before the direct
// call. Without a manager the caller hears false at once, before Download returns.
void LevelEditorItem::Download(std::function<void(bool)> results) {
  if (OnlineLevelManager* client = OnlineLevelManager::Instance()) {
    client->DownloadOnlineLevel(level, std::move(results));
  } else if (results) {
    results(false);
  }
}

std::string LevelEditorItem::GetFileName() const {
  return levelID.empty() ? level.name : level.name + ";" + levelID;
}

void LevelEditorItem::LoadLevel() {
  fileName = LevelLists::FileName(level);
  // Stored before any of the branches below, so the place is kept whether the tap opens the panel,
  // shows a message or downloads.
  if (auto* rect = engine::ui::RectTransform::Of(gameObject())) {
    engine::PlayerPrefs::SetFloat(kContainerPositionKey, rect->anchoredPosition().y);
  }
  // Comes before the network test, so a level on the device opens offline too. The panel gets the
  // name in the form "Maze;ab12" for a downloaded level and "Maze" for an own one.
  if (IsOnDevice()) {
    ScreenCalls::OpenPanel(ScreenIds::kLevelDescriptionPanel,
                          ValueTable{{LevelDescriptionPanelController::kLevelNameEntry, fileName},
                                     {LevelDescriptionPanelController::kAuthorEntry, level.by}});
    return;
  }
  if (!OnlineScreenParts::Online()) return OnlineScreenParts::ShowMessage("ID_NO_NETWORK");
  OnlineCompetitionPanelController* screen = OnlineCompetitionPanelController::Instance();
  // Without the competition screen, or while its reward is open, the level is still downloaded,
  // but with no callback, so the icons do not change.
  if (!screen || screen->rewardOpened()) return Download({});
  ShowIcons(true, false, false);
  // The answer may come after the list has dropped this row, so the callback checks the handle
  // before it touches the icons.
  engine::Handle<LevelEditorItem> self(this);
  Download([self](bool stored) {
    if (!self) return;
    // A stored level does not open by itself: the row shows its mark and the play icon and waits
    // for the next tap. A failed download ends with no icon, the same state Start gives a level
    // that is not on the device.
    if (stored)
      self->ShowIcons(false, true, true);
    else
      self->ShowIcons(false, false, false);
  });
}

void LevelEditorItem::UploadLevel() {
  // The code is taken over the very file that goes up.
  if (OnlineLevelManager* client = OnlineLevelManager::Instance()) client->UploadLevelDataByNames(level.name, levelID);
}

}  // namespace game
