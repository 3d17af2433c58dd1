/*
 * Offers a trial blob for a rewarded video and then makes the player wait before the next one.
 * Update compares the stored end time with the game clock and either counts down or puts the offer
 * up once. A press leads through OnClick to the video, and its result comes back in Rewarded,
 * which starts the next wait and opens the lab. `buttonAvailable` links the two sides: Update sets
 * it when the wait is over and Rewarded clears it.
 */
#include "game/lab/random_blob_timer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/screen_ids.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_events.h"
#include "game/lab/lab_support.h"
#include "game/lab/labor_panel.h"
#include "game/lab/sparkles.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;
using engine::ui::Text;

RandomBlobTimer* RandomBlobTimer::Build(RectTransform& parent, Vec2 position) {
  RectTransform* root = LabArt::Node(parent, "RandomBlob", position, Vec2(300, 220));
  auto* offer = root->gameObject().AddComponent<RandomBlobTimer>();
  Color violet = Color::FromHex(0x7B6CD9);
  offer->gradientImg = &LabArt::Layer(*root, "Glow", LabArt::kSoft, Vec2(0, 20), Vec2(340), LabArt::kGold.WithAlpha(0.5f))
                            ->gameObject();
  offer->shine = &LabArt::Layer(*root, "Shine", "shapes/star", Vec2(90, 80), Vec2(60), LabArt::kGold)->gameObject();
  offer->particle = &Sparkles::Build(*root, "Sparkles", LabArt::kGold, 6, 200)->gameObject();
  engine::ui::Button* button = LabArt::Button(*root, "RandomBlobButton", violet, Vec2(0), Vec2(260, 170));
  RectTransform& face = LabArt::Face(*button);
  // A mystery blob: a jelly drop with a question mark.
  LabArt::Layer(face, "BlobRim", LabArt::kBlob, Vec2(-60, 26), Vec2(96, 100), LabArt::Darker(violet, 0.6f));
  LabArt::Layer(face, "Blob", LabArt::kBlob, Vec2(-60, 28), Vec2(86, 90), LabArt::Lighter(violet, 0.45f));
  LabArt::Layer(face, "Gloss", LabArt::kSoft, Vec2(-76, 50), Vec2(28, 18), Color(1, 1, 1, 0.7f));
  LabArt::Bold(LabArt::Label(face, "Mark", "", 56, LabArt::kCream, Vec2(-60, 22), Vec2(80, 70)))->SetText("?");
  LabArt::VideoIcon(face, Vec2(50, 34), 70);
  offer->containerTimer = LabArt::Bold(LabArt::Label(face, "Text", "", 32, LabArt::kCream, Vec2(0, -50), Vec2(240, 50)));
  offer->button = button;
  engine::Handle<RandomBlobTimer> self = offer;
  // The listener is never removed, so it holds a handle and does nothing once the offer is
  // destroyed.
  engine::Forever(button->onClick().Add([self] {
    if (self) self->OnClick();
  }));
  return offer;
}

// The end time is read from the saved value on each enable, so a wait carries on after a restart.
// The button can become clickable here during a wait; the next Update switches it off again.
void RandomBlobTimer::OnEnable() {
  cooldown = ProtectedPlayerPrefs::GetLong(kCooldownKey, 0);
  LabSupport::SetClickable(button.Get(), LabSupport::Online());
}

void RandomBlobTimer::OnApplicationPause(bool paused) {
  if (!paused) LabSupport::SetClickable(button.Get(), LabSupport::Online());
}

void RandomBlobTimer::ShowUp(bool up) {
  for (auto& object : {shine, particle, gradientImg}) {
    if (object) object->SetActive(up);
  }
}

void RandomBlobTimer::Update() {
  clock_ += engine::Time::deltaTime();
  if (shine) shine->transform().SetLocalEulerAngles(Vec3(0, 0, clock_ * 40));
  // Once the offer is up, the time is not checked again until Rewarded clears the flag.
  if (buttonAvailable) return;
  const std::int64_t left = cooldown - TimeManager::Now();
  if (left <= 0) {
    if (containerTimer) containerTimer->SetText(LabSupport::Localized("ID_TRYRANDOM"));
    // When the wait ends offline the button stays unclickable until OnEnable or OnApplicationPause
    // finds a connection, because later updates return early.
    if (LabSupport::Online()) LabSupport::SetClickable(button.Get(), true);
    ShowUp(true);
    buttonAvailable = true;
    return;
  }
  const int seconds = static_cast<int>(left / TimeManager::TicksPerSecond % 60);
  // The label is rewritten only when the second changes: with 119.5 s left, 119 % 60 gives 59, and
  // the text stays until the value becomes 58.
  if (containerTimer && seconds != previewSec) containerTimer->SetText(LabSupport::Countdown(left));
  previewSec = seconds;
  LabSupport::SetClickable(button.Get(), false);
  ShowUp(false);
}

int RandomBlobTimer::EmptyGlass() const { return firstEmpty ? firstEmpty() : -1; }

void RandomBlobTimer::OnClick() {
  if (!LabSupport::Online()) {
    LabSupport::OpenMessage("ID_NO_NETWORK", true);
    return;
  }
  if (EmptyGlass() < 0) return;
  // The video can outlast this object, so its callback checks a handle instead of keeping a bare
  // pointer.
  engine::Handle<RandomBlobTimer> self = this;
  LabEvents::ShowVideo(TrelmAdPlacementType::RandomBlob, [self](bool completed) {
    if (self) self->Rewarded(completed);
  });
}

void RandomBlobTimer::Rewarded(bool completed) {
  LabEvents::ViewAds(TrelmAdPlacementType::RandomBlob, completed, "Blob");
  if (!completed) return;
  cooldown = TimeManager::Now() + minutes * TimeManager::TicksPerMinute;
  buttonAvailable = false;
  // No countdown second is -1, so the next Update writes the new countdown at once.
  previewSec = -1;
  ProtectedPlayerPrefs::SetLong(kCooldownKey, cooldown);
  // The glass is asked for again because the selector's answer may have changed during the video.
  // The wait is already saved at this point, so it runs even when no empty glass is left.
  const int glass = EmptyGlass();
  if (glass < 0) return;
  // The lab makes its blob in the carousel's selected glass when that one is
  // empty, else in the first empty glass, which is this one.
  if (BlobHolderManager* carousel = BlobHolderManager::Current()) {
    for (const auto& holder : carousel->BlobHolders()) {
      if (holder && holder->HasPlayerRecord() && holder->RecordIndex() == glass) holder->SetSelectedGlass();
    }
  }
  ScreenCalls::OpenPanel(ScreenIds::kLaborPanel, ValueTable{{LaborPanel::kRandomBlob, true}});
}

}  // namespace game
