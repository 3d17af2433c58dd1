/*
 * Turns liquids into blobs, either from a poured mix or as a trial paid for with a video.
 * OneTapCreateBlob spends stock and sends units flying, PourThenCreate waits for them to land,
 * BlobGeneration locks the machine, and Creation settles the outcome and then animates it. These
 * steps share the landed counts, the units in flight, the sum of both, the generating flag and the
 * glass chosen for the blob. Disabling the machine runs Clear, which hands back units not yet
 * brewed. The book's open page drives the buttons, so they are set again after a flip.
 */
#include "game/lab/creator_machine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_events.h"
#include "game/lab/lab_support.h"
#include "game/lab/recipes.h"
#include "game/lab/sparkles.h"
#include "game/lab/star_camera.h"
#include "game/lab/ui_character_controller.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/services/analytics_manager.h"
#include "game/services/trelm_util.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

// Creation starts the loop under this key, and OnDisable stops it by the same key in case the
// routine is cut off before its own stop.
constexpr const char* kLaserLoop = "LaserSound";
// The shortest time in seconds between pouring and comparing; PourThenCreate waits longer when
// drops are late.
constexpr float kPourDelay = 1;
// Units of one liquid leave their tap one after another, so they pour as a
// stream; the last still lands before the mix is compared.
constexpr float kStreamSeconds = 0.3f;

// Returns null while there is no configuration, which the callers treat as having no recipes.
std::vector<Recipe>* ConfiguredRecipes() {
  ConfigDatabase* config = ConfigDatabase::Instance();
  return config ? &config->mRepices : nullptr;
}

// The counts of a composition, in mixer order (the part after the last comma
// is empty and not read).
std::vector<int> Counts(const std::string& composition) {
  // A number is stored when its comma is reached: "2,0,1,0,0," gives 2, 0, 1, 0, 0. An empty part
  // counts as 0, and so does a part with anything but digits in it, even a space.
  std::vector<int> counts;
  std::string part;
  for (char c : composition) {
    if (c != ',') {
      part += c;
      continue;
    }
    int value = 0;
    for (char d : part) {
      if (d < '0' || d > '9') {
        value = 0;
        break;
      }
      value = value * 10 + (d - '0');
    }
    counts.push_back(value);
    part.clear();
  }
  return counts;
}

Vec3 Scale3(float k) { return Vec3(k, k, k); }

// Moves the pivot and the position together, so the picture stays in place.
// The colour of a mix: its liquids blended by their units and darkened
// toward the black liquid, as a brew does; the black liquid alone when empty.
engine::Color MixColour(const std::array<int, 5>& units) {
  // Each unit weighs the same: {2, 0, 0, 1, 0} gives (2 * liquid 0 + liquid 3) / 3 per channel,
  // which then moves 45 percent of the way to liquid 2. The early return for an empty mix also
  // keeps the division away from zero.
  float total = 0;
  engine::Color sum(0, 0, 0, 1);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const engine::Color c = LabArt::Liquid(static_cast<int>(i));
    const float n = static_cast<float>(units[i]);
    sum = engine::Color(sum.r + c.r * n, sum.g + c.g * n, sum.b + c.b * n, 1);
    total += n;
  }
  if (total <= 0) return LabArt::Liquid(2);
  const engine::Color blend(sum.r / total, sum.g / total, sum.b / total, 1);
  return engine::Color::Lerp(blend, LabArt::Liquid(2), 0.45f).WithAlpha(1);
}

// The anchored position is where the pivot sits, so it must shift by the pivot's change times the
// scaled size. A picture 100 high at scale 1.5 whose pivot goes from y 1 to y 0 has its position
// lowered by 150. Rotation is not taken into account.
void SetPivot(RectTransform& rect, Vec2 pivot) {
  const Vec2 size = rect.size() * Vec2(rect.transform().localScale());
  const Vec2 old = rect.pivot();
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(rect.anchoredPosition() + size * (pivot - old));
}

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

VrelPanelManagerBase* Screens() { return VrelPanelManagerBase::Instance(); }

}  // namespace

void CreatorMachine::OnAwake() { UpdateResources(); }

void CreatorMachine::Start() {
  if (recipeBook) {
    recipeBook->InitBook();
    engine::Handle<CreatorMachine> self = this;
    // HideSlideTutorial must stay last here. It may put the tutorial's callback into the page's
    // pageUnlocked, which TryButtonSetter fills with the ordinary one and would overwrite.
    flipped_ = recipeBook->onFlip().Add([self] {
      if (!self) return;
      self->TryButtonSetter();
      self->UpdateMachine();
      self->HideSlideTutorial();
    });
  }
  UpdateMachine();
  // UpdateMachine may just have shown this button, so hiding it has to come after that call.
  Show(tryButton ? &tryButton->gameObject() : nullptr, false);
  Profile* profile = LabSupport::profile();
  if (profile && profile->tutorialState == TutorailStates::laborCreator && Screens() && Book) {
    engine::Handle<engine::GameObject> hand = tutorialHand;
    Screens()->OpenTutorialPopup(0.3f, TutorialStruct(Book.Get(), 1, false), [hand] {
      if (hand) hand->SetActive(true);
    });
  }
}

