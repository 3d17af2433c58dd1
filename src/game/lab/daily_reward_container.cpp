/*
 * Builds and runs a crate that pays one random reward after a finished rewarded video and then
 * stays shut for a day. A tap goes from OpenContainer through the video to Rewarded, which draws a
 * reward, grants it, saves the profile and stores the next opening time; a second video can then
 * pay the same reward once more through Doubled. Update compares the stored time with the clock to
 * switch the crate between waiting and openable, and Animate turns that state into movement each
 * frame. The flag containerOpen links the two halves: while it is set the countdown is not
 * evaluated, and the lid swings up.
 */
#include "game/lab/daily_reward_container.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_events.h"
#include "game/lab/lab_support.h"
#include "game/lab/sparkles.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/services/trelm_util.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

constexpr Color kCrate = Color::FromHex(0x8E5BD6);
// RewardFor pays for indexes 0 to 4, so this must grow together with it; a draw beyond them would
// come back empty.
constexpr int kPayingKinds = 5;

// The crate's reward card: a cream card with the reward's picture and amount.
OnlineRewardItem* RewardCard(RectTransform& parent) {
  // Serves as the factory stored in sampleItem, so each opening gets a new card. The amount label
  // starts empty, and Rewarded initializes the returned item before the reward is granted.
  RectTransform* card = LabArt::Node(parent, "RewardCard", Vec2(0), Vec2(260, 280));
  LabArt::Layer(*card, "Shadow", LabArt::kSoft, Vec2(0, -140), Vec2(240, 50), Color(0.1f, 0.1f, 0.3f, 0.3f));
  // The panel takes no raycasts, so it does not catch taps meant for what lies around or behind
  // it.
  engine::ui::DefaultControls::CreatePanel(*card, Vec2(260, 280), LabArt::kCream)->raycastTarget = false;
  LabArt::Layer(*card, "Glow", LabArt::kSoft, Vec2(0, 40), Vec2(230), LabArt::kGold.WithAlpha(0.45f));
  auto* item = card->gameObject().AddComponent<OnlineRewardItem>();
  item->iconHolder = LabArt::Node(*card, "Icon", Vec2(0, 40), Vec2(150));
  // Returns a second lambda that holds its own copy of the index, because the icon is drawn
  // through the db entry after this function has returned.
  auto vial = [](int mixerIndex) {
    return [mixerIndex](RectTransform& holder) { LabArt::VialIcon(holder, mixerIndex, Vec2(0), 150); };
  };
  using T = OnlineRewardType;
  for (T type : {T::GreenFluid, T::BlueFluid, T::RedFluid, T::PurpleFluid}) {
    // LiquidOf counts liquids from one while mixer indexes start at zero, hence the minus one:
    // liquid 1 uses vial 0.
    item->db.push_back({type, nullptr, Color(1, 1, 1, 1), vial(OnlineRewardItem::LiquidOf(type) - 1)});
  }
  item->db.push_back({T::Coin, nullptr, Color(1, 1, 1, 1), [](RectTransform& h) { LabArt::CoinIcon(h, Vec2(0), 140); }});
  item->db.push_back({T::DNA, nullptr, Color(1, 1, 1, 1), [](RectTransform& h) { LabArt::DnaIcon(h, Vec2(0), 140); }});
  item->db.push_back({T::Token, nullptr, Color(1, 1, 1, 1), [](RectTransform& h) { LabArt::TokenIcon(h, Vec2(0), 130); }});
  item->amountText = LabArt::Bold(LabArt::Label(*card, "Amount", "", 60, LabArt::kInk, Vec2(0, -90), Vec2(240, 76)));
  return item;
}

