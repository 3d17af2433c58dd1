/*
 * Builds the cross-promotion panel in code and runs it from opening to closing. Opening either
 * reuses a list read earlier or checks the connection and starts a download, whose outcome returns
 * through the downloader's events: success builds the tiles and plays their entrance, failure
 * shows a line. Tile pictures then arrive one at a time, each result asking for the next. The flag
 * jsonReadSuccess decides whether a list is still needed; activeQuitButton holds back closing
 * until the entrance has ended, the list has failed or there is no connection. Show also changes
 * camera views and the drag threshold, which Hide puts back.
 */
#include "game/services/more_games_panel_controller.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/platform/url_opener.h"
#include "game/foundation/palette.h"
#include "game/services/game_box.h"
#include "game/services/gui_effects.h"
#include "game/services/internet_checker.h"
#include "game/services/loading_circle.h"
#include "game/services/more_games_data_downloader.h"
#include "game/services/service_screens.h"
#include "game/services/service_texts.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using engine::Color;
using engine::Vec2;

constexpr Vec2 kListSize(1600, 760);
// Each side is one 400th of the full view, so on a 1920 x 1080 screen about 5 x 3 pixels remain.
constexpr engine::Rect kShrunkView{0, 0, 0.0025f, 0.0025f};

engine::GameObject* BuildMoreGamesPanel() {
  ui::Canvas* canvas = DC::CreateCanvas(MoreGamesPanelController::kResource, MoreGamesPanelController::kSortingOrder);
  engine::GameObject& object = canvas->gameObject();
  ui::RectTransform& top = canvas->rectTransform();
  // Downloader and checker first: the panel finds them when it wakes.
  auto* downloader = object.AddComponent<MoreGamesDataDownloader>();
  auto* checker = object.AddComponent<InternetChecker>();

  ui::RectTransform* root = ui::RectTransform::Create("Root Panel", &top);
  root->StretchToParent();
  ui::Image* sky = DC::CreatePanel(*root, Vec2(1920, 1080), Color::FromHex(0x7FCBF2));
  sky->rectTransform().StretchToParent();
  sky->type = ui::Image::Type::Simple;
  sky->SetSprite(nullptr);
  // Soft hills at the foot, as the menus have.
  for (const auto& [x, size, color] : {std::tuple{-560.0f, 900.0f, Color::FromHex(0x9ED98A)},
                                       std::tuple{520.0f, 1100.0f, Color::FromHex(0x86CC74)}}) {
    // The circle is squashed to 55% of its width and lowered by 12% of it: the first hill is 900 x
    // 495 and sits 108 units down, so its base lies below the screen's edge.
    ui::Image* hill = DC::CreateImage(*root, Vec2(size, size * 0.55f));
    hill->SetSprite(engine::Sprites::Get("shapes/circle"));
    hill->SetColor(color);
    hill->raycastTarget = false;
    hill->rectTransform().SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
    hill->rectTransform().SetAnchoredPosition(Vec2(x, -size * 0.12f));
  }

  ui::RectTransform* header = ui::RectTransform::Create("Header", root);
  header->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  header->SetPivot(Vec2(0.5f, 1));
  header->SetSizeDelta(Vec2(1000, 170));
  header->SetAnchoredPosition(Vec2(0, -30));
  ui::RawImage* headerImage = DC::CreateRawImage(*header, Vec2(1000, 170));
  headerImage->gameObject().SetName("Header Image");
  headerImage->raycastTarget = false;
  // Keeps a picture of any shape inside the 1000 x 170 header. The object starts hidden;
  // ShowHeaderPicture sets the ratio and switches it on.
  headerImage->gameObject().AddComponent<ui::AspectRatioFitter>()->aspectMode =
      ui::AspectRatioFitter::AspectMode::FitInParent;
  headerImage->gameObject().SetActive(false);
  ui::RectTransform* ribbon = ServiceScreens::Window(*header, Vec2(0, 0), nullptr, Palette::accent);
  ribbon->gameObject().SetActive(false);
  ui::Text* title = DC::CreateText(*header, "", 84, Palette::lightText);
  title->gameObject().SetName("Header Text");
  title->bold = true;
  title->wrap = false;
  title->resizeTextForBestFit = true;
  title->resizeTextMinSize = 40;
  title->resizeTextMaxSize = 84;
  title->rectTransform().StretchToParent();

  ui::ScrollRect* list = DC::CreateScrollView(*root, kListSize);
  list->gameObject().SetName("Game List");
  list->horizontal = false;
  auto* listRect = ui::RectTransform::Of(list->gameObject());
  listRect->SetAnchoredPosition(Vec2(0, -80));
  if (auto* layout = list->content->gameObject().GetComponent<ui::VerticalLayoutGroup>()) {
    layout->spacing = 28;
    layout->padding = {24, 24, 24, 24};
    layout->childAlignment = ui::TextAnchor::UpperCenter;
    // The group only places the tiles; their width and height are left to the tiles themselves.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  }
  // The sample stays hidden, but CreateGameBoxes uses its parent as the place for the real tiles,
  // so it must remain a child of the list's content.
  GameBox* sample = GameBox::Build(*list->content);
  sample->gameObject().SetActive(false);

  LoadingCircle* spinner = LoadingCircle::Build(*root, 200);
  spinner->gameObject().SetName("Loading Animation");
  // The spinner, the message box and the list share the offset of -80, so whichever is active
  // appears in the same place.
  ui::RectTransform::Of(spinner->gameObject())->SetAnchoredPosition(Vec2(0, -80));
  ui::Image* lineBox = DC::CreatePanel(*root, Vec2(1200, 220));
  lineBox->rectTransform().SetAnchoredPosition(Vec2(0, -80));
  lineBox->raycastTarget = false;
  ui::Text* line = DC::CreateText(lineBox->rectTransform(), "", 52, Palette::text);
  line->gameObject().SetName("No Internet Connection");
  line->wrap = true;
  line->resizeTextForBestFit = true;
  line->resizeTextMinSize = 28;
  line->resizeTextMaxSize = 52;
  line->rectTransform().StretchToParent(50, 20, 50, 20);
  // ShowLine switches this box by way of the text's parent, so the text must remain its direct
  // child.
  lineBox->gameObject().SetActive(false);

  auto* panel = object.AddComponent<MoreGamesPanelController>();
  panel->rootPanel = &root->gameObject();
  panel->headerImage = headerImage;
  panel->headerText = title;
  panel->loadingAnimation = &spinner->gameObject();
  panel->noInternetConnection = line;
  panel->scrollRect = list;
  panel->sampleGameBox = sample;
  panel->dataDownloader = downloader;
  panel->internetChecker = checker;
  // The button holds a handle instead of a pointer, so a press after the panel is gone does
  // nothing.
  engine::Handle<MoreGamesPanelController> self = panel;
  ui::Button* close = ServiceScreens::CloseButton(*root, [self] {
    if (self) self->Hide();
  });
  ui::RectTransform::Of(close->gameObject())->SetAnchoredPosition(Vec2(-96, -96));
  // Only the root child is switched off. The controller, downloader and checker sit on the canvas
  // object above it, so hiding the panel does not deactivate them.
  root->gameObject().SetActive(false);
  return &object;
}

}  // namespace

