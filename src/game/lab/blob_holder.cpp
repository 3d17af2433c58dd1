/*
 * Builds one glass of the blob carousel and runs it: its look, its blob, its energy display and
 * its taps. BuildGlass creates the parts for every state at once, and UpdateState then switches
 * them on or off. The data lives in a BlobStruct reached through Blob(), either in the player's
 * list or in the glass itself, while `state` is the glass's own copy of the record's state. Update
 * watches the record for hunger and energy changes, and Add handles a tap according to the state.
 * Initialize creates the figure that the later state changes animate.
 */
#include "game/lab/blob_holder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/scroll_to_center.h"
#include "game/foundation/vector_extension.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/image_filler.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_events.h"
#include "game/lab/lab_support.h"
#include "game/lab/ui_character_controller.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::RectTransform;
using States = UICharacterController::UICharacterStates;

namespace {

constexpr float kBlobSize = 172;
constexpr Vec2 kJarAt(0, 40);
constexpr Color kJarRimColor = Color(0.42f, 0.6f, 0.72f);
constexpr Color kTrialGlass = Color(1.0f, 0.86f, 0.52f);
constexpr Color kTrialRim = Color(0.86f, 0.56f, 0.16f);
constexpr Color kLid = Color(0.48f, 0.42f, 0.85f);

// A part of the glass, as large as the glass.
RectTransform* Group(RectTransform& parent, const char* name, Vec2 at = Vec2(0)) {
  // Sharing the glass's size keeps positions in nested groups on the same scale. Callers that need
  // a smaller box set the size afterwards.
  return LabArt::Node(parent, name, at, Vec2(BlobHolderManager::kGlassWidth, 520));
}

// A lid: a rounded cap with a lighter top and a knob.
RectTransform* Lid(RectTransform& parent, const char* name, Vec2 at, float angle) {
  RectTransform* lid = Group(parent, name, at);
  lid->SetSizeDelta(Vec2(200, 60));
  lid->transform().SetLocalEulerAngles(Vec3(0, 0, angle));
  LabArt::Layer(*lid, "Shadow", LabArt::kSoft, Vec2(0, -16), Vec2(200, 22), Color(0.1f, 0.1f, 0.25f, 0.3f));
  LabArt::Layer(*lid, "Knob", "shapes/circle", Vec2(0, 24), Vec2(40, 30), LabArt::Darker(kLid, 0.75f));
  LabArt::Layer(*lid, "KnobTop", "shapes/circle", Vec2(0, 26), Vec2(32, 22), kLid);
  LabArt::Sliced(LabArt::Layer(*lid, "Rim", "shapes/rounded", Vec2(0), Vec2(204, 40), LabArt::Darker(kLid, 0.7f)), 0.8f);
  LabArt::Sliced(LabArt::Layer(*lid, "Cap", "shapes/rounded", Vec2(0, 2), Vec2(196, 32), kLid), 0.8f);
  LabArt::Sliced(LabArt::Layer(*lid, "Shine", "shapes/rounded", Vec2(0, 9), Vec2(176, 10), LabArt::Lighter(kLid, 0.45f)), 2);
  return lid;
}

// The order of creation matters: parts made later lie over earlier ones, which is how the blob
// ends up between the back of the jar and its rim.
engine::GameObject* BuildGlass() {
  RectTransform* root = RectTransform::Create("BlobHolder");
  root->SetSizeDelta(Vec2(BlobHolderManager::kGlassWidth, 520));
  auto* holder = root->gameObject().AddComponent<BlobHolder>();
  // The whole glass takes the tap; its pictures let touches through.
  Image* hit = LabArt::Layer(*root, "Hit", nullptr, Vec2(0, 10), Vec2(280, 480), Color(1, 1, 1, 0));
  hit->raycastTarget = true;
  auto* button = root->gameObject().AddComponent<engine::ui::Button>();
  button->targetGraphic = hit;
  // The listener keeps a handle instead of the raw pointer, so a click after the holder is gone
  // does nothing.
  engine::Handle<BlobHolder> self = holder;
  engine::Forever(button->onClick().Add([self] {
    if (self) self->Add();
  }));

  LabArt::Layer(*root, "Halo", LabArt::kSoft, kJarAt, Vec2(380, 440), Color(1, 0.98f, 0.85f, 0.0f));

  // The glass itself: its back, the jelly and the blob in it, its front.
  RectTransform* glass = Group(*root, "Glass");
  holder->glass = &glass->gameObject();
  LabArt::Layer(*glass, "Shadow", LabArt::kSoft, Vec2(0, -108), Vec2(280, 44), Color(0.1f, 0.12f, 0.3f, 0.35f));
  // Ordinary and trial parts lie on the same spot in two lists; ShowLook shows one list and hides
  // the other. A new part that differs between the looks belongs in both.
  holder->normal.push_back(&LabArt::Layer(*glass, "Back", LabArt::kJar, kJarAt, Vec2(240, 300), LabArt::kGlass.WithAlpha(0.5f))
                                ->gameObject());
  holder->trial.push_back(&LabArt::Layer(*glass, "TrialBack", LabArt::kJar, kJarAt, Vec2(240, 300),
                                         kTrialGlass.WithAlpha(0.55f))
                               ->gameObject());
  // White for now: UpdateState tints it with the colour of the blob's body once the glass is
  // filled.
  Image* jelly = LabArt::Sliced(LabArt::Layer(*glass, "Jelly", "shapes/rounded", Vec2(0, -78), Vec2(204, 60),
                                      Color(1, 1, 1, 0.4f)), 0.5f);
  holder->fillableGlassImage = &jelly->gameObject();
  // The figure is created under this node, so it is covered by the rim and gloss added below.
  RectTransform* blobPosition = RectTransform::Create("BlobPosition", glass);
  blobPosition->SetSizeDelta(Vec2(10));
  blobPosition->SetAnchoredPosition(Vec2(0, -104));
  holder->blobPosition = blobPosition;
  RectTransform* flow = Group(*glass, "FoodFlow");
  // The drops get their real places and colours from Feeding, which spreads them by their index
  // and works with any number of them.
  for (int i = 0; i < 6; ++i) LabArt::Layer(*flow, "Drop", LabArt::kDrop, Vec2(0, 230), Vec2(24, 32), Color());
  flow->gameObject().SetActive(false);
  holder->foodFlowParticle = &flow->gameObject();
  holder->normal.push_back(&LabArt::Layer(*glass, "Rim", LabArt::kJarRim, kJarAt, Vec2(240, 300), kJarRimColor)
                                ->gameObject());
  holder->trial.push_back(&LabArt::Layer(*glass, "TrialRim", LabArt::kJarRim, kJarAt, Vec2(240, 300), kTrialRim)
                               ->gameObject());
  LabArt::Sliced(LabArt::Layer(*glass, "Gloss", "shapes/rounded", Vec2(-86, 46), Vec2(16, 170), Color(1, 1, 1, 0.45f)), 2.5f);
  LabArt::Layer(*glass, "GlossDot", "shapes/circle", Vec2(-86, 152), Vec2(14, 20), Color(1, 1, 1, 0.5f));
  LabArt::Sliced(LabArt::Layer(*glass, "GlossRight", "shapes/rounded", Vec2(92, 10), Vec2(8, 90), Color(1, 1, 1, 0.25f)), 3);

  RectTransform* badge = Group(*glass, "TrialBadge", Vec2(0, 150));
  badge->SetSizeDelta(Vec2(136, 46));
  engine::ui::DefaultControls::CreatePanel(*badge, Vec2(136, 46), Color::FromHex(0xF5A23A))->raycastTarget = false;
  LabArt::Bold(LabArt::Label(*badge, "Text", "ID_TRIAL", 30, LabArt::kCream, Vec2(0, 1), Vec2(120, 40)));
  holder->trialBadge = &badge->gameObject();

  // Two lids for two states: the straight one closes a filled glass, the tilted one stands aside
  // from an empty one.
  holder->active = &Lid(*root, "Lid", Vec2(0, 196), 0)->gameObject();
  holder->emptyCapImage = &Lid(*root, "OpenLid", Vec2(34, 236), 16)->gameObject();

  RectTransform* empty = Group(*root, "Empty");
  holder->empty = &empty->gameObject();
  RectTransform* plus = Group(*empty, "TapToCreate", Vec2(0, 60));
  plus->SetSizeDelta(Vec2(110));
  LabArt::Layer(*plus, "Shadow", LabArt::kSoft, Vec2(0, -50), Vec2(100, 24), Color(0.1f, 0.1f, 0.3f, 0.3f));
  LabArt::Layer(*plus, "Rim", "shapes/circle", Vec2(0), Vec2(104), LabArt::Darker(Color::FromHex(0x6CCB5F), 0.65f));
  LabArt::Layer(*plus, "Face", "shapes/circle", Vec2(0, 2), Vec2(96), Color::FromHex(0x6CCB5F));
  LabArt::Layer(*plus, "Gloss", LabArt::kSoft, Vec2(-16, 26), Vec2(44, 24), Color(1, 1, 1, 0.6f));
  LabArt::Sliced(LabArt::Layer(*plus, "H", "shapes/rounded", Vec2(0, 2), Vec2(52, 16), LabArt::kCream), 1.5f);
  LabArt::Sliced(LabArt::Layer(*plus, "V", "shapes/rounded", Vec2(0, 2), Vec2(16, 52), LabArt::kCream), 1.5f);
  holder->tapToCreateImage = &plus->gameObject();
  engine::ui::Text* tap = LabArt::Label(*empty, "Label", "ID_TAP_TO_CREATE", 34, LabArt::kInk, Vec2(0, -30),
                                        Vec2(200, 90));
  tap->wrap = true;
  LabArt::Bold(tap);

  // Hungry: a bubble with the liquid it wants.
  RectTransform* food = Group(*root, "NeedFood", Vec2(104, 150));
  food->SetSizeDelta(Vec2(132, 100));
  LabArt::Layer(*food, "Tail", "shapes/circle", Vec2(-50, -46), Vec2(22), LabArt::kCream);
  engine::ui::DefaultControls::CreatePanel(*food, Vec2(132, 96))->raycastTarget = false;
  // The five icons share one place. Their index is the liquid's number, which Update compares with
  // nextFeedResources to show just one.
  for (int i = 0; i < 5; ++i) holder->vials[i] = &LabArt::VialIcon(*food, i, Vec2(-28, 0), 70)->gameObject();
  holder->needResources = LabArt::Label(*food, "Missing", "", 38, LabArt::kInk, Vec2(26, -2), Vec2(64, 60));
  LabArt::Bold(holder->needResources.Get());
  holder->needFood = &food->gameObject();

  // Energy: a bar with a bolt, and the time to the next point under it.
  RectTransform* energy = Group(*root, "Energy", Vec2(0, -150));
  energy->SetSizeDelta(Vec2(240, 48));
  LabArt::Sliced(LabArt::Layer(*energy, "Track", "shapes/rounded", Vec2(10, 0), Vec2(216, 44), Color::FromHex(0x4B4467)), 0.7f);
  // Must stay a direct child of the Energy group: UpdateState finds that group as the bar's parent
  // and hides the whole of it.
  auto* bar = RectTransform::Create("Bar", energy);
  bar->SetSizeDelta(Vec2(204, 32));
  bar->SetAnchoredPosition(Vec2(10, 0));
  auto* fill = bar->gameObject().AddComponent<ImageFiller>();
  fill->SetSprite(engine::Sprites::Get("shapes/square"));
  fill->SetColor(Color::FromHex(0x7ED957));
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = Image::kOriginLeft;
  fill->raycastTarget = false;
  holder->energyBar = fill;
  // A bright bead rides the end of the fill.
  fill->bot = LabArt::Node(*energy, "FillStart", Vec2(10 - 102, 0), Vec2(1));
  fill->top = LabArt::Node(*energy, "FillEnd", Vec2(10 + 102, 0), Vec2(1));
  RectTransform* bead = LabArt::Node(*energy, "Bead", Vec2(10, 0), Vec2(30));
  LabArt::Layer(*bead, "Glow", LabArt::kSoft, Vec2(0), Vec2(34), Color::FromHex(0xD8FFB8, 0.8f));
  LabArt::Layer(*bead, "Core", "shapes/circle", Vec2(0), Vec2(10), Color(1, 1, 1, 0.9f));
  fill->ps = bead;
  // Kept off the rounded ends of the track.
  fill->xCurve = engine::AnimationCurve::Linear(0, 6, 1, -6);
  LabArt::Sliced(LabArt::Layer(*energy, "Shine", "shapes/rounded", Vec2(10, 8), Vec2(196, 8), Color(1, 1, 1, 0.35f)), 3);
  LabArt::EnergyIcon(*energy, Vec2(-106, 2), 62);
  holder->energyText = LabArt::Label(*energy, "Value", "", 32, LabArt::kCream, Vec2(10, 0), Vec2(120, 40));
  LabArt::Bold(holder->energyText.Get());

  // The countdown to the next energy point. Update writes the time and moves the thin bar; the
  // group is shown only while energy is missing.
  RectTransform* hp = Group(*root, "HP", Vec2(0, -196));
  hp->SetSizeDelta(Vec2(200, 40));
  LabArt::Layer(*hp, "ClockRim", "shapes/circle", Vec2(-62, 2), Vec2(34), LabArt::kInk);
  LabArt::Layer(*hp, "Clock", "shapes/circle", Vec2(-62, 2), Vec2(28), LabArt::kCream);
  LabArt::Sliced(LabArt::Layer(*hp, "HandM", "shapes/rounded", Vec2(-62, 6), Vec2(4, 11), LabArt::kInk), 4);
  LabArt::Sliced(LabArt::Layer(*hp, "HandH", "shapes/rounded", Vec2(-58, 2), Vec2(9, 4), LabArt::kInk), 4);
  holder->EnergyTimer = LabArt::Label(*hp, "Timer", "", 30, LabArt::kInk, Vec2(12, 4), Vec2(110, 36));
  LabArt::Bold(holder->EnergyTimer.Get());
  LabArt::Sliced(LabArt::Layer(*hp, "HPTrack", "shapes/rounded", Vec2(12, -18), Vec2(104, 8), LabArt::kInk.WithAlpha(0.25f)), 4);
  Image* hpBar = LabArt::Layer(*hp, "HPBar", "shapes/square", Vec2(12, -18), Vec2(100, 4), Color::FromHex(0x7B6CD9));
  // Filled mode lets Update show progress through fillAmount alone, without resizing the bar.
  hpBar->type = Image::Type::Filled;
  hpBar->fillMethod = Image::FillMethod::Horizontal;
  holder->HPBar = hpBar;
  holder->HP = &hp->gameObject();

  // The slot of a glass to buy.
  RectTransform* slot = Group(*root, "AddSlot");
  holder->addSlot = &slot->gameObject();
  LabArt::Layer(*slot, "Fill", LabArt::kJar, kJarAt, Vec2(240, 300), Color(1, 1, 1, 0.22f));
  LabArt::Layer(*slot, "Dashes", LabArt::kDashedSlot, kJarAt, Vec2(240, 300), LabArt::kCream);
  RectTransform* add = Group(*slot, "Plus", Vec2(0, 90));
  add->SetSizeDelta(Vec2(96));
  LabArt::Layer(*add, "Face", "shapes/circle", Vec2(0), Vec2(92), LabArt::kCream.WithAlpha(0.9f));
  LabArt::Sliced(LabArt::Layer(*add, "H", "shapes/rounded", Vec2(0), Vec2(48, 14), Color::FromHex(0x7B6CD9)), 1.5f);
  LabArt::Sliced(LabArt::Layer(*add, "V", "shapes/rounded", Vec2(0), Vec2(14, 48), Color::FromHex(0x7B6CD9)), 1.5f);
  LabArt::Bold(LabArt::Label(*slot, "Label", "ID_NEW_GLASS", 34, LabArt::kInk, Vec2(0, 10), Vec2(210, 50)));
  RectTransform* tag = Group(*slot, "Price", Vec2(0, -60));
  tag->SetSizeDelta(Vec2(170, 62));
  engine::ui::DefaultControls::CreatePanel(*tag, Vec2(170, 62))->raycastTarget = false;
  LabArt::CoinIcon(*tag, Vec2(-52, 0), 48);
  // Left empty here; UpdateState writes the price, which depends on how many glasses the carousel
  // holds.
  holder->price = LabArt::Label(*tag, "Value", "", 36, LabArt::kInk, Vec2(20, 0), Vec2(100, 50));
  LabArt::Bold(holder->price.Get());
  return &root->gameObject();
}

}  // namespace