// A plank of the crate: outline, face and a light top edge.
RectTransform* Plank(RectTransform& parent, const char* name, Vec2 at, Vec2 size, Color color) {
  // Layers are added from back to front, so the order matters: the rim shows only where it sticks
  // out behind the face, 4 units on each side because its size is 8 larger.
  RectTransform* node = LabArt::Node(parent, name, at, size);
  LabArt::Sliced(LabArt::Layer(*node, "Rim", "shapes/rounded", Vec2(0), size + Vec2(8), LabArt::Darker(color, 0.62f)));
  LabArt::Sliced(LabArt::Layer(*node, "Face", "shapes/rounded", Vec2(0), size, color));
  // The strip is inset 12 units at each end and centred 12 below the top edge. For the body, 130
  // high, that puts it at y 53, just under the top at 65.
  LabArt::Sliced(LabArt::Layer(*node, "Light", "shapes/rounded", Vec2(0, size.y / 2 - 12), Vec2(size.x - 24, 12),
                               LabArt::Lighter(color, 0.35f)));
  // The gold band across the middle.
  LabArt::Layer(*node, "Band", "shapes/square", Vec2(0), Vec2(44, size.y), LabArt::kGold);
  LabArt::Layer(*node, "BandEdge", "shapes/square", Vec2(-22, 0), Vec2(4, size.y), LabArt::Darker(LabArt::kGold, 0.75f));
  LabArt::Layer(*node, "BandEdge", "shapes/square", Vec2(22, 0), Vec2(4, size.y), LabArt::Darker(LabArt::kGold, 0.75f));
  return node;
}

}  // namespace