void MoreGamesPanelController::RegisterTemplate() {
  engine::Resources::RegisterTemplate(kResource, BuildMoreGamesPanel);
}

MoreGamesPanelController* MoreGamesPanelController::Instance() {
  return FindInstanceOr([]() -> engine::GameObject* {
    if (!engine::Resources::HasTemplate(kResource)) return nullptr;
    engine::GameObject* made = engine::Resources::Instantiate(kResource);
    if (made) {
      const std::string name = made->name();
      // A name such as "More Games Panel(Clone)" becomes "More Games Panel". Without a bracket,
      // find returns npos and the whole name is kept.
      made->SetName(name.substr(0, name.find('(')));
    }
    return made;
  });
}

void MoreGamesPanelController::OnAwake() {
  if (rootPanel && rootPanel->activeSelf()) rootPanel->SetActive(false);
  settings_ = MoreGamesSettings::Load();
  engine::Handle<MoreGamesPanelController> self = this;
  // The connections are stored in members so that the subscriptions last as long as the panel; a
  // connection dropped here would end its subscription at once.
  if (dataDownloader) {
    listReady_ = dataDownloader->jsonReadSuccess().Add([self] {
      if (self) self->OnListReady();
    });
    listFailed_ = dataDownloader->downloadFailed().Add([self](bool retrying) {
      if (self) self->OnListFailed(retrying);
    });
    tilePicture_ = dataDownloader->gameBoxImageResults().Add(
        [self](const std::shared_ptr<engine::Texture>& texture, int id) {
          if (self) self->ShowTilePicture(texture, id);
        });
  }
}