void BlobHolder::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildGlass); }

// Finds the record anew on each call. The player's list is a vector, so appending to it can move
// its elements: keep the index, not the reference, across a purchase. An index of -1 or past the
// end, or missing player data, falls back to the glass's own record.
BlobStruct& BlobHolder::Blob() {
  PlayerData* data = LabSupport::playerData();
  if (recordIndex_ >= 0 && data && recordIndex_ < static_cast<int>(data->OwnBlobs.size())) {
    return data->OwnBlobs[static_cast<std::size_t>(recordIndex_)];
  }
  return ownRecord_;
}

// The cast only reuses the lookup above, which changes nothing; the caller still gets a const
// reference.
const BlobStruct& BlobHolder::Blob() const { return const_cast<BlobHolder*>(this)->Blob(); }

void BlobHolder::UsePlayerRecord(int index) { recordIndex_ = index; }

void BlobHolder::UseOwnRecord(BlobStruct record) {
  // A negative index is what makes Blob() choose ownRecord_.
  recordIndex_ = -1;
  ownRecord_ = std::move(record);
}

// Writes both copies of the state, so that the record saved for the player agrees with what the
// glass shows.
void BlobHolder::SetState(HolderState s) {
  state = s;
  Blob().state = s;
}

// False when the glass is outside a carousel, which also blocks the taps that require a selected
// glass.
bool BlobHolder::IsSelected() const {
  BlobHolderManager* carousel = gameObject().GetComponentInParent<BlobHolderManager>();
  return carousel && carousel->SelectedGlass() == this;
}