// Forgetting the stored glass makes Select fall back on the carousel's selection until a blob is
// stored on this visit. Stock, names and the trial button are read again, as they can change while
// the machine is disabled.
void CreatorMachine::OnEnable() {
  if (PlayerData* data = LabSupport::playerData()) {
    liquidChange_ = data->LiquidChange().Add(this, &CreatorMachine::UpdateResources);
  }
  ShowPlayButton(false);
  storedGlass_ = -1;
  UpdateResources();
  if (recipeBook) recipeBook->RenameBlobs();
  SetTryClickable();
}

// Units not yet brewed go back to stock through Clear before the stock signal is dropped.
void CreatorMachine::OnDisable() {
  Clear();
  generating = false;
  liquidChange_ = {};
  if (SoundManager* sound = SoundManager::Instance()) sound->StopLoopedSound(kLaserLoop);
}

// The connection can come or go while the game is in the background, so it is checked again on
// return.
void CreatorMachine::OnApplicationPause(bool paused) {
  if (!paused) SetTryClickable();
}

void CreatorMachine::LateUpdate() {
  // The shop sells a recipe while the lab stays open behind it: the page and
  // its buttons follow as soon as the open recipe is owned.
  const std::vector<Recipe>* recipes = ConfiguredRecipes();
  const int open = OpenRecipe();
  const bool owned = open >= 0 && recipes && (*recipes)[static_cast<std::size_t>(open)].Owned();
  // True just once, when the page stays the same and its recipe turns from not owned to owned.
  // Turning to a page that is already owned changes `open` too, and is left to the flip handler.
  if (open == watchedRecipe_ && owned && !watchedOwned_ && !generating) {
    if (PageRight* page = recipeBook ? recipeBook->RightPageOfPaper(recipeBook->currentPaper()) : nullptr) page->InitPage();
    TryButtonSetter();
  }
  watchedRecipe_ = open;
  watchedOwned_ = owned;
  // The ghost marks an empty pad: no brew running, no created blob, and the dead blob either
  // missing or shrunk to 0, which is how Clear hides it.
  if (padGhost) {
    padGhost->SetActive(!generating && !blobController && (!Blob || Blob->transform().localScale().x == 0));
  }
  // A stream from each tap down to its column's surface while units fall.
  for (std::size_t i = 0; i < 5; ++i) {
    Image* stream = pourStreams[i].Get();
    if (!stream) continue;
    // A missing tap or column counts as not pouring, so the lines below can use both without
    // testing them.
    const bool pouring = inFlight_[i] > 0 && vialButtons[i] && vialLevels[i];
    stream->gameObject().SetActive(pouring);
    if (!pouring) continue;
    engine::Transform* space = stream->transform().parent();
    // Both ends are taken into the stream's parent space, and the stream hangs at the column's x.
    // With the top at 300 and the bottom at 100 it is centred at 200 and 200 long. A surface above
    // the tap gives length 0 instead of a negative size.
    const engine::Rect column = vialLevels[i]->rectTransform().worldRect();
    const float share = std::min(static_cast<float>(colorCounters[i]) / maxNumberOfColors, 1.0f);
    const Vec2 top(space->InverseTransformPoint(vialButtons[i]->transform().position()));
    const Vec2 bottom(space->InverseTransformPoint(Vec3(column.center().x, column.y + column.height * share, 0)));
    RectTransform& rect = stream->rectTransform();
    rect.SetAnchoredPosition(Vec2(bottom.x, (top.y + bottom.y) / 2));
    rect.SetSizeDelta(Vec2(12, std::max(top.y - bottom.y, 0.0f)));
  }
}

void CreatorMachine::SetTryClickable() {
  if (tryButton) LabSupport::SetClickable(tryButton.Get(), LabSupport::Online());
}

// Paper 1 shows recipe 0, so with 10 recipes papers 1 to 10 give 0 to 9. Other papers, a missing
// book or a missing configuration give -1. A result of 0 or more thus also means that the recipe
// list exists, and callers index it on that ground.
int CreatorMachine::OpenRecipe() const {
  const std::vector<Recipe>* recipes = ConfiguredRecipes();
  if (!recipeBook || !recipes) return -1;
  const int k = recipeBook->currentPaper();
  return k >= 1 && k <= static_cast<int>(recipes->size()) ? k - 1 : -1;
}

// Creation compares this text with a recipe's resourcesCount as a whole string, so the format must
// agree to the closing comma. Two units of the first liquid and one of the third read
// "2,0,1,0,0,".
std::string CreatorMachine::MixText() const {
  std::string mix;
  for (int count : colorCounters) mix += std::to_string(count) + ",";
  return mix;
}

// An index has to lie below both the number of holders and the number of stored records. Anything
// else, -1 included, is not free, and SaveVial relies on that when no glass was chosen.
bool CreatorMachine::IsFreeGlass(int glassIndex) {
  PlayerData* data = LabSupport::playerData();
  if (!data || glassIndex < 0 || glassIndex >= std::min<int>(data->numberOfBlobHolders, static_cast<int>(data->OwnBlobs.size()))) {
    return false;
  }
  const BlobStruct& blob = data->OwnBlobs[static_cast<std::size_t>(glassIndex)];
  // A trial that has spent its point frees its glass.
  return blob.recipeId < 0 || (blob.trialBlob && blob.energy <= 0);
}