// The children and their callbacks are wired here and the reward view starts hidden. The click
// callbacks hold a handle to the container and test it, so a click that arrives after the
// container is destroyed does nothing.
DailyRewardContainer* DailyRewardContainer::Build(RectTransform& parent, Vec2 position) {
  RectTransform* root = LabArt::Node(parent, "DailyReward", position, Vec2(320, 300));
  auto* crate = root->gameObject().AddComponent<DailyRewardContainer>();
  engine::Handle<DailyRewardContainer> self = crate;
  // Starts fully transparent; Animate sets its alpha every frame.
  crate->glow_ = &LabArt::Layer(*root, "Glow", LabArt::kSoft, Vec2(0, 10), Vec2(420), LabArt::kGold.WithAlpha(0))
                      ->rectTransform();
  LabArt::Layer(*root, "Shadow", LabArt::kSoft, Vec2(0, -96), Vec2(300, 56), Color(0.1f, 0.1f, 0.3f, 0.35f));
  Sparkles::Build(*root, "Sparkles", LabArt::kGold, 8, 240);
  // What rocks: the box, its lid and the lock.
  RectTransform* box = LabArt::Node(*root, "Crate", Vec2(0, -90), Vec2(10));
  // With the pivot at the bottom centre, the rocking in Animate turns the crate about its base
  // instead of its middle.
  box->SetPivot(Vec2(0.5f, 0));
  crate->body_ = box;
  Plank(*box, "Body", Vec2(0, 60), Vec2(250, 130), kCrate);
  // The lid turns about its back edge, so it lifts from the lock upward.
  RectTransform* hinge = LabArt::Node(*box, "Hinge", Vec2(-135, 130), Vec2(10));
  // The offset of 135 is half the lid's width of 270, which places the lid's left edge on the
  // hinge. It also cancels the hinge's own -135, so the closed lid sits centred on the box.
  Plank(*hinge, "Lid", Vec2(135, 18), Vec2(270, 62), LabArt::Lighter(kCrate, 0.12f));
  crate->lid_ = hinge;
  RectTransform* lock = LabArt::Node(*box, "Lock", Vec2(0, 120), Vec2(60));
  LabArt::Sliced(LabArt::Layer(*lock, "Rim", "shapes/rounded", Vec2(0), Vec2(60, 64), LabArt::Darker(LabArt::kGold, 0.65f)));
  LabArt::Sliced(LabArt::Layer(*lock, "Face", "shapes/rounded", Vec2(0, 2), Vec2(50, 54), LabArt::kGold));
  LabArt::Layer(*lock, "Keyhole", "shapes/circle", Vec2(0, 6), Vec2(14), LabArt::kInk);
  LabArt::Layer(*lock, "Slot", "shapes/rounded", Vec2(0, -6), Vec2(6, 16), LabArt::kInk);
  // The whole crate is its button.
  auto* hit = root->gameObject().AddComponent<Image>();
  // The image is invisible but gives the button a surface covering the whole 320 by 300 root.
  hit->SetColor(Color(1, 1, 1, 0));
  auto* button = root->gameObject().AddComponent<engine::ui::Button>();
  button->targetGraphic = hit;
  root->gameObject().AddComponent<GuiButton>();
  crate->crateButton = button;
  engine::Forever(button->onClick().Add([self] {
    if (self) self->OpenContainer();
  }));

  RectTransform* pill = LabArt::Node(*root, "Timer", Vec2(0, -150), Vec2(250, 60));
  LabArt::Sliced(LabArt::Layer(*pill, "Rim", "shapes/rounded", Vec2(0), Vec2(254, 64), LabArt::Darker(kCrate, 0.6f)));
  LabArt::Sliced(LabArt::Layer(*pill, "Face", "shapes/rounded", Vec2(0), Vec2(246, 56), LabArt::kCream));
  crate->containerTimer = LabArt::Bold(LabArt::Label(*pill, "Text", "", 36, LabArt::kInk, Vec2(0), Vec2(236, 52)));
  crate->timerPill_ = &pill->gameObject();

  // Shown while open: the card rises out of the crate, with its two buttons.
  RectTransform* view = LabArt::Node(*root, "RewardView", Vec2(0, 200), Vec2(520, 300));
  crate->rewardView = &view->gameObject();
  crate->itemParent = LabArt::Node(*view, "Card", Vec2(0), Vec2(260, 280));
  crate->sampleItem = RewardCard;
  engine::ui::Button* twice = LabArt::Button(*view, "DoubleReward", Color::FromHex(0x6CCB5F), Vec2(230, -40), Vec2(130));
  RectTransform& twiceFace = LabArt::Face(*twice);
  LabArt::VideoIcon(twiceFace, Vec2(0, 18), 60);
  LabArt::Bold(LabArt::Label(twiceFace, "Text", "", 40, LabArt::kCream, Vec2(0, -32), Vec2(110, 46)))->SetText("x2");
  crate->doubleReward = twice;
  engine::Forever(twice->onClick().Add([self] {
    if (self) self->DoubleReward();
  }));
  engine::ui::Button* close = LabArt::CloseButton(*view, "CloseReward", Vec2(130, 140), 80);
  crate->closeButton = close;
  engine::Forever(close->onClick().Add([self] {
    if (self) self->CloseContainer();
  }));
  view->gameObject().SetActive(false);
  twice->gameObject().SetActive(false);
  return crate;
}

// Maps a drawn index to a type and a random amount: 0 to 3 are cast straight to the enum and use
// the vial range, 4 is coins with the coin range. This ties the code to the order of the enum's
// first four values. Any other index yields nothing, and the caller must check for that.
std::optional<DailyRewardContainer::Drawn> DailyRewardContainer::RewardFor(int index) const {
  if (index >= 0 && index <= 3) return Drawn{static_cast<OnlineRewardType>(index), engine::Random::Range(vialMin, vialMax)};
  if (index == 4) return Drawn{OnlineRewardType::Coin, engine::Random::Range(coinMin, coinMax)};
  return std::nullopt;
}

void DailyRewardContainer::OpenContainer() {
  if (containerOpen) {
    containerOpen = false;
    return;
  }
  // The connection is checked before the ad click is reported, so an offline tap only shows the
  // message.
  if (!LabSupport::Online()) {
    LabSupport::OpenMessage("ID_NO_NETWORK", true);
    return;
  }
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEAAdAction("gt_ad_button_click", "dailyReward", "dailyReward");
  engine::Handle<DailyRewardContainer> self = this;
  // The reward is not paid here but in the callback, which may run much later; the handle covers a
  // container destroyed while the video plays.
  LabEvents::ShowVideo(TrelmAdPlacementType::dailyReward, [self](bool completed) {
    if (self) self->Rewarded(completed);
  });
}

