/*
 * Builds one tile of the cross-promotion list in code and fills it from a list entry. `Build`
 * creates the objects and stores them in the tile's handles; `Initialize` must follow to write the
 * texts and connect the buttons. A press goes through `OpenLink`, which opens only what
 * `OpenableLink` accepts. The picture object is created here, but its image is not set by
 * `Initialize`.
 */
#include "game/services/game_box.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/services/more_games_data_downloader.h"
#include "game/services/service_screens.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using engine::Color;
using engine::Vec2;

constexpr Vec2 kTile(1500, 300);
// Ends in "?" because `OpenableLink` appends only what follows the "?" of a store link.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?";

}  // namespace

GameBox* GameBox::Build(ui::RectTransform& parent) {
  ui::RectTransform* root = ui::RectTransform::Create("Sample Game Box", &parent);
  root->SetSizeDelta(kTile);
  // The layout places the root; the entrance effect moves the body inside it.
  ui::RectTransform* tile = ui::RectTransform::Create("Body", root);
  tile->StretchToParent();
  ui::Image* face = DC::CreatePanel(*tile, kTile, Color::FromHex(0xFFFDF4));
  face->rectTransform().StretchToParent();
  auto* box = root->gameObject().AddComponent<GameBox>();
  // The whole tile is the go button.
  auto* go = face->gameObject().AddComponent<ui::Button>();
  go->targetGraphic = face;
  box->goButton = go;

  ui::Image* frame = DC::CreatePanel(*tile, Vec2(436, 252), Palette::track);
  frame->rectTransform().SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  // 218 is half the frame's width of 436, so with a centred pivot the frame's left edge stands 24
  // units inside the tile.
  frame->rectTransform().SetAnchoredPosition(Vec2(24 + 218, 0));
  // Neither the frame nor the picture takes pointer hits, so a press on them reaches the face
  // behind, which carries the go button.
  frame->raycastTarget = false;
  ui::RawImage* picture = DC::CreateRawImage(frame->rectTransform(), Vec2(420, 236));
  picture->gameObject().SetName("GameImage");
  picture->raycastTarget = false;
  auto* fitter = picture->gameObject().AddComponent<ui::AspectRatioFitter>();
  fitter->aspectMode = ui::AspectRatioFitter::AspectMode::FitInParent;
  fitter->aspectRatio = 16.0f / 9.0f;
  box->gameImage = picture;

  ui::Text* name = DC::CreateText(*tile, "", 54, Palette::text);
  name->gameObject().SetName("GameName");
  name->bold = true;
  name->alignment = ui::TextAnchor::MiddleLeft;
  name->wrap = false;
  // With wrapping off, a long name shrinks from 54 down to 30 instead of breaking into a second
  // line.
  name->resizeTextForBestFit = true;
  name->resizeTextMinSize = 30;
  name->resizeTextMaxSize = 54;
  name->rectTransform().StretchToParent(490, 180, 380, 28);
  box->gameName = name;
  ui::Text* description = DC::CreateText(*tile, "", 36, Palette::text.WithAlpha(0.8f));
  description->gameObject().SetName("GameDescription");
  description->alignment = ui::TextAnchor::UpperLeft;
  description->wrap = true;
  description->resizeTextForBestFit = true;
  description->resizeTextMinSize = 22;
  description->resizeTextMaxSize = 36;
  description->rectTransform().StretchToParent(490, 28, 380, 130);
  box->gameDescription = description;

  auto button = [&](const char* objectName, const char* key, Color color, float y) {
    ui::Button* b = ServiceScreens::WideButton(*tile, objectName, key, color, Vec2(320, 104));
    auto* rt = ui::RectTransform::Of(b->gameObject());
    rt->SetAnchors(Vec2(1, 0.5f), Vec2(1, 0.5f));
    // With a centred pivot, a 320-wide button spans 30 to 350 units from the right edge.
    rt->SetAnchoredPosition(Vec2(-190, y));
    return b;
  };
  // At 62 and -62 with a height of 104, the two buttons leave a gap of 20 units between them, from
  // 10 down to -10.
  box->installButton = button("InstallButton", "ID_MOREGAMES_INSTALL", Palette::positive, 62);
  box->trailerButton = button("TrailerButton", "ID_MOREGAMES_TRAILER", Palette::primary, -62);
  return box;
}

void GameBox::Initialize(const GameBoxData& entry) {
  ID = entry.ID;
  if (gameName) gameName->SetText(entry.name);
  if (gameDescription) gameDescription->SetText(entry.description);
  if (gameName) engine::Log::Debug("More Games LOG: TEXT:", entry.name, "\nfontSizeUsedForBestFit:", gameName->fontSize);
  // Releasing the held connections first keeps a second call from leaving the previous entry's
  // links on the buttons.
  go_ = {};
  install_ = {};
  trailer_ = {};
  if (entry.downloadLink) {
    // The handlers capture their own copy of the link, so the entry need not outlive this call.
    const std::string link = *entry.downloadLink;
    if (installButton) install_ = installButton->onClick().Add([link] { OpenLink(link); });
    if (goButton) go_ = goButton->onClick().Add([link] { OpenLink(link); });
  } else if (installButton) {
    installButton->gameObject().SetActive(false);
  }
  if (entry.trailerLink) {
    const std::string link = *entry.trailerLink;
    if (trailerButton) trailer_ = trailerButton->onClick().Add([link] { OpenLink(link); });
    // The tile itself prefers the download link and falls back to the trailer; with neither link,
    // pressing it does nothing.
    if (!entry.downloadLink && goButton) go_ = goButton->onClick().Add([link] { OpenLink(link); });
  } else if (trailerButton) {
    trailerButton->gameObject().SetActive(false);
  }
}

std::optional<std::string> GameBox::OpenableLink(const std::string& link) {
  if (link.starts_with("https://")) return link;
  constexpr std::string_view kMarket = "market://details?";
  if (link.starts_with(kMarket)) return kStorePage + link.substr(kMarket.size());
  return std::nullopt;
}

// False means either a refused link, which is logged here, or a failure reported by the platform's
// opener.
bool GameBox::OpenLink(const std::string& link) {
  const std::optional<std::string> url = OpenableLink(link);
  if (!url) {
    engine::Log::Warning("More Games LOG: refused to open ", link);
    return false;
  }
  return engine::UrlOpener::OpenURL(*url);
}

}  // namespace game