// Returns an index into OwnBlobs, or -1 when no glass is free.
int CreatorMachine::TargetGlass() {
  PlayerData* data = LabSupport::playerData();
  if (!data) return -1;
  // The glass the player chose, when it is a real, empty one.
  if (BlobHolderManager* carousel = BlobHolderManager::Current()) {
    BlobHolder* chosen = carousel->SelectedGlass();
    if (chosen && chosen->HasPlayerRecord() && IsFreeGlass(chosen->RecordIndex())) return chosen->RecordIndex();
  }
  // No carousel (back from a level), a stand-in glass, or a glass that holds
  // a blob: the first empty glass.
  for (int i = 0; i < data->numberOfBlobHolders; ++i) {
    if (IsFreeGlass(i)) return i;
  }
  return -1;
}

// True tells the caller to stop; the player has been given the message by then.
bool CreatorMachine::RefuseWithoutGlass() {
  if (TargetGlass() >= 0) return false;
  LabSupport::OpenMessage("ID_NO_EMPTY_GLASS", true);
  return true;
}

void CreatorMachine::ShowPlayButton(bool shown) {
  Show(playButton ? &playButton->gameObject() : nullptr, shown);
}

// Sets the trial and create buttons for the open page. The play button outranks both: while it
// shows, they stay hidden.
void CreatorMachine::TryButtonSetter() {
  const std::vector<Recipe>* recipes = ConfiguredRecipes();
  PlayerData* data = LabSupport::playerData();
  const int recipe = OpenRecipe();
  const bool valid = recipe >= 0;
  const bool playShown = playButton && playButton->gameObject().activeSelf();
  // A spent trial does not count as owning a blob of its recipe.
  const BlobStruct* owned = data && valid ? data->GetBlobByRecipeId(recipe) : nullptr;
  const bool hasBlob = owned && !(owned->trialBlob && owned->energy <= 0);
  Show(tryButton ? &tryButton->gameObject() : nullptr, !hasBlob && valid && !playShown && LabSupport::TutorialOver());
  const bool ownedRecipe = valid && (*recipes)[static_cast<std::size_t>(recipe)].Owned();
  Show(createButton ? &createButton->gameObject() : nullptr, valid && !playShown && ownedRecipe);
  SetTryClickable();
  ArrangeButtons();
  if (recipeBook) {
    if (PageRight* page = recipeBook->RightPageOfPaper(recipeBook->currentPaper())) {
      engine::Handle<CreatorMachine> self = this;
      // The callback belongs to the page, so it is set again whenever another page may be open.
      // Unlocking the recipe then brings the buttons up to date.
      page->pageUnlocked = [self] {
        if (self) self->TryButtonSetter();
      };
    }
  }
}

// Reads activeSelf, so it must run after the buttons have been shown or hidden. The play button's
// place is the middle: if that is x 0, a pair stands at -215 and 215 and a single button at 0.
void CreatorMachine::ArrangeButtons() {
  if (!createButton || !tryButton || !playButton) return;
  // Side by side under the book, or one in the middle.
  RectTransform* create = RectTransform::Of(createButton->gameObject());
  RectTransform* trial = RectTransform::Of(tryButton->gameObject());
  const Vec2 middle = RectTransform::Of(playButton->gameObject())->anchoredPosition();
  const bool both = createButton->gameObject().activeSelf() && tryButton->gameObject().activeSelf();
  create->SetAnchoredPosition(both ? middle - Vec2(215, 0) : middle);
  trial->SetAnchoredPosition(both ? middle + Vec2(215, 0) : middle);
}

// All refusals come before any spending: stock is touched only after each needed liquid has proved
// sufficient and a free glass has been found.
void CreatorMachine::OneTapCreateBlob() {
  if (generating) return;
  LabSupport::ReportTutorialStep(28, "28_点击填充按钮");
  const std::vector<Recipe>* recipes = ConfiguredRecipes();
  Profile* profile = LabSupport::profile();
  const int recipe = OpenRecipe();
  if (recipe < 0 || !profile) return;
  std::vector<std::pair<int, int>> stocked;  // liquid id, units
  std::vector<int> shortIds;
  const std::vector<int> counts = Counts((*recipes)[static_cast<std::size_t>(recipe)].resourcesCount);
  for (std::size_t i = 0; i < counts.size() && i < 5; ++i) {
    if (counts[i] <= 0) continue;
    // Liquid ids count from 1, while the mixer's columns count from 0.
    const int id = static_cast<int>(i) + 1;
    if (profile->CheckLiquid(id, static_cast<float>(counts[i]))) {
      stocked.emplace_back(id, counts[i]);
    } else {
      shortIds.push_back(id);
    }
  }
  if (!shortIds.empty()) {
    // One short liquid stops the whole pour, and the shop is given the full list of short ids.
    ScreenCalls::OpenPopup(ScreenIds::kShopPopup, ValueTable{{"type", 11}, {"info", shortIds}});
    return;
  }
  if (RefuseWithoutGlass()) return;
  // Fixed at the press, so a change of selection during the pour does not redirect the blob.
  targetGlass_ = TargetGlass();
  generating = true;
  Show(createButton ? &createButton->gameObject() : nullptr, false);
  Show(tryButton ? &tryButton->gameObject() : nullptr, false);
  // Only what fits in the mixer is poured, and only what is poured is spent.
  int room = static_cast<int>(maxNumberOfColors) - actualSumColorNum;
  bool overflow = false;
  for (auto [id, units] : stocked) {
    // With room for 3 and 5 units wanted, 3 are poured, 2 stay in stock, and the failure sound
    // plays after the loop. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow.
    const int poured = std::clamp(units, 0, std::max(room, 0));
    overflow = overflow || poured < units;
    if (poured == 0 || !profile->UseLiquid(id, static_cast<float>(poured))) continue;
    for (int j = 0; j < poured; ++j) {
      // The delays spread evenly over the stream: 4 units leave at 0, 0.1, 0.2 and 0.3 seconds. A
      // single unit leaves at once, which also avoids dividing by zero.
      AddColor(id - 1, poured > 1 ? kStreamSeconds * static_cast<float>(j) / static_cast<float>(poured - 1) : 0);
    }
    room -= poured;
  }
  if (overflow) LabSupport::Play(&AudioConfigDatabase::failedResultsPanelSound);
  onTrialBlob = false;
  StartRoutine(PourThenCreate());
}

