/*
 * Gives social adapters their default answers and passes their results to the manager's events. A
 * derived adapter calls a relay when its service answers; the relay tags the event with the
 * adapter's type. Without a manager the event is dropped, but the sign-in relays still store their
 * flag.
 */
#include "game/services/i_social_adapter.h"

#include "game/services/plugin_manager.h"
#include "game/services/social_manager.h"

namespace game {

// Starts with every feature off, so a derived adapter that calls this must switch its own features
// on afterwards.
void ISocialAdapter::Init() {
  socialType = eSocialAdapter::Test;
  featureMatrix = {};
}

// Reports failure just when the flag is off. With the flag on it does nothing, so an adapter that
// offers leaderboards has to override it to give an answer.
void ISocialAdapter::ShowLeaderboards() {
  if (!featureMatrix.LEADERBOARDS) OnLoadLeaderboardsFailed("Feature 'LEADERBOARDS' is not available!");
}

void ISocialAdapter::ShowAchievements() {
  if (!featureMatrix.ACHIEVEMENTS) OnLoadAchievementsFailed("Feature 'ACHIEVEMENTS' is not available!");
}

void ISocialAdapter::Share(const std::map<std::string, std::string>&) {
  if (!featureMatrix.SHARE) OnShareFailed("Feature 'SHARE' is not available!");
}

// Listeners run before the flag is stored, so one that reads it during the event still sees the
// old value.
void ISocialAdapter::OnLoggedIn() {
  if (manager_) manager_->onLoggedIn_.Raise(socialType);
  PluginManager::SetUsesSocial(true);
}

void ISocialAdapter::OnLogInFailed(const std::string& error) {
  if (manager_) manager_->onLogInFailed_.Raise(socialType, error);
  PluginManager::SetUsesSocial(false);
}

// Leaves the stored flag as it is.
void ISocialAdapter::OnLoggedOut() {
  if (manager_) manager_->onLoggedOut_.Raise(socialType);
}

void ISocialAdapter::OnLogOutFailed(const std::string& error) {
  if (manager_) manager_->onLogOutFailed_.Raise(socialType, error);
  PluginManager::SetUsesSocial(false);
}

void ISocialAdapter::OnLoadedFriends() {
  if (manager_) manager_->onLoadedFriends_.Raise(socialType);
}

void ISocialAdapter::OnLoadFriendsFailed(const std::string& error) {
  if (manager_) manager_->onLoadFriendsFailed_.Raise(socialType, error);
}

void ISocialAdapter::OnLoadedAchievements() {
  if (manager_) manager_->onLoadedAchievements_.Raise(socialType);
}

void ISocialAdapter::OnLoadAchievementsFailed(const std::string& error) {
  if (manager_) manager_->onLoadAchievementsFailed_.Raise(socialType, error);
}

void ISocialAdapter::OnLoadedLeaderboards() {
  if (manager_) manager_->onLoadedLeaderboards_.Raise(socialType);
}

void ISocialAdapter::OnLoadLeaderboardsFailed(const std::string& error) {
  if (manager_) manager_->onLoadLeaderboardsFailed_.Raise(socialType, error);
}

void ISocialAdapter::OnShared() {
  if (manager_) manager_->onShared_.Raise(socialType);
}

void ISocialAdapter::OnShareFailed(const std::string& error) {
  if (manager_) manager_->onShareFailed_.Raise(socialType, error);
}

void ISocialAdapter::OnNotificationCompleted(const std::string& result) {
  if (manager_) manager_->onNotification_.Raise(socialType, result);
}

}  // namespace game