// The view is reported whether or not the video was completed; everything after that needs both a
// completed video and a profile.
void DailyRewardContainer::Rewarded(bool completed) {
  LabEvents::ViewAds(TrelmAdPlacementType::dailyReward, completed, "dailyReward");
  Profile* profile = LabSupport::profile();
  if (!completed || !profile) return;
  // Only the five kinds that pay are drawn, so every opening pays something
  // before the crate locks for a day.
  const int kinds = std::min(static_cast<int>(rewards.size()), kPayingKinds);
  // Returning here leaves the stored opening time and the open flag untouched, so the player can
  // try again.
  if (kinds == 0) {
    engine::Log::Error("Daily reward: no rewards configured; the crate stays open");
    return;
  }
  const std::optional<Drawn> drawn = RewardFor(engine::Random::Range(0, kinds));
  // The card of an earlier opening is removed first, so at most one card hangs under itemParent.
  if (item) engine::Destroy(&item->gameObject());
  item.Reset();
  if (drawn && sampleItem && itemParent) {
    item = sampleItem(*itemParent);
    // The item has to know its type and amount before the grant, and the save follows so that the
    // payment is written before OpenCrate starts the day's wait.
    item->InitalizeReward(drawn->type, drawn->amount);
    item->GrantReward();
    profile->Save(false);
  }
  containerOpen = true;
  ShowOpen(true);
  OpenCrate();
  // Doubling needs a card to double and a connection for the second video.
  if (doubleReward) doubleReward->gameObject().SetActive(item && LabSupport::Online());
  if (Sparkles* sparkles = gameObject().GetComponentInChildren<Sparkles>()) sparkles->Burst();
}

void DailyRewardContainer::DoubleReward() {
  // Hidden before the video is requested, so a second tap cannot ask for another. It stays hidden
  // even if the video is broken off, until a later opening shows it again.
  if (doubleReward) doubleReward->gameObject().SetActive(false);
  if (!item) return;
  engine::Handle<DailyRewardContainer> self = this;
  LabEvents::ShowVideo(TrelmAdPlacementType::DoubleRewardForDailyReward, [self](bool completed) {
    if (self) self->Doubled(completed);
  });
}

void DailyRewardContainer::Doubled(bool completed) {
  static constexpr const char* kTypeNames[] = {"GreenFluid", "RedFluid", "PurpleFluid", "BlueFluid",
                                               "Coin",       "DNA",      "Token"};
  // The card may have been closed while the video ran; the type is then -1 and the report carries
  // an empty name.
  const int type = item ? static_cast<int>(item->initializedType) : -1;
  LabEvents::ViewAds(TrelmAdPlacementType::DoubleRewardForDailyReward, completed,
                     type >= 0 && type < 7 ? kTypeNames[type] : "");
  Profile* profile = LabSupport::profile();
  if (!completed || !item || !profile) return;
  // The order matters: the grant runs while the item still holds the amount first drawn, and only
  // then is the item set to twice that. With 20 drawn, the item is granted again at 20 and then
  // set to 40, the total of both grants.
  item->GrantReward();
  item->InitalizeReward(item->initializedType, 2 * item->initializedAmount);
  profile->Save(false);
}

void DailyRewardContainer::CloseContainer() {
  if (item) engine::Destroy(&item->gameObject());
  item.Reset();
  containerOpen = false;
  ShowOpen(false);
}

// Despite its name this moves nothing on screen: it stores the next opening time, one day from
// now, and saves. The lid follows containerOpen instead.
void DailyRewardContainer::OpenCrate() {
  Profile* profile = LabSupport::profile();
  if (!profile) return;
  profile->GetPlayerData().nextOpening = TimeManager::Now() + kDay;
  profile->Save(false);
}

