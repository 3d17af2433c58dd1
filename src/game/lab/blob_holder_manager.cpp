/*
 * Fills a horizontal carousel with glasses made from the player's stored records, keeps them laid
 * out, and brings the one nearest the centre to rest there. Rebuild makes holders through
 * AddHolder, which starts each on a record of its own; Rebuild then points the filled places at
 * the player's records by index. A drag ends in SnapToNearest either from OnEndDrag, when released
 * slowly, or from ValueChange, once a faster glide has slowed down. The order of blobHolders_
 * decides position, price and saved glass number, so entries are appended at the end and the list
 * is cleared before it is built again.
 */
#include "game/lab/blob_holder_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/messenger.h"
#include "game/foundation/scroll_to_center.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/lab/blob_holder.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_support.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

namespace {

// How fast a flick may still glide before the carousel snaps, canvas units per second.
constexpr float kSnapSpeed = 50;

}  // namespace

BlobHolderManager* BlobHolderManager::Build(RectTransform& parent, bool onlyFilledGlasses) {
  RectTransform* view = RectTransform::Create("BlobHolders", &parent);
  view->StretchToParent();
  view->gameObject().AddComponent<engine::ui::RectMask2D>();
  // The view takes drags on the space between glasses too.
  auto* catcher = view->gameObject().AddComponent<engine::ui::Image>();
  catcher->SetColor(engine::Color(1, 1, 1, 0));
  RectTransform* content = RectTransform::Create("Content", view);
  // Anchor and pivot sit on the left edge, so LayOut can measure widths and glass positions from
  // the content's left end.
  content->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  content->SetPivot(Vec2(0, 0.5f));
  auto* scroll = view->gameObject().AddComponent<engine::ui::ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  scroll->movementType = engine::ui::ScrollRect::MovementType::Elastic;
  auto* centre = view->gameObject().AddComponent<ScrollToCenter>();
  centre->viewPortTrarsform = view;
  centre->lerpTime = 0.18f;
  // The component can be enabled before the fields below are set. OnEnable skips its rebuild while
  // container is null, and the first one happens at the end of this method.
  auto* carousel = view->gameObject().AddComponent<BlobHolderManager>();
  carousel->onlyFilledGlasses = onlyFilledGlasses;
  carousel->container = content;
  carousel->scroll = scroll;
  carousel->scroller = centre;
  if (onlyFilledGlasses) {
    carousel->headertext = LabArt::Label(*view, "Header", "", 44, LabArt::kInk, Vec2(0, 0), Vec2(700, 70));
    carousel->headertext->rectTransform().SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    carousel->headertext->rectTransform().SetAnchoredPosition(Vec2(0, -40));
    LabArt::Bold(carousel->headertext.Get());
  }
  // The callback holds a handle, not a bare pointer, and tests it, so a scroll event that arrives
  // after the carousel is destroyed does nothing.
  carousel->valueChanged_ = scroll->onValueChanged().Add([handle = engine::Handle<BlobHolderManager>(carousel)](Vec2) {
    if (handle) handle->ValueChange();
  });
  // Shown already (built at run time rather than by a template): build now.
  if (carousel->isActiveAndEnabled()) carousel->Rebuild();
  return carousel;
}

void BlobHolderManager::OnAwake() {}

void BlobHolderManager::OnEnable() {
  // The carousel shown last is the one the machines act on.
  engine::SingletonSlot(typeid(BlobHolderManager)) = this;
  if (container) Rebuild();
}