void MoreGamesPanelController::Start() {
  if (settings_.debugMode) StartRoutine(DebugLoop());
}

void MoreGamesPanelController::Update() {
  // Escape goes through Hide, so it is ignored while closing is locked, just like the close
  // button.
  if (IsShowPanel() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) Hide();
}

bool MoreGamesPanelController::IsShowPanel() const { return rootPanel && rootPanel->activeInHierarchy(); }

void MoreGamesPanelController::Show() {
  if (ui::EventSystem* events = ui::EventSystem::current()) {
    // The threshold belongs to the shared event system, not to this panel, so the old value is
    // kept for Hide to restore.
    oldPixelDragThreshold_ = events->pixelDragThreshold;
    events->pixelDragThreshold = kDragThreshold;
  }
  activeQuitButton = false;
  if (scrollRect) scrollRect->SetNormalizedPosition(Vec2(0, 1));
  // Raised before the root is switched on and the cameras shrink, so a listener called on opening
  // still finds IsShowPanel() false.
  showPanelEvent_.Raise();
  // The game's cameras draw next to nothing behind the panel.
  cameraList_.clear();
  // Cameras that are off are skipped and keep their view. Each old view is stored with its camera,
  // since Hide can restore only what is listed here.
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    if (!camera->isActiveAndEnabled()) continue;
    cameraList_.push_back({camera, camera->rect()});
    camera->SetRect(kShrunkView);
  }
  // Until a list names itself the header says what the panel is; an empty list hides its frame.
  if (!jsonReadSuccess && headerText) headerText->SetText(ServiceTexts::Get("ID_MOREGAMES_TITLE"));
  if (scrollRect) scrollRect->gameObject().SetActive(!gameBoxList.empty());
  if (rootPanel) rootPanel->SetActive(true);
  if (sampleGameBox) sampleGameBox->gameObject().SetActive(false);
  if (jsonReadSuccess) {
    if (loadingAnimation) loadingAnimation->SetActive(false);
    ShowLine(nullptr);
    // The tiles are still missing when the list arrived while the panel was hidden. Running
    // routines are then stopped so that an earlier entrance cannot unlock closing too soon.
    if (!tilesBuilt_) CreateGameBoxes();
    StopAllRoutines();
    StartRoutine(EntranceAnimations(gameBoxList.empty() ? kFirstEntranceDelay : 0));
    return;
  }
  if (!internetChecker) return;
  engine::Handle<MoreGamesPanelController> self = this;
  // The answer may come after the panel is gone, hence the handle. Without a connection closing is
  // unlocked at once; with one it stays locked until the list fails or its entrance ends.
  internetChecker->IsConnected([self](bool connected) {
    if (!self) return;
    if (connected) {
      self->ShowLine(nullptr);
      if (self->loadingAnimation) self->loadingAnimation->SetActive(true);
      self->StartDataDownload();
    } else {
      self->activeQuitButton = true;
      if (self->loadingAnimation) self->loadingAnimation->SetActive(false);
      self->ShowLine("ID_MOREGAMES_NO_INTERNET");
    }
  });
}