// The filled part of the bar: 4 of 10 energy gives 0.4. A trial blob's energy is used as the ratio
// itself, so 1 fills its bar, and a recipe without energy gives 0 instead of a division by zero.
float BlobHolder::EnergyRatio() const {
  const BlobStruct& blob = Blob();
  if (blob.trialBlob) return static_cast<float>(blob.energy);
  return blob.blobRecipe.Energy > 0 ? static_cast<float>(blob.energy) / static_cast<float>(blob.blobRecipe.Energy) : 0;
}

void BlobHolder::Start() {
  if (energyBar) energyBar->SetFillAmount(EnergyRatio());
}

void BlobHolder::OnEnable() {
  if (BlobHolderManager* carousel = gameObject().GetComponentInParent<BlobHolderManager>()) {
    int others = 0;
    for (const auto& h : carousel->BlobHolders()) {
      if (h && h.Get() != this) ++others;
    }
    // 100 coins for each other glass, kept between 200 and 600: one other glass gives 200, four
    // give 400, nine give 600. Empty handles and this glass are not counted.
    priceCount = std::clamp(others * 100, 200, 600);
  }
}

void BlobHolder::Initialize() {
  const BlobStruct& blob = Blob();
  const bool belowMax = blob.energy < blob.blobRecipe.Energy;
  if (HP) HP->SetActive(belowMax && LabSupport::TutorialOver() && !blob.trialBlob);
  // The figure is made once, and only for a record with a recipe; an empty glass has recipeId -1.
  // Calling Initialize again just refreshes the energy.
  if (!thisBlobController && blob.recipeId >= 0 && blobPosition) {
    thisBlobController = UICharacterController::Create(blob.blobRecipe, blob.recipeId, *blobPosition, kBlobSize);
    engine::Handle<BlobHolder> self = this;
    // Asked through a handle, as the figure may call it at a time when the holder no longer
    // exists. Only the selected glass may be heard.
    thisBlobController->soundAllowed = [self] { return self && self->IsSelected(); };
    thisBlobController->Initialize(States::Idle);
  }
  if (thisBlobController) RefreshEnergy();
}