void BlobHolderManager::GotoCreationMenu() {
  if (Messenger* messenger = Messenger::Instance()) {
    messenger->SendDefaultMessage(LabSupport::kGuiMessage,
                                  ValueTable{{LabSupport::kOpenPanel, std::string(ScreenIds::kLaborPanel)}});
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->DestroyLoop(SoundManager::BG_MUSIC);
  TransitionEffectHandler::LoadSceneWithTransition("mainMenu");
}

// Records the choice without moving the carousel.
void BlobHolderManager::SetSelectedGlass(BlobHolder* holder) { selectedGlass = holder; }

void BlobHolderManager::Rebuild() {
  for (auto& holder : blobHolders_) {
    if (!holder) continue;
    // Gone at once for every search below, freed at the end of the frame.
    holder->gameObject().SetActive(false);
    holder->transform().SetParent(nullptr, false);
    engine::Destroy(&holder->gameObject());
  }
  // Must be empty before glasses are added, because AddHolder takes the new glass's index and
  // price from the list's size.
  blobHolders_.clear();
  selectedGlass.Reset();
  if (headertext) headertext->SetText("");
  PlayerData* data = LabSupport::playerData();
  // The smaller of the two counts keeps every index below within OwnBlobs, even when the stored
  // number of glasses is larger than the list.
  const int glasses = data ? std::min<int>(data->numberOfBlobHolders, static_cast<int>(data->OwnBlobs.size())) : 0;
  for (int i = 0; i < glasses; ++i) {
    BlobStruct& record = data->OwnBlobs[static_cast<std::size_t>(i)];
    const bool hasBlob = record.recipeId >= 0;
    if (hasBlob) {
      // The state is derived again from recipe and energy on each rebuild: a recipe with energy
      // gives Used, a recipe at zero energy Sleep, no recipe Empty.
      record.state = record.energy != 0 ? HolderState::Used : HolderState::Sleep;
    } else {
      record.state = HolderState::Empty;
    }
    // Skipped records leave no gap on the carousel, so a glass's place can differ from its record
    // index: if record 0 sleeps, record 1 is shown first.
    if (onlyFilledGlasses && (!hasBlob || record.state == HolderState::Sleep)) continue;
    // Passing false for save keeps OwnBlobs from growing, so the reference to the record stays
    // valid for the rest of the pass.
    BlobHolder* holder = AddHolder(HolderState::Empty, false);
    holder->UsePlayerRecord(i);
    // The record already has this state, so just the displayed one is brought in line.
    holder->state = record.state;
    if (!onlyFilledGlasses && hasBlob && record.trialBlob && record.energy == 0) {
      // A spent trial frees its glass, recipe and all, so its recipe can be
      // tried again.
      record.recipeId = -1;
      record.blobRecipe = Recipe{};
      record.trialBlob = false;
      record.needFeed = false;
      record.nextFeedResources = -1;
      // Sets the record's state as well, so it has to come before the record is saved.
      holder->SetState(HolderState::Empty);
      record.Save();
    }
    holder->Initialize();
    holder->UpdateState(false);
  }
  if (!onlyFilledGlasses) {
    // The buy slot goes last, so its price counts all glasses before it: one glass gives 200, four
    // give 400, eight are capped at 600.
    AddHolder(HolderState::None, false);
  } else if (blobHolders_.empty()) {
    // With no blob to show, a single empty glass on its own record stands in, and the header asks
    // for a blob to be created.
    AddHolder(HolderState::Empty, false);
    if (headertext) headertext->SetText(LabSupport::Localized("ID_CREATE_BLOB"));
  }
  if (!selectedGlass && !blobHolders_.empty()) blobHolders_.front()->Select();
  if (background) background->SetActive(false);
  // Sideways dragging stays locked until the tutorial is over.
  if (scroll) scroll->horizontal = LabSupport::TutorialOver();
  LayOut();
}

BlobHolder* BlobHolderManager::AddHolder(HolderState state, bool save) {
  if (!container) return nullptr;
  engine::GameObject* made = engine::Resources::Instantiate(glassTemplate, &container->transform());
  BlobHolder* holder = made ? made->GetComponent<BlobHolder>() : nullptr;
  if (!holder) return nullptr;
  // Read before the holder joins the list, so the size equals the new glass's index.
  BlobStruct fresh(static_cast<int>(blobHolders_.size()));
  fresh.recipeId = -1;
  // Comes before SetState, which also writes to the record in use; the player's records are
  // untouched at this point.
  holder->UseOwnRecord(fresh);
  holder->priceCount = std::clamp(static_cast<int>(blobHolders_.size()) * 100, 200, 600);
  holder->SetState(state);
  holder->UpdateState(false);
  blobHolders_.push_back(holder);
  if (save) {
    if (PlayerData* data = LabSupport::playerData()) {
      data->OwnBlobs.push_back(holder->Blob());
      // The list now holds a copy of the record, so the holder is switched to that copy at the
      // last index. This has to precede the save, which passes over holders without a player
      // record.
      holder->UsePlayerRecord(static_cast<int>(data->OwnBlobs.size()) - 1);
      SaveBlobHoders();
    }
  }
  LayOut();
  return holder;
}

void BlobHolderManager::SaveBlobHoders() {
  PlayerData* data = LabSupport::playerData();
  if (!data) return;
  // One entry is the buy slot that Rebuild appends when all glasses are shown: four entries are
  // stored as three glasses. The lower bound keeps an empty list at 0.
  data->numberOfBlobHolders = std::max(static_cast<int>(blobHolders_.size()) - 1, 0);
  for (std::size_t i = 0; i < blobHolders_.size(); ++i) {
    BlobHolder* holder = blobHolders_[i].Get();
    // The buy slot's record stands for no glass yet and is not stored.
    if (!holder || !holder->HasPlayerRecord()) continue;
    holder->Blob().glassIndex = static_cast<int>(i);
    holder->Blob().Save();
  }
  if (Profile* profile = LabSupport::profile()) profile->Save(false);
}

void BlobHolderManager::UpdateAllBlobHolderState() {
  for (auto& holder : blobHolders_) {
    if (holder) holder->UpdateState(false);
  }
}

void BlobHolderManager::LayOut() {
  RectTransform* view = RectTransform::Of(gameObject());
  if (!container || !view) return;
  const float width = view->rect().width;
  laidOutWidth_ = width;
  // Padding lets the first and last glass reach the centre. In a view 1080 wide it is 540 - 165 =
  // 375, so the first glass stands at 375 + 165 = 540, the middle. Three glasses make the content
  // 1740 wide; scrolled fully by 660, the last one at 1200 also lands on 540. A view narrower than
  // one glass's room gets no padding.
  const float pad = std::max(width / 2 - kGlassSpacing / 2, 0.0f);
  const float n = static_cast<float>(blobHolders_.size());
  container->SetSizeDelta(Vec2(pad * 2 + n * kGlassSpacing, view->rect().height));
  for (std::size_t i = 0; i < blobHolders_.size(); ++i) {
    if (!blobHolders_[i]) continue;
    RectTransform* rect = RectTransform::Of(blobHolders_[i]->gameObject());
    rect->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
    rect->SetAnchoredPosition(Vec2(pad + kGlassSpacing * (static_cast<float>(i) + 0.5f), 0));
  }
}

float BlobHolderManager::OffCentre(const BlobHolder& holder) const {
  const RectTransform* view = RectTransform::Of(gameObject());
  // Going through world space takes scrolling and canvas scale into account. The result is in the
  // view's own units, negative left of the centre and positive right of it.
  const Vec3 local = view->transform().InverseTransformPoint(holder.transform().position());
  return local.x - view->rect().center().x;
}

BlobHolder* BlobHolderManager::FindNearest() {
  BlobHolder* nearest = nullptr;
  float best = 0;
  for (auto& holder : blobHolders_) {
    if (!holder) continue;
    // Strictly nearer, beyond the rounding of positions on a scaled canvas.
    const float off = std::abs(OffCentre(*holder));
    // With glasses at -165 and 165 the first keeps its place; a second at 164.995 would not
    // displace it either, being nearer by less than 0.01.
    if (!nearest || off < best - 0.01f) {
      nearest = holder.Get();
      best = off;
    }
  }
  // When no glass is left, the previous selection stays as it was.
  if (nearest) selectedGlass = nearest;
  return nearest;
}

void BlobHolderManager::SnapToNearest() {
  BlobHolder* nearest = FindNearest();
  if (!nearest || !scroller) return;
  // Remaining glide speed is dropped first, or it would keep moving the content while the scroller
  // pulls it to the glass.
  if (scroll) scroll->StopMovement();
  scroller->SnapTo(RectTransform::Of(nearest->gameObject()));
}

void BlobHolderManager::OnBeginDrag(engine::ui::PointerEventData&) { drag = true; }

void BlobHolderManager::OnEndDrag(engine::ui::PointerEventData&) {
  drag = false;
  // A release at 30 units per second snaps at once; one at 400 glides on, and ValueChange snaps it
  // when the speed has fallen to 50.
  if (scroll && std::abs(scroll->velocity().x) <= kSnapSpeed) SnapToNearest();
}

void BlobHolderManager::ValueChange() {
  if (!scroll || drag) return;
  const float speed = std::abs(scroll->velocity().x);
  // Zero speed is left out so that content moved without a glide, as after StopMovement, does not
  // start another snap.
  if (speed <= kSnapSpeed && speed != 0) SnapToNearest();
}

void BlobHolderManager::LateUpdate() {
  RectTransform* view = RectTransform::Of(gameObject());
  // The first layout may have run with another view width, and the padding depends on it, so a
  // change of more than half a unit lays the row out again.
  if (container && view && std::abs(view->rect().width - laidOutWidth_) > 0.5f) LayOut();
  // Glasses grow toward the centre; the one there glows.
  for (auto& holder : blobHolders_) {
    if (!holder) continue;
    // 0 at the centre, 1 from one glass spacing outward. At 66 units it is 0.2, giving a scale of
    // 0.964 and a halo alpha of 0.51; at 165 units the scale is 0.91 and the halo is gone.
    const float away = std::min(std::abs(OffCentre(*holder)) / kGlassSpacing, 1.0f);
    const float scale = 1 - 0.18f * away;
    holder->transform().SetLocalScale(Vec3(scale, scale, 1));
    if (engine::Transform* halo = holder->transform().Find("Halo")) {
      auto* image = halo->gameObject().GetComponent<engine::ui::Image>();
      // The buy slot has state None and grows like the others but stays without a glow.
      const bool glows = holder->State() != HolderState::None;
      image->SetColor(image->color().WithAlpha(glows ? 0.85f * std::max(0.0f, 1 - away * 2) : 0));
    }
  }
}

}  // namespace game