void MoreGamesPanelController::Hide() {
  if (!activeQuitButton) return;
  if (ui::EventSystem* events = ui::EventSystem::current()) events->pixelDragThreshold = oldPixelDragThreshold_;
  if (rootPanel) rootPanel->SetActive(false);
  // The root is already inactive here, so listeners find IsShowPanel() false, but the cameras get
  // their full views back only afterwards.
  hidePanelEvent_.Raise();
  for (const CameraConfig& config : cameraList_) {
    // A camera destroyed while the panel was open leaves an empty handle and is passed over.
    if (config.camera) config.camera->SetRect(config.rect);
  }
  cameraList_.clear();
  if (settings_.debugMode) StartRoutine(DebugLoop());
}

void MoreGamesPanelController::OpenUrl(int id) {
  if (id == 1) engine::UrlOpener::OpenURL(kWebSite);
}

void MoreGamesPanelController::StartDataDownload() {
  if (dataDownloader) dataDownloader->DownloadJSONData();
}

// Can also run while the panel is hidden. The header is then filled and the event raised, but
// building the tiles is left to the next Show.
void MoreGamesPanelController::OnListReady() {
  jsonReadSuccess = true;
  MoreGamesDataDownloader& data = *dataDownloader;
  std::shared_ptr<engine::Texture> picture;
  // The embedded picture comes first; the link is used only when there is none or it cannot be
  // decoded. A linked picture arrives on a later frame, and the header text stands in until then.
  if (!data.headerImageData.empty()) picture = MoreGamesDataDownloader::ConvertBase64ToTexture(data.headerImageData);
  if (picture) {
    ShowHeaderPicture(picture);
  } else if (!data.headerImageLink.empty()) {
    engine::Handle<MoreGamesPanelController> self = this;
    data.DownloadImageAsTexture(data.headerImageLink, [self](std::shared_ptr<engine::Texture> texture) {
      if (self) self->ShowHeaderPicture(texture);
    });
  }
  if (headerText && !data.headerText.empty()) headerText->SetText(data.headerText);
  if (loadingAnimation) loadingAnimation->SetActive(false);
  ShowLine(nullptr);
  dataDownloadSuccessEvent_.Raise();
  if (IsShowPanel()) {
    // Read before CreateGameBoxes sets tilesBuilt_. A first build waits 0.65 s before the entrance
    // and 2 s after it starts, so closing unlocks 2.65 s after the list arrives.
    const bool first = !tilesBuilt_;
    if (first) CreateGameBoxes();
    StopAllRoutines();
    StartRoutine(EntranceAnimations(first || gameBoxList.empty() ? kFirstEntranceDelay : 0));
  }
}

void MoreGamesPanelController::OnListFailed(bool retrying) {
  // Once a list has been read, a later failure must not put an error line over its tiles.
  if (jsonReadSuccess || !IsShowPanel()) return;
  // The player may leave at once; a retry that succeeds still fills the list.
  activeQuitButton = true;
  if (loadingAnimation) loadingAnimation->SetActive(retrying);
  ShowLine("ID_MOREGAMES_FAILED");
}

void MoreGamesPanelController::ShowLine(const char* key) {
  if (!noInternetConnection) return;
  engine::GameObject& box = noInternetConnection->gameObject().transform().parent()->gameObject();
  box.SetActive(key != nullptr);
  if (key) {
    noInternetConnection->SetText(ServiceTexts::Get(key));
    noInternetConnection->bold = ServiceTexts::IsChinese();
  }
}