// Brings the number, timer and bar in line with the record. It also notes the energy shown, which
// is how Update recognises a later change.
void BlobHolder::RefreshEnergy() {
  BlobStruct& blob = Blob();
  shownEnergy_ = blob.energy;
  if (energyText) energyText->SetText(std::to_string(blob.energy));
  if (HP) HP->SetActive(blob.energy < blob.blobRecipe.Energy && LabSupport::TutorialOver() && !blob.trialBlob);
  if (energyBar) energyBar->SetNewFillAmount(EnergyRatio());
  // A full blob stops asking for food and cheers up. Setting Used also ends the sleep of a blob
  // that has just been refilled.
  if (blob.energy == blob.blobRecipe.Energy) {
    if (needFood) needFood->SetActive(false);
    if (thisBlobController) thisBlobController->ChangeState(States::Happy);
    SetState(HolderState::Used);
  }
}

void BlobHolder::ShowLook(bool trialLook) {
  for (auto& part : normal) {
    if (part) part->SetActive(!trialLook);
  }
  for (auto& part : trial) {
    if (part) part->SetActive(trialLook);
  }
  if (trialBadge) trialBadge->SetActive(trialLook);
}

void BlobHolder::ShowFigure(bool shown) {
  if (thisBlobController) thisBlobController->gameObject().SetActive(shown);
}