engine::Routine CreatorMachine::PourThenCreate() {
  co_await engine::Seconds{kPourDelay};
  // The mix is compared once every poured unit is in it: at a low frame rate
  // the last drops can still be on their way when the second is up. Drops
  // whose flight was stopped never arrive; then nothing flies any more.
  co_await engine::Until{[this] {
    const StarCamera* stars = StarCamera::Instance();
    return std::all_of(inFlight_.begin(), inFlight_.end(), [](int units) { return units == 0; }) || !stars ||
           stars->numberOfStarsCurrentlyShooting() == 0;
  }};
  BlobGeneration(-1);
}

// Counts the unit in the sum and in flight straight away, but in colorCounters only once it lands.
// The limit thus covers units still on their way. Taking the unit from stock is the caller's part.
// Returns false when the mixer is full.
bool CreatorMachine::AddColor(int mixerIndex, float delay) {
  if (static_cast<float>(actualSumColorNum) >= maxNumberOfColors) {
    LabSupport::Play(&AudioConfigDatabase::failedResultsPanelSound);
    return false;
  }
  // One splash of sound per stream, not one per drop.
  if (delay == 0) LabSupport::Play(&AudioConfigDatabase::CCPanelSwapSound);
  ++actualSumColorNum;
  ++inFlight_[static_cast<std::size_t>(mixerIndex)];
  StarCamera* stars = StarCamera::Instance();
  const auto i = static_cast<std::size_t>(mixerIndex);
  // With nothing to fly from or to, the unit lands on the spot, so the counts come out the same
  // without the effect.
  if (!stars || !vialButtons[i] || !vialLevels[i]) {
    Land(mixerIndex);
    return true;
  }
  // Onto the liquid's surface in its mixer vial, as high as it will be.
  const engine::Rect column = vialLevels[i]->rectTransform().worldRect();
  // inFlight_ already includes this unit, so the drop aims at the level reached once it and those
  // ahead of it are in. The lower limit of 0.08 keeps the aim off the column's very bottom.
  const float share = std::min(static_cast<float>(colorCounters[i] + inFlight_[i]) / maxNumberOfColors, 1.0f);
  const Vec3 to(column.center().x, column.y + column.height * std::max(share, 0.08f), 0);
  engine::Handle<CreatorMachine> self = this;
  // Clear raises pourSerial_, so a drop from before it no longer lands. Its unit is back in stock
  // by then and would otherwise count twice.
  const int serial = pourSerial_;
  stars->ShootStar(vialButtons[i]->transform().position(), to, static_cast<fColors>(mixerIndex),
                   [self, mixerIndex, serial] {
                     if (self && self->pourSerial_ == serial) self->Land(mixerIndex);
                   },
                   delay);
  return true;
}

// Moves one unit from in flight to landed. The sum stays as it is, because AddColor has already
// counted the unit.
void CreatorMachine::Land(int mixerIndex) {
  const auto i = static_cast<std::size_t>(mixerIndex);
  inFlight_[i] = std::max(inFlight_[i] - 1, 0);
  ++colorCounters[i];
  UpdateMachine();
  UpdateResources();
}

void CreatorMachine::RemoveColor(int mixerIndex) {
  LabSupport::Play(&AudioConfigDatabase::CCPanelSwapSound);
  if (mixerIndex < 0 || mixerIndex > 4) return;
  if (!(actualSumColorNum > 0 && static_cast<float>(actualSumColorNum) <= maxNumberOfColors)) return;
  Show(createButton ? &createButton->gameObject() : nullptr, false);
  const auto i = static_cast<std::size_t>(mixerIndex);
  Profile* profile = LabSupport::profile();
  // The stock takes the unit back first. If that is refused, the mix keeps it, so no unit vanishes
  // between the two.
  if (colorCounters[i] <= 0 || !profile || !profile->AddLiquid(mixerIndex + 1, 1)) return;
  --actualSumColorNum;
  --colorCounters[i];
  UpdateMachine();
  StarCamera* stars = StarCamera::Instance();
  if (!stars || !vialLevels[i] || !vialButtons[i]) {
    UpdateResources();
    return;
  }
  const engine::Rect column = vialLevels[i]->rectTransform().worldRect();
  engine::Handle<CreatorMachine> self = this;
  // This flight is only for show: the counts have changed already, and its arrival just redraws
  // them.
  stars->ShootStar(Vec3(column.center().x, column.y + column.height * 0.1f, 0), vialButtons[i]->transform().position(),
                   static_cast<fColors>(mixerIndex), [self] {
                     if (!self) return;
                     self->UpdateMachine();
                     self->UpdateResources();
                   });
}

