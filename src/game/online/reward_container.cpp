/*
 * Runs one reward crate, from the wait between openings to the pay-out and its doubling by a
 * video. SetAvailableForOpen compares the stored opening time with the cooldown and makes the
 * crate openable or already opened; Open then stores the new time, builds the reward views and
 * grants through them. The competition screen remembers which crate is open, and Open and Close
 * keep that in step. Play translates a state name into the crate's looks, while currentState
 * decides what is allowed.
 */
#include "game/online/reward_container.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/online/online_competition_panel_controller.h"
#include "game/online/online_screen_parts.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/ad_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

// Stored times carry their kind in the top two bits, as a local time.
constexpr std::uint64_t kLocalKind = 1ull << 63;
// Keeps the lower 62 bits, so the kind is gone before times are compared.
constexpr std::uint64_t kTicksMask = (1ull << 62) - 1;
constexpr TimeManager::Ticks kTicksPerDay = 24 * TimeManager::TicksPerHour;

void SaveProfile() {
  if (Profile* profile = Profile::Instance()) profile->Save(false);
}

}  // namespace

// The id is part of the storage key, so it must be set before the cooldown is checked or an
// opening is stored. An idle crate cannot be opened until SetAvailableForOpen has run.
void RewardContainer::Initialize(int uniqueID) {
  id = uniqueID;
  Play(kBaseState);
  currentState = ContainerStates::Idle;
}

void RewardContainer::SetAvailableForOpen() {
  if (!EnoughTimeElapsedAfterLastOpen()) return SetAlreadyOpened();
  currentState = ContainerStates::Openable;
  Play(kOpenableState);
}

void RewardContainer::SetAlreadyOpened() {
  currentState = ContainerStates::Opened;
  Play(kOpenedState);
}

bool RewardContainer::EnoughTimeElapsedAfterLastOpen() const {
  const std::string key = kLastOpenedKey + std::to_string(id);
  const TimeManager::Ticks now = TimeManager::Now();
  // A crate without a stored time counts as opened exactly one cooldown ago, so it passes the test
  // below.
  TimeManager::Ticks last = now - coolDownInDays * kTicksPerDay;
  if (ProtectedPlayerPrefs::HasKey(key)) {
    last = static_cast<TimeManager::Ticks>(static_cast<std::uint64_t>(ProtectedPlayerPrefs::GetLong(key, 0)) & kTicksMask);
  }
  // A clock set back before the last opening gives a negative span: not yet.
  return (now - last) / kTicksPerDay >= coolDownInDays;
}

// The flag in the top bit makes the stored number negative; EnoughTimeElapsedAfterLastOpen masks
// it off again.
void RewardContainer::SetOpenedTime(TimeManager::Ticks when) {
  ProtectedPlayerPrefs::SetLong(kLastOpenedKey + std::to_string(id),
                                static_cast<std::int64_t>(static_cast<std::uint64_t>(when) | kLocalKind));
  SaveProfile();
}

// The pointer leads into rewardPool, so it holds only while the pool is unchanged. An empty pool
// gives null, which InstantiateRewards checks for.
const OnlineRewardPack* RewardContainer::GetRandomRewards() const {
  return rewardPool.empty() ? nullptr : &rewardPool.front();
}

void RewardContainer::Open() {
  OnlineCompetitionPanelController* screen = OnlineCompetitionPanelController::Instance();
  // A press is ignored while the screen plays an animation or already has a reward open.
  if (screen && (screen->runningAnimation || screen->rewardOpened())) return;
  if (currentState != ContainerStates::Openable) return;
  if (screen) screen->openedContainer = this;
  // Stored before anything is paid, so the cooldown is already running when the rewards are
  // granted.
  SetOpenedTime(TimeManager::Now());
  // Moved last among its siblings, so that the opened crate draws over the others.
  transform().SetAsLastSibling();
  currentState = ContainerStates::Opened;
  Play(kOpenState);
  if (openedWindow) openedWindow->SetActive(true);
  // The views must exist first, because GrantRewards pays through them.
  InstantiateRewards();
  GrantRewards();
  doubled_ = false;
  if (doubleReward) doubleReward->gameObject().SetActive(OnlineScreenParts::Online());
}