// Applies `state` to the parts of the glass; it does not change which state was set, except that
// refreshing a full blob sets Used. Call it after the state and the record are both in place,
// since the look, the jelly's colour and the numbers come from the record.
void BlobHolder::UpdateState(bool generation) {
  const BlobStruct& blob = Blob();
  ShowLook(blob.trialBlob);
  auto show = [](engine::Handle<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
  };
  const bool filled = state == HolderState::Used || state == HolderState::Sleep;
  show(empty, state == HolderState::Empty);
  show(tapToCreateImage, state == HolderState::Empty);
  show(emptyCapImage, state == HolderState::Empty);
  show(addSlot, state == HolderState::None);
  show(fillableGlassImage, filled);
  show(active, filled);
  // A sleeping glass is hidden when `generation` is set; a slot for sale has no glass to show at
  // all.
  show(glass, state != HolderState::None && !(state == HolderState::Sleep && generation));
  // Only hides: for a filled glass the bubble and the timer depend on the energy and are switched
  // on by Update and RefreshEnergy.
  if (!filled) {
    show(needFood, false);
    show(HP, false);
  }
  if (RectTransform* bar = energyBar ? energyBar->rectTransform().parentRect() : nullptr) {
    bar->gameObject().SetActive(filled);
  }
  if (fillableGlassImage && filled) {
    // The jelly takes a paler, half-transparent shade of the body, so it matches the blob without
    // hiding it.
    const Color body = BlobLook::Of(blob.blobRecipe, blob.recipeId).body;
    fillableGlassImage->GetComponent<Image>()->SetColor(LabArt::Lighter(body, 0.2f).WithAlpha(0.45f));
  }
  switch (state) {
    case HolderState::Empty:
    case HolderState::None:
    // None of these three has a blob to show. The price is written for all of them, though its
    // label is visible only in the slot for sale.
    case HolderState::CraftedButNotCreated:
      ShowFigure(false);
      if (price) price->SetText(std::to_string(priceCount));
      break;
    case HolderState::Used:
      ShowFigure(true);
      // Idle comes first, because RefreshEnergy may change it to Happy for a full blob; in the
      // other order the cheering would be overwritten.
      if (thisBlobController) thisBlobController->ChangeState(States::Idle);
      RefreshEnergy();
      break;
    case HolderState::Sleep:
      ShowFigure(true);
      if (thisBlobController) thisBlobController->ChangeState(States::Sleeping);
      if (energyText) energyText->SetText(std::to_string(blob.energy));
      if (energyBar) energyBar->SetNewFillAmount(static_cast<float>(blob.energy));
      break;
  }
}