// One switch drives both music and sound, and the profile then applies the new flags. Nothing is
// saved here.
void DailyRewardContainer::SetSound(bool enabled) {
  Profile* profile = LabSupport::profile();
  if (!profile) return;
  profile->GetPlayerData().musicEnabled = enabled;
  profile->GetPlayerData().soundEnabled = enabled;
  profile->SetSound();
}

void DailyRewardContainer::ShowOpen(bool open) {
  if (rewardView) rewardView->SetActive(open);
  // An open crate has nothing to count down to.
  if (timerPill_) timerPill_->SetActive(!open);
  // Opening restarts the pop-in from zero; closing keeps the scale, since the view is hidden
  // anyway.
  viewScale_ = open ? 0.0f : viewScale_;
  if (!open && doubleReward) doubleReward->gameObject().SetActive(false);
}

void DailyRewardContainer::Update() {
  clock_ += engine::Time::deltaTime();
  if (!containerOpen) {
    PlayerData* data = LabSupport::playerData();
    // Time left in ticks. Without player data it counts as zero, so the crate is treated as
    // openable.
    const std::int64_t left = data ? data->nextOpening - TimeManager::Now() : 0;
    const bool wasAvailable = containerAvailable;
    if (left <= 0) {
      if (containerTimer && previewSec != 0) containerTimer->SetText(LabSupport::Localized("ID_OPEN"));
      previewSec = 0;
      containerAvailable = true;
      openable = true;
      // The button is switched only when availability changes, not on every frame.
      if (!wasAvailable) LabSupport::SetClickable(crateButton.Get(), true);
    } else {
      // The seconds part of the remaining time: 125 seconds left gives 5. It serves to limit label
      // updates to changes of the second.
      const int seconds = static_cast<int>(left / TimeManager::TicksPerSecond % 60);
      if (containerTimer && seconds != previewSec) containerTimer->SetText(LabSupport::Countdown(left));
      previewSec = seconds;
      containerAvailable = false;
      if (wasAvailable) {
        openable = false;
        LabSupport::SetClickable(crateButton.Get(), false);
      }
    }
  }
  Animate();
}

void DailyRewardContainer::Animate() {
  const float dt = engine::Time::deltaTime();
  const float wantLid = containerOpen ? 1.0f : 0.0f;
  // Closes a share of the remaining gap each frame, about a sixth at 60 frames per second. The cap
  // at 1 keeps a long frame from swinging the lid past its goal.
  lidOpen_ += (wantLid - lidOpen_) * std::min(dt * 10, 1.0f);
  if (lid_) lid_->transform().SetLocalEulerAngles(Vec3(0, 0, 38 * lidOpen_));
  // A waiting crate sits still; an openable one rocks a little and glows.
  const float rock = openable && !containerOpen ? std::sin(clock_ * 6) * std::max(0.0f, std::sin(clock_ * 1.6f)) : 0;
  if (body_) body_->transform().SetLocalEulerAngles(Vec3(0, 0, 4 * rock));
  if (glow_) {
    // The glow pulses between 0.2 and 0.5 alpha, and vanishes while the crate waits.
    const float alpha = openable || containerOpen ? 0.35f + 0.15f * std::sin(clock_ * 3) : 0;
    if (Image* image = glow_->gameObject().GetComponent<Image>()) image->SetColor(LabArt::kGold.WithAlpha(alpha));
  }
  if (rewardView && rewardView->activeSelf()) {
    // Grows from 0 to 1 in a quarter of a second. The sine bulge puts the scale a little ahead on
    // the way, 0.56 at the halfway point, and fades out so that the view settles at full size.
    viewScale_ = std::min(1.0f, viewScale_ + dt / 0.25f);
    const float s = 1 + 0.12f * std::sin(viewScale_ * 3.14159f);
    rewardView->transform().SetLocalScale(Vec3(viewScale_ * s, viewScale_ * s, 1));
  }
}

}  // namespace game
