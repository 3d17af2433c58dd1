/*
 * Owns the social adapters and forwards calls to one of them. The constructor wires up and starts
 * every adapter in the table; after that nearly all methods ask Default() for the current one and
 * pass the call on. Without an adapter, actions do nothing and queries return false or an empty
 * result, so callers need no check of their own. SendEvent alone bypasses the default.
 */
#include "game/services/social_manager.h"

namespace game {

// Each adapter is given its manager before Init, because Init may already start a login, as the
// Play Games adapter's does. This happens inside the constructor, and each table entry must hold
// an adapter, since the pointer is used unchecked.
SocialManager::SocialManager(AdapterTable adapters) : adapters_(std::move(adapters)) {
  for (auto& [type, adapter] : adapters_) {
    adapter->SetManager(this);
    adapter->Init();
  }
}

// Returns the first entry of that type, or null when there is none. The table keeps ownership, so
// callers must not delete the result.
ISocialAdapter* SocialManager::Adapter(eSocialAdapter adapter) {
  for (auto& [type, a] : adapters_) {
    if (type == adapter) return a.get();
  }
  return nullptr;
}

void SocialManager::Login() {
  if (ISocialAdapter* a = Default()) a->Login();
}

// The choice is stored before the login and stays after it, even if the login fails. The adapter
// used before is not logged out.
void SocialManager::Login(eSocialAdapter adapter) {
  defaultAdapter = adapter;
  Login();
}

void SocialManager::Logout() {
  if (ISocialAdapter* a = Default()) a->Logout();
}

bool SocialManager::IsLoggedIn() {
  // False can mean signed out or no adapter at all.
  ISocialAdapter* a = Default();
  return a && a->IsLoggedIn();
}

// No value covers both a missing adapter and one that has no player signed in.
std::optional<SocialFriend> SocialManager::GetMe() {
  ISocialAdapter* a = Default();
  return a ? a->GetMe() : std::nullopt;
}

std::string SocialManager::GetID() {
  ISocialAdapter* a = Default();
  return a ? a->GetID() : std::string();
}

std::vector<SocialFriend> SocialManager::GetFriends() {
  ISocialAdapter* a = Default();
  return a ? a->GetFriends() : std::vector<SocialFriend>{};
}

bool SocialManager::IsFriendsLoaded() {
  ISocialAdapter* a = Default();
  return a && a->IsFriendsLoaded();
}

void SocialManager::LoadFriends() {
  if (ISocialAdapter* a = Default()) a->LoadFriends();
}

void SocialManager::ShowLeaderboards() {
  if (ISocialAdapter* a = Default()) a->ShowLeaderboards();
}

void SocialManager::ShowAchievements() {
  if (ISocialAdapter* a = Default()) a->ShowAchievements();
}

void SocialManager::LoadLeaderboards() {
  if (ISocialAdapter* a = Default()) a->LoadLeaderboards();
}

void SocialManager::LoadAchievements() {
  if (ISocialAdapter* a = Default()) a->LoadAchievements();
}

void SocialManager::Share(const std::map<std::string, std::string>& parameters) {
  if (ISocialAdapter* a = Default()) a->Share(parameters);
}

void SocialManager::SendNotification(const std::vector<SocialFriend>& friends,
                                     const std::map<std::string, std::string>& parameters) {
  if (ISocialAdapter* a = Default()) a->SendNotification(friends, parameters);
}

void SocialManager::SubmitScore(eLeaderboard leaderboard, std::int64_t score) {
  if (ISocialAdapter* a = Default()) a->SubmitScore(leaderboard, score);
}

void SocialManager::ReportAchievement(eAchievement achievement, float progress) {
  if (ISocialAdapter* a = Default()) a->ReportAchievement(achievement, progress);
}

void SocialManager::ChallangeFriends(const std::vector<SocialFriend>& friends, eLeaderboard leaderboard,
                                     std::int64_t score, const std::string& message) {
  if (ISocialAdapter* a = Default()) a->ChallangeFriends(friends, leaderboard, score, message);
}

std::vector<Achievement> SocialManager::GetAchievements() {
  ISocialAdapter* a = Default();
  return a ? a->GetAchievements() : std::vector<Achievement>{};
}

std::vector<Leaderboard> SocialManager::GetLeaderboards() {
  ISocialAdapter* a = Default();
  return a ? a->GetLeaderboards() : std::vector<Leaderboard>{};
}

// No value may come from a missing adapter as well as from the adapter itself, and the caller
// cannot tell the two apart.
std::optional<std::vector<Score>> SocialManager::GetScores(eLeaderboard leaderboard) {
  ISocialAdapter* a = Default();
  return a ? a->GetScores(leaderboard) : std::nullopt;
}

// Events go to the Play Games adapter whichever adapter is the default, and are dropped when the
// table has none.
void SocialManager::SendEvent(const std::string& id, int steps) {
  if (ISocialAdapter* a = Adapter(eSocialAdapter::GooglePlayServices)) a->SendEvent(id, steps);
}

}  // namespace game