// The tap on the glass, with a meaning for each state: create a blob, play with it, buy the slot
// or refill a sleeper.
void BlobHolder::Add() {
  PlayerData* data = LabSupport::playerData();
  Profile* profile = LabSupport::profile();
  BlobHolderManager* carousel = gameObject().GetComponentInParent<BlobHolderManager>();
  switch (state) {
    case HolderState::Empty:
      // Inside a level the tap leads to the creation menu whether or not this glass is selected;
      // elsewhere only the selected glass responds.
      if (LabSupport::InLevelScene()) {
        BlobHolderManager::GotoCreationMenu();
        return;
      }
      if (!IsSelected()) return;
      LabSupport::ReportTutorialStep(24, "24_点击创建按钮_第10关");
      ScreenCalls::OpenPanel(ScreenIds::kLaborPanel);
      LabSupport::CloseAllPopups();
      return;
    case HolderState::Used: {
      if (!IsSelected()) return;
      LabSupport::ReportTutorialStep(15, "15_点击黑豆");
      BlobStruct& blob = Blob();
      // The tutorial step above is reported even for a blob without energy, but nothing is
      // selected or saved for it.
      if (blob.energy == 0 || !data || !profile) return;
      LabSupport::CloseAllPopups();
      // The choice goes into the player data before the profile is saved; saving first would store
      // the previous blob.
      data->SetSelectedBlobId(blob.glassIndex);
      data->selectedBlobRecipe = blob.blobRecipe;
      blob.Save();
      profile->Save(false);
      LabSupport::PlayWhenSplashExists(&AudioConfigDatabase::generalPopUpSound);
      if (!LabSupport::InLevelScene()) ScreenCalls::OpenPanel(ScreenIds::kLevelSelectorPanel);
      return;
    }
    case HolderState::None: {
      if (!profile || !data || !carousel) return;
      // Payment comes before any change, so a purchase that fails leaves the slot as it was. The
      // event is sent in both cases, with the outcome.
      const bool paid = profile->UseCoin(priceCount);
      LabEvents::UseCoin("BlobHolder", priceCount, paid);
      if (!paid) return;
      // A copy, so that clearing the recipe below does not touch the current record and the append
      // cannot invalidate it.
      BlobStruct bought = Blob();
      bought.recipeId = -1;
      bought.blobRecipe = Recipe{};
      bought.state = HolderState::Empty;
      // Set directly: SetState would write to the record the glass is still bound to, and `bought`
      // already carries the new state.
      state = HolderState::Empty;
      // Puts a new slot for sale in the carousel, as this one turns into an empty glass.
      carousel->AddHolder(HolderState::None, false);
      data->OwnBlobs.push_back(bought);
      // Only after the append does the new record have an index: with three records before, it is
      // 3. From here on Blob() returns the record in the player's list.
      UsePlayerRecord(static_cast<int>(data->OwnBlobs.size()) - 1);
      carousel->SaveBlobHoders();
      UpdateState(false);
      return;
    }
    case HolderState::Sleep: {
      if (!data) return;
      BlobStruct& blob = Blob();
      data->SetSelectedBlobId(blob.glassIndex);
      data->selectedBlobRecipe = blob.blobRecipe;
      // The popup can outlast the glass, so the callback tests a handle before refreshing.
      engine::Handle<BlobHolder> self = this;
      // The energy popup runs the callback once it has refilled the blob.
      std::function<void()> refreshed = [self] {
        if (self) self->RefreshEnergy();
      };
      ScreenCalls::OpenPopup(ScreenIds::kEnergyPopup,
                            ValueTable{{"glassIndex", blob.glassIndex}, {"callBackFunction", refreshed}});
      LabSupport::PlayWhenSplashExists(&AudioConfigDatabase::failedResultsPanelSound);
      return;
    }
    case HolderState::CraftedButNotCreated:
      return;
  }
}