// Empties the machine and returns its units: 3 landed and 2 in flight give back 5. The counts must
// be read before they are zeroed. Creation empties them when it starts, so liquid already brewed
// is not returned.
void CreatorMachine::Clear() {
  ++pourSerial_;
  Profile* profile = LabSupport::profile();
  for (std::size_t i = 0; i < 5; ++i) {
    // Landed units, and units poured but still on their way.
    const int units = colorCounters[i] + inFlight_[i];
    if (units > 0 && profile) profile->AddLiquid(static_cast<int>(i) + 1, static_cast<float>(units));
  }
  actualSumColorNum = 0;
  // Clear also runs from OnDisable, when the object may already be inactive, hence the check
  // before playing.
  if (animator && gameObject().activeInHierarchy()) animator->Play("creator_idle");
  colorCounters = {};
  inFlight_ = {};
  if (Blob) Blob->transform().SetLocalScale(Vec3(0));
  if (blobController) engine::Destroy(&blobController->gameObject());
  blobController.Reset();
  generating = false;
  recipeID = -1;
  if (Drop) Drop->gameObject().SetActive(false);
  Show(blackImage ? &blackImage->gameObject() : nullptr, false);
  for (auto* sparkles : {greenCreatorParticle.Get(), blueCreatorParticle.Get(), redCreatorParticle.Get(),
                         pinkCreatorParticle.Get()}) {
    if (sparkles) sparkles->gameObject().SetActive(false);
  }
  UpdateResources();
  UpdateMachine();
}

void CreatorMachine::TryBlob() {
  if (!LabSupport::Online()) {
    LabSupport::OpenMessage("ID_NO_NETWORK", true);
    return;
  }
  if (generating || RefuseWithoutGlass()) return;
  engine::Handle<CreatorMachine> self = this;
  LabEvents::ShowVideo(TrelmAdPlacementType::TryBlob, [self](bool rewarded) {
    LabEvents::ViewAds(TrelmAdPlacementType::TryBlob, rewarded, "Blob");
    if (!rewarded || !self) return;
    // The page may have turned or a brew may have begun during the video, so both are read again.
    // The trial goes to the recipe that is open now.
    const int recipe = self->OpenRecipe();
    if (recipe < 0 || self->generating) return;
    // Must come before BlobGeneration, since it resets generating and recipeID. It also puts units
    // lying in the mixer back in stock, as a trial uses none.
    self->Clear();
    self->onTrialBlob = true;
    self->BlobGeneration(recipe);
    LabEvents::TrialBlobAttribution();
  });
}

// An index of 0 or more is a trial of that recipe, while -1 brews the landed mix. Only the sum is
// reset here; the landed counts are left for Creation to read.
void CreatorMachine::BlobGeneration(int recipeIndex) {
  if (Profile* profile = LabSupport::profile()) profile->Save(false);
  Show(createButton ? &createButton->gameObject() : nullptr, false);
  Show(tryButton ? &tryButton->gameObject() : nullptr, false);
  actualSumColorNum = 0;
  generating = true;
  // A trial chooses its glass now, while a mix keeps the one chosen at the press.
  if (recipeIndex >= 0 || targetGlass_ < 0) targetGlass_ = TargetGlass();
  if (gameObject().activeInHierarchy()) StartRoutine(Creation(recipeIndex));
}

// recipeID carries the answer back to Creation: it falls to -1 when no glass is free, and Creation
// then takes the brew as failed.
void CreatorMachine::SaveVial(bool trial) {
  PlayerData* data = LabSupport::playerData();
  Profile* profile = LabSupport::profile();
  if (recipeID == -1 || !data || !profile) return;
  // The glass chosen when the pour began, if it is still empty; else any
  // empty one; else none, and the player is told.
  int glass = IsFreeGlass(targetGlass_) ? targetGlass_ : TargetGlass();
  if (glass < 0) {
    LabSupport::OpenMessage("ID_NO_EMPTY_GLASS", true);
    recipeID = -1;
    return;
  }
  BlobStruct& blob = data->OwnBlobs[static_cast<std::size_t>(glass)];
  blob.blobRecipe = createdRecipe;
  blob.recipeId = recipeID;
  blob.trialBlob = trial;
  blob.SetToMaxEnergy();
  // The glass may have held a spent trial, so its feeding state is reset along with the recipe.
  blob.needFeed = false;
  blob.nextFeedResources = -1;
  blob.state = HolderState::Used;
  blob.Save();
  profile->PopulateOwnedBlobsList();
  if (BlobHolderManager* carousel = BlobHolderManager::Current()) {
    // The carousel's holders keep a state of their own, so the matching one is told as well.
    // Without a carousel the record alone changes.
    for (const auto& holder : carousel->BlobHolders()) {
      if (holder && holder->RecordIndex() == glass) holder->SetState(HolderState::Used);
    }
  }
  // Select plays this glass next. The target is given up so that a later brew chooses afresh.
  storedGlass_ = glass;
  targetGlass_ = -1;
  profile->Save(false);
}