void MoreGamesPanelController::ShowHeaderPicture(const std::shared_ptr<engine::Texture>& texture) {
  // A failed download arrives as null and leaves the text title in place.
  if (!texture || !headerImage) return;
  if (auto* fitter = headerImage->gameObject().GetComponent<ui::AspectRatioFitter>()) {
    // A 600 x 200 picture gives 3.0; raising the height to at least 1 rules out a division by
    // zero.
    fitter->aspectRatio = static_cast<float>(texture->width()) / static_cast<float>(std::max(1, texture->height()));
  }
  headerImage->texture = texture;
  headerImage->gameObject().SetActive(true);
  if (headerText) headerText->gameObject().SetActive(false);
}

void MoreGamesPanelController::ShowTilePicture(const std::shared_ptr<engine::Texture>& texture, int id) {
  if (texture && id >= 0 && id < static_cast<int>(gameBoxList.size())) {
    if (GameBox* box = gameBoxList[static_cast<std::size_t>(id)].Get(); box && box->gameImage) {
      if (auto* fitter = box->gameImage->gameObject().GetComponent<ui::AspectRatioFitter>()) {
        fitter->aspectRatio =
            static_cast<float>(texture->width()) / static_cast<float>(std::max(1, texture->height()));
      }
      box->gameImage->texture = texture;
    }
  }
  // Asked for even when this picture failed, so one bad picture does not end the chain. With 3
  // tiles, results 0, 1 and 2 lead to requests 1, 2 and 3, and the count passed along shows that 3
  // is past the end.
  if (dataDownloader) dataDownloader->DowloadGameBoxTexture(id + 1, static_cast<int>(gameBoxList.size()));
}

void MoreGamesPanelController::CreateGameBoxes() {
  tilesBuilt_ = true;
  gameBoxList.clear();
  if (!sampleGameBox || !dataDownloader) return;
  sampleGameBox->gameObject().SetActive(false);
  auto* parent = ui::RectTransform::Of(sampleGameBox->gameObject().transform().parent()->gameObject());
  const auto& entries = dataDownloader->gameBoxDataList;
  // A tile's index must equal its entry's index, because picture results are matched to tiles by
  // that number; no entry may be skipped.
  for (std::size_t id = 0; id < entries.size(); ++id) {
    // Each tile is built as the template was.
    GameBox* box = GameBox::Build(*parent);
    engine::GameObject& copy = box->gameObject();
    copy.transform().SetLocalScale(engine::Vec3(1));
    box->Initialize(entries[id]);
    copy.SetName("Game Box " + std::to_string(id));
    copy.SetActive(true);
    gameBoxList.emplace_back(box);
  }
  if (scrollRect) scrollRect->gameObject().SetActive(!gameBoxList.empty());
  // The picture chain starts only after the loop, since the count comes from the finished
  // gameBoxList and results are placed by index into it.
  dataDownloader->DowloadGameBoxTexture(0, static_cast<int>(gameBoxList.size()));
}

engine::Routine MoreGamesPanelController::EntranceAnimations(double delay) {
  co_await engine::Seconds{static_cast<float>(delay)};
  const Vec2 screen = rootPanel ? ui::RectTransform::Of(*rootPanel)->size() : Vec2(1920, 1080);
  for (auto& box : gameBoxList) {
    // A tile may have been destroyed during the delay. For the others any old effect is replaced,
    // so every opening gets a new one.
    if (!box) continue;
    if (auto* old = box->gameObject().GetComponent<GuiEffects>()) engine::Destroy(old);
    auto* effect = box->gameObject().AddComponent<GuiEffects>();
    effect->screenSize = screen;
  }
  // If StopAllRoutines ends this routine during a wait, the unlock below is dropped too and falls
  // to the entrance started in its place.
  co_await engine::Seconds{static_cast<float>(kCloseDelay)};
  activeQuitButton = true;
}

engine::Routine MoreGamesPanelController::DebugLoop() {
  // Start and Hide launch this in debug mode, so the panel opens by itself and comes back two
  // seconds after each closing.
  co_await engine::Seconds{2};
  Show();
}

}  // namespace game