// Scrolls the glass to the centre and selects it when the scroll reports back, not at once.
// Without a carousel or scroller only the sound plays.
void BlobHolder::Select() {
  BlobHolderManager* carousel = gameObject().GetComponentInParent<BlobHolderManager>();
  if (carousel && carousel->scroller) {
    engine::Handle<BlobHolder> self = this;
    carousel->scroller->SnapTo(RectTransform::Of(gameObject()), [self] {
      if (self) self->SetSelectedGlass();
    });
  }
  LabSupport::PlayWhenSplashExists(&AudioConfigDatabase::spinWheelClikcSound);
}

void BlobHolder::SetSelectedGlass() {
  BlobHolderManager* carousel = gameObject().GetComponentInParent<BlobHolderManager>();
  // A glass outside the carousel's hierarchy still reaches it through the current one.
  if (!carousel) carousel = BlobHolderManager::Current();
  if (carousel) carousel->SetSelectedGlass(this);
}

void BlobHolder::GlassHideShow() {
  // Uses the glass's own flag, so the switch works the same while a parent is inactive.
  if (glass) glass->SetActive(!glass->activeSelf());
}

void BlobHolder::UseBlob() {
  BlobStruct& blob = Blob();
  PlayerData* data = LabSupport::playerData();
  // Without energy or player data nothing is stored and the failure sound plays. Unlike a tap
  // through Add, this opens no panel.
  if (blob.energy > 0 && data) {
    data->selectedBlobRecipe = blob.blobRecipe;
    blob.Save();
    LabSupport::PlayWhenSplashExists(&AudioConfigDatabase::generalPopUpSound);
  } else {
    LabSupport::PlayWhenSplashExists(&AudioConfigDatabase::failedResultsPanelSound);
  }
}