// The blob is stored before the first wait, so leaving during the animation costs the show but not
// the blob. The later steps must not be needed for saving it.
engine::Routine CreatorMachine::Creation(int recipeIndex) {
  // 1. The decision, with the mix as it stands.
  SoundManager* sound = SoundManager::Instance();
  AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (sound && audio) sound->LoopUntilStopped(audio->laserLoopSound, kLaserLoop);
  // Both copies are taken before the counts are emptied below: the text is matched with the
  // recipes, and the array colours the pool.
  const std::string mix = MixText();
  const std::array<int, 5> landed = colorCounters;
  // Each effect is paired with its liquid's index. Liquid 2 has no entry.
  const std::pair<Sparkles*, int> colours[] = {{greenCreatorParticle.Get(), 0}, {blueCreatorParticle.Get(), 1},
                                               {redCreatorParticle.Get(), 3}, {pinkCreatorParticle.Get(), 4}};
  for (auto [sparkles, liquid] : colours) {
    if (!sparkles) continue;
    sparkles->gameObject().SetActive(landed[static_cast<std::size_t>(liquid)] > 0);
    sparkles->Rise();
  }
  int units = 0;
  for (int count : landed) units += count;
  colorCounters = {};
  // The columns pour together into one dark pool, tinted by what was in them.
  const engine::Color mixed = MixColour(landed);
  UpdateMachine();
  if (blackImage) {
    // A trial has poured nothing, so the pool stays hidden and the drop takes the plain colour of
    // liquid 2.
    blackImage->gameObject().SetActive(units > 0);
    blackImage->fillAmount = std::min(static_cast<float>(units) / maxNumberOfColors, 1.0f);
    blackImage->SetColor(mixed.WithAlpha(0.92f));
  }
  if (Drop) {
    // With the pivot at its top, the drop hangs from the nozzle and grows downwards.
    Drop->SetPivot(Vec2(0.5f, 1));
    Drop->transform().SetLocalScale(Scale3(1.5f));
    if (dropStart) Drop->SetAnchoredPosition(dropStart->anchoredPosition());
    if (auto* image = Drop->gameObject().GetComponent<engine::ui::Image>()) image->SetColor(mixed);
  }
  if (blobController) engine::Destroy(&blobController->gameObject());
  blobController.Reset();
  if (animator && gameObject().activeInHierarchy()) animator->Play("creator_create");

  bool success = false;
  std::vector<Recipe>* recipes = ConfiguredRecipes();
  const bool trial = recipeIndex >= 0;
  if (recipes && !trial) {
    for (std::size_t i = 0; i < recipes->size(); ++i) {
      if ((*recipes)[i].resourcesCount != mix) continue;
      createdRecipe = (*recipes)[i];
      recipeID = static_cast<int>(i);
      SaveVial(false);
      success = recipeID >= 0;
    }
  } else if (recipes && recipeIndex < static_cast<int>(recipes->size())) {
    createdRecipe = (*recipes)[static_cast<std::size_t>(recipeIndex)];
    recipeID = recipeIndex;
    SaveVial(true);
    success = recipeID >= 0;
  }
  Profile* profile = LabSupport::profile();
  // playTutorial outlives the tutorial state: it brings up the hint on the play button at the end
  // and the final report in Select.
  if (profile && profile->tutorialState == TutorailStates::laborCreator) {
    profile->tutorialState = TutorailStates::end;
    LabEvents::TutorialMilestone();
    AnalyticsManager::LogEvent("tutorial_create_succes");
    playTutorial = true;
    profile->Save(false);
  }
  if (trial) AnalyticsManager::LogEvent("video-ad-watched", ValueTable{{"for try ", createdRecipe.Name}});
  if (success) {
    LabEvents::UnlockCharacter(createdRecipe.Name, trial);
  } else {
    // A failed mix unlocks nothing: it is reported as what it is.
    AnalyticsManager::LogEvent("createDeadBlob", ValueTable{{"mix", mix}});
  }
  // The scale that Create gave the blob is remembered before it is shrunk to 0, so that step 7 can
  // grow back to it.
  Vec3 grown(1);
  if (success && blobPositionHolder) {
    blobController = UICharacterController::Create(createdRecipe, recipeID, *blobPositionHolder, 180);
    grown = blobController->transform().localScale();
    blobController->transform().SetLocalScale(Vec3(0));
  }
  engine::Handle<UICharacterController> created = blobController;
  // A frame passes so that the animator can enter creator_create before its state's length is
  // read.
  co_await engine::NextFrame{};

  // 2. The machine winds up.
  if (animator) co_await engine::Seconds{animator->GetCurrentAnimatorStateInfo(0).length};

  // 3. A drop grows under the nozzle while the mixer drains.
  if (Drop) Drop->gameObject().SetActive(true);
  // Draining starts from the height the pool really has: one filled to 0.5 stands at 0.25 when t
  // is 0.5.
  const float pool = blackImage ? blackImage->fillAmount : 0;
  for (float t = 0; t < 1; t += engine::Time::deltaTime()) {
    if (Drop) {
      Drop->transform().SetLocalScale(Scale3(1.5f * t));
      if (dropStart) Drop->SetAnchoredPosition(dropStart->anchoredPosition());
    }
    if (blackImage) blackImage->fillAmount = pool * (1 - t);
    co_await engine::NextFrame{};
  }

  // 4. It lets go.
  if (Drop) {
    Drop->transform().SetLocalScale(Scale3(1.5f));
    // From here the drop stretches and flattens from its lower edge. SetPivot reckons with the
    // current scale, so the scale is set first, and `released` below must be read after the
    // position has been corrected.
    SetPivot(*Drop, Vec2(0.5f, 0));
  }
  if (blackImage) {
    blackImage->gameObject().SetActive(false);
    blackImage->fillAmount = 1;
  }
  if (sound) sound->StopLoopedSound(kLaserLoop);
  // Only x is taken from the nozzle. The target keeps its own height, so the drop falls straight
  // down.
  if (target && dropStart) target->SetAnchoredPosition(Vec2(dropStart->anchoredPosition().x, target->anchoredPosition().y));
  const Vec2 released = Drop ? Drop->anchoredPosition() : Vec2(0);
  const Vec2 landing = target ? target->anchoredPosition() : released;

  // 5. The fall: a stretch on the way down, a splat at the end.
  for (float t = 0; t < 1;) {
    // The fall takes about half a second. The drop is fully stretched at t 0.5 and down at t 0.8.
    // Then it flattens: at t 0.9 it is halfway, at scale (2, 1.25, 1.5).
    t = std::min(t + 2 * engine::Time::deltaTime(), 1.0f);
    if (Drop) {
      if (t <= 0.8f) {
        Drop->transform().SetLocalScale(glm::mix(Vec3(1.5f), Vec3(1, 2, 2), std::min(2 * t, 1.0f)));
        Drop->SetAnchoredPosition(glm::mix(released, landing, std::min(1.25f * t, 1.0f)));
      } else {
        Drop->transform().SetLocalScale(glm::mix(Vec3(1, 2, 2), Vec3(3, 0.5f, 1), std::clamp((t - 0.8f) / 0.2f, 0.0f, 1.0f)));
      }
    }
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }

  // 6. Splash, and light.
  LabSupport::Play(&AudioConfigDatabase::characterDeathSplashSound);
  if (blobCreatorParticle) {
    blobCreatorParticle->gameObject().SetActive(true);
    blobCreatorParticle->Burst();
  }

  // 7. The blob (or the dead blob) grows where the drop fell.
  for (float t = 0; t < 1; t += 3 * engine::Time::deltaTime()) {
    // The loop lasts about a third of a second, but growth is complete when t reaches 1/3. The
    // flash peaks at 0.9 near t 0.36 and has faded by about t 0.72.
    const float u = std::min(3 * t, 1.0f);
    if (created) created->transform().SetLocalScale(glm::mix(Vec3(0), grown, u));
    if (!success && Blob) Blob->transform().SetLocalScale(glm::mix(Vec3(0), Vec3(1), u));
    if (Drop) Drop->transform().SetLocalScale(glm::mix(Vec3(3, 0.5f, 1), Vec3(0), u));
    if (flash) flash->SetColor(flash->color().WithAlpha(std::sin(std::min(t * 1.4f, 1.0f) * 3.14159f) * 0.9f));
    co_await engine::NextFrame{};
  }
  // One long frame can end the loop before u reaches 1, so the final sizes and the faded flash are
  // set outright.
  if (created) created->transform().SetLocalScale(grown);
  if (!success && Blob) Blob->transform().SetLocalScale(Vec3(1));
  if (flash) flash->SetColor(flash->color().WithAlpha(0));

  // 8. The end.
  if (created) created->ChangeState(UICharacterController::UICharacterStates::Happy);
  if (Drop) {
    Drop->gameObject().SetActive(false);
    // No correction of the position is needed here, since the drop is hidden and goes back to the
    // nozzle.
    Drop->SetPivot(Vec2(0.5f, 1));
    if (dropStart) Drop->SetAnchoredPosition(dropStart->anchoredPosition());
  }
  if (animator && gameObject().activeInHierarchy()) animator->Play("creator_idle");
  // generating is still true, so this call keeps the trial button hidden. After a failed mix
  // TryButtonSetter shows it again below.
  UpdateMachine();
  if (Profile* p = LabSupport::profile()) p->Save(false);
  Show(screenCover.Get(), false);
  if (success) {
    ShowPlayButton(true);
    if (playTutorial && playButton && Screens()) {
      Screens()->OpenTutorialPopup(0, TutorialStruct(&playButton->gameObject(), 1, true), nullptr);
    }
  }
  generating = false;
  // After a failed mix the page's buttons come back at once.
  if (!success) TryButtonSetter();
}