void RewardContainer::InstantiateRewards() {
  // A crate opened again shows, and grants, only this opening's pack.
  for (auto& view : instantiatedRewards) {
    if (view) engine::Destroy(&view->gameObject());
  }
  instantiatedRewards.clear();
  const OnlineRewardPack* pack = GetRandomRewards();
  // Without a pack, a sample or a parent the view list stays empty, and the grant that follows
  // pays nothing.
  if (!pack || !sampleItem || !rewardsParent) return;
  for (const OnlineReward& reward : pack->rewards) {
    OnlineRewardItem* view = sampleItem(*rewardsParent);
    if (!view) continue;
    view->InitalizeReward(reward.item, reward.amount);
    view->gameObject().SetActive(true);
    instantiatedRewards.emplace_back(view);
  }
}

// Called once by Open and once more after a watched video; each call pays what the views hold and
// then saves the profile.
void RewardContainer::GrantRewards() {
  for (auto& view : instantiatedRewards) {
    if (view) view->GrantReward();
  }
  SaveProfile();
}

void RewardContainer::Close() {
  // A closed crate refuses both another Close and an Open until SetAvailableForOpen makes it
  // openable again.
  if (currentState != ContainerStates::Opened) return;
  currentState = ContainerStates::Closed;
  Play(kCloseState);
  if (doubleReward) doubleReward->gameObject().SetActive(false);
  if (openedWindow) openedWindow->SetActive(false);
  OnlineCompetitionPanelController* screen = OnlineCompetitionPanelController::Instance();
  // Cleared only if it points at this crate, so closing one does not forget another that is open.
  if (screen && screen->openedContainer.Get() == this) screen->openedContainer = {};
}

void RewardContainer::DoubleRewards() {
  // Hidden before the video is asked for, so a second press cannot request another one.
  if (doubleReward) doubleReward->gameObject().SetActive(false);
  AdManager* ads = PluginManager::ads();
  if (!ads || doubled_) return;
  engine::Handle<RewardContainer> self(this);
  ads->ShowVideoAd(TrelmAdPlacementType::DoubleRewardForOnlineReward, eAdNetwork::Mediation, [self](bool watched) {
    if (self) self->OnVideo(watched);
  });
}

void RewardContainer::OnVideo(bool watched) {
  // Logged for a video broken off as well as for one watched to the end.
  if (TrelmUtil* bridge = TrelmUtil::Instance())
    bridge->LogEventViewAds(TrelmAdPlacementType::DoubleRewardForOnlineReward, watched, "Rewards");
  if (!watched || doubled_) return;
  doubled_ = true;
  // Granted before the views are doubled: for a reward of 50, opening paid 50, this pays 50 more,
  // and the view is then set to 100. In the other order the grant would run on views already
  // doubled.
  GrantRewards();
  for (auto& view : instantiatedRewards) {
    if (view) view->InitalizeReward(view->InitializedType(), view->InitializedAmount() * 2);
  }
}

void RewardContainer::ShowBlackContainer() {
  if (progressbarShiluette) progressbarShiluette->SetActive(true);
}

void RewardContainer::HideBlackContainer() {
  if (progressbarShiluette) progressbarShiluette->SetActive(false);
}

// Sets lid, glow and silhouette afresh for each state, so no look carries over from the last one.
// The glow belongs to the openable and open states, the silhouette to the opened and closed ones.
void RewardContainer::Play(const char* state) {
  currentAnimation_ = state;
  const bool open = currentAnimation_ == kOpenState;
  const bool done = currentAnimation_ == kOpenedState || currentAnimation_ == kCloseState;
  if (lid) {
    lid->SetAnchoredPosition(open ? engine::Vec2(-34, 70) : engine::Vec2(0, 34));
    lid->transform().SetLocalEulerAngles(engine::Vec3(0, 0, open ? 24.0f : 0.0f));
  }
  if (glow) glow->gameObject().SetActive(currentAnimation_ == kOpenableState || open);
  // A crate already opened shows as its dark silhouette until it may open again.
  if (done) ShowBlackContainer(); else HideBlackContainer();
  pulse_ = 0;
}

void RewardContainer::Update() {
  // The scale is put back here, so a crate opened in mid-pulse does not stay swollen.
  if (currentState != ContainerStates::Openable) {
    transform().SetLocalScale(engine::Vec3(1));
    return;
  }
  // An openable crate breathes so the player sees it.
  pulse_ += engine::Time::deltaTime();
  // The scale swings between 0.94 and 1.06, one breath lasting about 1.26 seconds. Play resets the
  // phase to 0, so the pulse begins near the normal size.
  const float s = 1 + 0.06f * std::sin(pulse_ * 5.0f);
  transform().SetLocalScale(engine::Vec3(s, s, 1));
}

}  // namespace game