void BlobHolder::Update() {
  // Only a filled glass with a figure has hunger and a timer; trial blobs are left out just below.
  if ((state != HolderState::Used && state != HolderState::Sleep) || !thisBlobController) return;
  BlobStruct& blob = Blob();
  if (blob.trialBlob) return;
  const int recipeEnergy = blob.blobRecipe.Energy;
  // Hunger starts at three missing points: with a recipe of 10, energy 7 is hungry and 8 is not.
  if (recipeEnergy - blob.energy > 2) {
    blob.needFeed = true;
    // Changes the figure only once, not on every frame, and lets a sleeper go on sleeping although
    // its bubble is shown.
    if (thisBlobController->currentState != States::Hungry && state != HolderState::Sleep) {
      thisBlobController->ChangeState(States::Hungry);
    }
    if (needFood) needFood->SetActive(true);
    // -1 means no liquid has been chosen. The choice is stored and saved, so the wish stays the
    // same from frame to frame instead of being drawn again.
    if (blob.nextFeedResources == -1 && !blob.blobRecipe.neededResources.empty()) {
      const int pick = VectorExtension::RandomVec(glm::ivec2(0, static_cast<int>(blob.blobRecipe.neededResources.size())));
      blob.nextFeedResources = static_cast<int>(blob.blobRecipe.neededResources[static_cast<std::size_t>(pick)]);
      blob.Save();
    }
    for (int i = 0; i < 5; ++i) {
      if (vials[i]) vials[i]->SetActive(i == blob.nextFeedResources);
    }
  }
  if (needResources) needResources->SetText("\u00D7" + std::to_string(blob.MaxEnergy() - blob.energy));
  // The profile refills energy in its own update, before or after this one:
  // a change since the last look is shown, the last point included.
  if (blob.energy != shownEnergy_) RefreshEnergy();
  if (blob.energy < recipeEnergy && LabSupport::TutorialOver()) {
    // A point that is already due would give a negative time; it is held at 0, so the clock reads
    // 00:00 and the bar is full.
    const TimeManager::Ticks left = std::max<TimeManager::Ticks>(blob.NextEnergyRemainingTime(), 0);
    RefreshEnergy();
    const long long seconds = left / TimeManager::TicksPerSecond;
    char clock[16];
    // Whole seconds split into minutes and seconds: 125 becomes 02:05. Bounded by the buffer's
    // size, so an overlong value is cut off, not written past the end.
    std::snprintf(clock, sizeof clock, "%02lld:%02lld", seconds / 60, seconds % 60);
    if (EnergyTimer) EnergyTimer->SetText(clock);
    const ConfigDatabase* config = ConfigDatabase::Instance();
    // The setting is in minutes, 10 if there is no configuration, so the interval is then 600 s.
    // With 150 s left the bar shows 1 - 150 / 600 = 0.75.
    const double interval = (config ? config->nextEnergyTime : 10) * 60.0;
    if (HPBar) HPBar->fillAmount = static_cast<float>(1 - static_cast<double>(left) / TimeManager::TicksPerSecond / interval);
  }
}

void BlobHolder::PlayFeeding(int mixerIndex) {
  // An inactive glass skips the pour, so no routine is started on an object that is not running.
  if (gameObject().activeInHierarchy()) StartRoutine(Feeding(LabArt::Liquid(mixerIndex)));
}

// Runs over many frames, and objects may be destroyed between them. That is why the flow and drops
// are held as handles and tested again after each wait.
engine::Routine BlobHolder::Feeding(Color color) {
  if (!foodFlowParticle) co_return;
  engine::Handle<engine::GameObject> flow = foodFlowParticle;
  flow->SetActive(true);
  std::vector<engine::Handle<Image>> drops;
  for (Image* drop : flow->GetComponentsInChildren<Image>(true)) {
    drop->SetColor(color);
    drops.push_back(drop);
  }
  // A short pour from above into the jar, then the glass wobbles.
  constexpr float kSeconds = 0.9f;
  for (float t = 0; t < kSeconds; t += engine::Time::deltaTime()) {
    for (std::size_t i = 0; i < drops.size(); ++i) {
      if (!drops[i]) continue;
      // Each drop's way down, from 0 to just under 1, repeated 2.2 times a second. The index
      // spreads the starts: of six drops, the fourth begins half a fall after the first.
      float u = std::fmod(t * 2.2f + static_cast<float>(i) / static_cast<float>(drops.size()), 1.0f);
      // In the last 0.3 s drops in the upper half vanish, so no new ones enter while those already
      // low finish their fall.
      const bool falling = t < kSeconds - 0.3f || u > 0.5f;
      // Three columns at -10, 0 and 10, falling from 240 to -60.
      drops[i]->rectTransform().SetAnchoredPosition(Vec2((static_cast<float>(i % 3) - 1) * 10, 240 - 300 * u));
      drops[i]->SetColor(color.WithAlpha(falling ? 1 - u * 0.3f : 0));
    }
    co_await engine::NextFrame{};
  }
  if (flow) flow->SetActive(false);
  // Waits for the wobble, so the feeding routine ends only when the glass is still again.
  co_await Wobble();
}

engine::Routine BlobHolder::Wobble() {
  engine::Handle<engine::GameObject> jar = glass;
  for (float t = 0; t < 0.5f; t += engine::Time::deltaTime()) {
    if (!jar) co_return;
    // A swing that fades out: at most 0.04 at the start, half of that after 0.25 s. Width and
    // height change in opposite directions, so the jar seems to squash and stretch.
    const float k = std::sin(t * 40) * 0.04f * (1 - t / 0.5f);
    jar->transform().SetLocalScale(Vec3(1 + k, 1 - k, 1));
    co_await engine::NextFrame{};
  }
  // The last frame rarely falls exactly on the end, so the scale is set back to 1 to leave no
  // trace of the swing.
  if (jar) jar->transform().SetLocalScale(Vec3(1));
}

}  // namespace game