void CreatorMachine::Select() {
  if (playTutorial) {
    if (TrelmUtil* bridge = TrelmUtil::Instance()) {
      bridge->TEATutorialAction(29, "29_点击开始按钮");
      bridge->SendDataToTrelmBI("login", "finish_all_guide");
    }
    playTutorial = false;
  }
  PlayerData* data = LabSupport::playerData();
  int glass = storedGlass_;
  // When no blob was stored on this visit, the selected glass is played, provided a player record
  // stands behind it.
  if (glass < 0) {
    BlobHolderManager* carousel = BlobHolderManager::Current();
    BlobHolder* selected = carousel ? carousel->SelectedGlass() : nullptr;
    glass = selected && selected->HasPlayerRecord() ? selected->RecordIndex() : -1;
  }
  if (data && glass >= 0 && glass < static_cast<int>(data->OwnBlobs.size())) {
    BlobStruct& blob = data->OwnBlobs[static_cast<std::size_t>(glass)];
    // The selection is kept by the record's glassIndex, not by its position in OwnBlobs.
    data->SetSelectedBlobId(blob.glassIndex);
    data->selectedBlobRecipe = blob.blobRecipe;
    blob.Save();
  }
  LabSupport::PlayWhenSplashExists(&AudioConfigDatabase::generalPopUpSound);
  ScreenCalls::OpenPanel(ScreenIds::kLevelSelectorPanel);
}

