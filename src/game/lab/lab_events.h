#pragma once

#include <functional>
#include <string>

#include "game/services/ad_manager.h"

namespace game {

/// The lab's reports to the analytics and the publisher, and its rewarded
/// videos. Fire and forget; without the services nothing happens.
namespace LabEvents {

/// A blob was made (or a mix failed): the analytics "unlockCharacter", the
/// design event and the publisher's blob record.
void UnlockCharacter(const std::string& recipeName, bool onTrial);
/// Coins were spent (or refused) for `type`.
void UseCoin(const std::string& type, int amount, bool result);
/// A rewarded video ended; `forWhat` says what it paid for.
void ViewAds(TrelmAdPlacementType placement, bool result, const std::string& forWhat);
/// A visit or action in the glass container.
void BlobContainerAction(int index, const std::string& name);
/// The screen-visit record of a lab screen.
void ModuleVisit(int moduleId, const std::string& name);
/// The attribution event of a trial blob.
void TrialBlobAttribution();
/// The tutorial's attribution milestone; counted once per player.
void TutorialMilestone();

/// Requests a rewarded video of the lab's ad network; `onClosed` comes once,
/// when it closes, unless no video is ready (then never).
void ShowVideo(TrelmAdPlacementType placement, std::function<void(bool rewarded)> onClosed);

}  // namespace LabEvents

}  // namespace game