void CreatorMachine::UpgradeLiquid() { stock.Upgrade(true); }

void CreatorMachine::UpdateResources() { stock.Show(); }

// The columns show landed units only, capped at a full vial. The trial button goes by the sum,
// which includes units in flight, so it hides as soon as the mixer is spoken for.
void CreatorMachine::UpdateMachine() {
  for (std::size_t i = 0; i < 5; ++i) {
    const bool holds = colorCounters[i] > 0;
    Show(machineVials[i].Get(), holds);
    if (colorTextsOnMachine[i]) colorTextsOnMachine[i]->SetText(std::to_string(colorCounters[i]));
    if (vialLevels[i]) vialLevels[i]->fillAmount = std::min(static_cast<float>(colorCounters[i]) / maxNumberOfColors, 1.0f);
  }
  PlayerData* data = LabSupport::playerData();
  const int recipe = OpenRecipe();
  const BlobStruct* owned = data && recipe >= 0 ? data->GetBlobByRecipeId(recipe) : nullptr;
  const bool hasBlob = owned && !(owned->trialBlob && owned->energy <= 0);
  Show(tryButton ? &tryButton->gameObject() : nullptr,
       !hasBlob && static_cast<float>(actualSumColorNum) < maxNumberOfColors && !generating && recipe >= 0 &&
           LabSupport::TutorialOver() && !(playButton && playButton->gameObject().activeSelf()));
  ArrangeButtons();
}

void CreatorMachine::ReIniteBook() {
  if (recipeBook) recipeBook->ReinitPages();
}

// Refused during a brew and during the tutorial. Clear runs before the change of screen, so the
// units are back in stock when the next one opens.
void CreatorMachine::CloseLabor() {
  if (generating || !LabSupport::TutorialOver()) return;
  Clear();
  VrelPanelManagerBase* screens = Screens();
  if (!screens) return;
  if (!screens->GetPreviousPanelID().empty()) {
    screens->BackToPreviousPanel();
  } else {
    screens->OpenPanel(ScreenIds::kLaborContainer);
  }
}

// Called after each flip, but acts only in the laborCreator state with paper 2 open, which shows
// recipe 1.
void CreatorMachine::HideSlideTutorial() {
  Profile* profile = LabSupport::profile();
  if (!recipeBook || recipeBook->currentPaper() != 2 || !profile ||
      profile->tutorialState != TutorailStates::laborCreator) {
    return;
  }
  // The swipe counts as the press that ends the book's step.
  if (engine::ui::Button* press = Book ? Book->GetComponent<engine::ui::Button>() : nullptr) {
    press->Press();
  } else if (VrelPanelManagerBase* screens = Screens()) {
    screens->CloseTutorialPopup();
  }
  Show(tutorialHand.Get(), false);
  const std::vector<Recipe>* recipes = ConfiguredRecipes();
  // When recipe 1 is owned there is nothing to unlock, so the tutorial goes straight on to
  // creating.
  if (recipes && recipes->size() > 1 && (*recipes)[1].Owned()) {
    FeedStep();
    return;
  }
  PageRight* page = recipeBook->RightPageOfPaper(2);
  if (!page) return;
  if (page->unlockButton && Screens()) {
    Screens()->OpenTutorialPopup(0.5f, TutorialStruct(page->unlockButton.Get(), 1, true), nullptr);
  }
  engine::Handle<CreatorMachine> self = this;
  // Replaces the callback that TryButtonSetter set. FeedStep calls that method itself, so the
  // buttons are still refreshed.
  page->pageUnlocked = [self] {
    if (self) self->FeedStep();
  };
}

// The buttons are set first, so that the create button is in place before the popup points at it.
void CreatorMachine::FeedStep() {
  TryButtonSetter();
  if (!createButton || !Screens()) return;
  Screens()->OpenTutorialPopup(0, TutorialStruct(&createButton->gameObject(), 1, true, {Book, &gameObject()}), nullptr);
}

}  // namespace game
