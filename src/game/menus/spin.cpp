/*
 * Draws a reward wheel from Pie and runs a spin from the button press to the payout. Start
 * prepares the curve's area and the table of chances; SpinButton then takes a free slice, or
 * VideoSpin draws a weighted one after a rewarded video. StartSpin works out the speed and the
 * resting angle and starts Turn, which turns the wheel, applies the multiplier and hands over to
 * Win for the flashing and the closing. Pop scales the wheel in a routine of its own, alongside
 * the spin. The flag alreadySpinned refuses further videos until OnEnable clears it.
 */
#include "game/menus/spin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/level/game_state_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;

// How far a slice's label sits from the hub, as a share of the wheel's radius.
constexpr float kLabelRadius = 0.66f;
// Fades per second: one fade lasts 1 / 7.5, about 0.13 seconds, so the six fades in Win take about
// 0.8 seconds.
constexpr float kFlashSpeed = 7.5f;
constexpr float kPopSeconds = 0.25f;

void PlayOnce(CustomClip AudioConfigDatabase::*clip) {
  SoundManager* sounds = SoundManager::Instance();
  AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (sounds && audio) sounds->CreateOneShot(audio->*clip);
}

// The remainder keeps the sign of its input, so negative angles need a full turn added: 725 gives
// 5, and -30 gives 330.
float Wrap(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

}  // namespace

// With (1, 10), (3, 20), (0, 30), (2, 40) and r = 25, the sums run 10, 30 and slice 3 is picked.
// The comparison is strict, so a chance of 10 covers exactly the ten values 0 to 9. If the chances
// add up to less than 100, the values left over go to slice 0.
int Spin::DrawSector(const std::vector<std::pair<int, double>>& sorted, int r) {
  double sum = 0;
  for (const auto& [sector, chance] : sorted) {
    sum += chance;
    if (sum > r) return sector;
  }
  return 0;
}

float Spin::RestingRotation(float degrees) { return Wrap(-degrees); }

void Spin::Layout() {
  for (auto& image : SectorObjects) {
    if (image) engine::Destroy(&image->gameObject());
  }
  // Emptied before the holders are checked, so an early return leaves no handles to destroyed
  // images.
  SectorObjects.clear();
  if (!SectorHolder || !TextHolder) return;
  const float radius = std::min(SectorHolder->rect().width, SectorHolder->rect().height) / 2;
  // Running offset of the slices in degrees. With slices of 90 and 60, the second is turned by -90
  // and its label by -(90 + 30) = -120. Halving is in whole degrees, so a slice of 45 has its
  // label at 22.
  int start = 0;
  for (const Sector& sector : Pie) {
    ui::RectTransform* slice = ui::RectTransform::Create("Sector", SectorHolder.Get());
    slice->StretchToParent();
    slice->transform().SetLocalEulerAngles(engine::Vec3(0, 0, static_cast<float>(-start)));
    auto* image = slice->gameObject().AddComponent<ui::Image>();
    if (SectorTemplate) image->SetSprite(SectorTemplate->sprite());
    image->type = ui::Image::Type::Filled;
    image->fillMethod = ui::Image::FillMethod::Radial360;
    image->fillOrigin = ui::Image::kRadialTop;
    image->fillClockwise = true;
    // The whole disc is drawn for each slice and only its share is filled: 90 degrees give 0.25.
    image->fillAmount = static_cast<float>(sector.degree) / FULL_CIRCLE;
    image->SetColor(sector.color);
    image->raycastTarget = false;
    SectorObjects.emplace_back(image);

    // The label hangs straight up inside a parent as large as the holder, and the parent is
    // turned. That brings the label to the middle of its slice without computing its position by
    // sine and cosine.
    ui::RectTransform* spoke = ui::RectTransform::Create("Label", TextHolder.Get());
    spoke->StretchToParent();
    spoke->transform().SetLocalEulerAngles(engine::Vec3(0, 0, static_cast<float>(-(start + sector.degree / 2))));
    auto* label = ui::DefaultControls::CreateText(*spoke, sector.text, 64, engine::Color(1.0f, 0.99f, 0.95f));
    label->bold = true;
    label->wrap = false;
    label->rectTransform().SetSizeDelta(engine::Vec2(200, 90));
    label->rectTransform().SetAnchoredPosition(engine::Vec2(0, radius * kLabelRadius));
    label->raycastTarget = false;
    start += sector.degree;
  }
}

void Spin::Start() {
  // The area under the speed curve, which is the average speed factor of a turn; the default line
  // from 1 to 0 gives 0.5. CalculateSpinSpeed divides by it, so Start has to run before a spin.
  curveIntegral = animCurve.Integrate(0, 1, 100);
  sectorIDWithChance.clear();
  for (std::size_t i = 0; i < Pie.size(); ++i) {
    sectorIDWithChance.emplace_back(static_cast<int>(i), static_cast<double>(Pie[i].chancePercent));
  }
  // The stable sort keeps slices of equal chance in wheel order, so a given r picks the same slice
  // each time.
  std::stable_sort(sectorIDWithChance.begin(), sectorIDWithChance.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
}

void Spin::OnEnable() {
  alreadySpinned = false;
  if (trail) trail->SetActive(true);
  // Written directly instead of through SetOpen, so no Pop runs. The wheel is then switched on at
  // full size, because a finished spin leaves it inactive at scale 0.
  open_ = false;
  if (wheel) {
    wheel->gameObject().SetActive(true);
    wheel->transform().SetLocalScale(engine::Vec3(1));
  }
}

int Spin::FreeSector() { return engine::Random::Range(2, 4); }

void Spin::SpinButton(bool tutorial) {
  if (tutorial) {
    StartSpin(FreeSector());
    if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEATutorialAction(17, "17_点击多倍按钮_第6关");
    return;
  }
  // Counts 0 to 4 lead to a video, and each rewarded one adds 1; at 5 the spin is free and the
  // count returns to 0. The tutorial returns earlier and leaves the count untouched.
  if (engine::PlayerPrefs::GetInt(kSpinCountKey, 0) < kVideoSpinsPerFreeSpin) return VideoSpin();
  StartSpin(FreeSector());
  engine::PlayerPrefs::SetInt(kSpinCountKey, 0);
}

void Spin::VideoSpin() {
  if (alreadySpinned) return;
  AdManager* ads = PluginManager::ads();
  if (!ads) return;
  ads->ShowVideoAd(TrelmAdPlacementType::VideoSpin, eAdNetwork::Mediation,
                   [self = engine::Handle<Spin>(this)](bool rewarded) {
                     if (TrelmUtil* bridge = TrelmUtil::Instance()) {
                       bridge->LogEventViewAds(TrelmAdPlacementType::VideoSpin, rewarded, "Spin");
                     }
                     // A wheel left behind with its scene pays nothing.
                     if (!rewarded || !self || self->alreadySpinned) return;
                     const int sector = DrawSector(self->sectorIDWithChance, engine::Random::Range(0, 100));
                     // Counted only once the reward is granted, and saved before the wheel turns,
                     // so leaving during the animation does not lose the video.
                     engine::PlayerPrefs::SetInt(kSpinCountKey, engine::PlayerPrefs::GetInt(kSpinCountKey, 0) + 1);
                     engine::PlayerPrefs::Save();
                     self->StartSpin(sector);
                     AnalyticsManager::LogEvent("video-ad-watched", "spin sector ", sector);
                   });
}

void Spin::StartSpin(int sector) {
  // A slice outside the wheel changes nothing: the buttons stay usable and the spin is not used
  // up.
  if (sector < 0 || sector >= static_cast<int>(Pie.size())) {
    engine::Log::Warning("The wheel has no slice ", sector, "; it stays still");
    return;
  }
  SetOpen(true);
  SetButtons(false);
  alreadySpinned = true;
  target_ = sector;
  // Reads the wheel's present angle, so it has to run before the new turn moves it.
  CalculateSpinSpeed(sector);
  StopRoutine(turning_);
  turning_ = StartRoutine(Turn(sector));
}

float Spin::WheelRotation() const { return SpiningObject ? Wrap(SpiningObject->transform().localEulerAngles().z) : 0; }

// Finds the peak speed that makes the turn end exactly on the chosen point. The sum comes down to
// 360 * k + S + a + z0 degrees. With a curve area of 0.5, spinTime 4 and spinSpeed 1000, X is 2000
// and k is 5; for S + a = 100 and z0 = 30 the way is 1930 degrees and the speed 1930 / 4 / 0.5 =
// 965. From 30 the wheel ends at -1900, which is 260, the same as RestingRotation(100).
void Spin::CalculateSpinSpeed(int target) {
  const float X = curveIntegral * spinTime * spinSpeed;
  const int k = static_cast<int>(X / FULL_CIRCLE);
  int S = 0;
  for (int i = 0; i < target && i < static_cast<int>(Pie.size()); ++i) S += Pie[static_cast<std::size_t>(i)].degree;
  // A random whole degree within the slice, so the wheel does not stop at the same spot each time.
  // The lower limit of 1 keeps the range valid for a slice of 0 degrees.
  const int a = engine::Random::Range(0, std::max(1, Pie[static_cast<std::size_t>(target)].degree));
  const float z0 = WheelRotation();
  targetRotation_ = RestingRotation(static_cast<float>(S + a));
  const float denominator = spinTime * curveIntegral;
  // A flat curve or no time: the wheel jumps to its slice on the first frame.
  actualSpeed = denominator > 0 ? (X + (S + a - (X - FULL_CIRCLE * k)) + z0) / spinTime / curveIntegral : 0;
}

engine::Routine Spin::Turn(int sector) {
  co_await engine::Seconds{1};
  float t = 0;
  // Counts down the degrees to the next tick. From 180 the first tick comes after 540 degrees,
  // when the value reaches -360; later ones come after each further 360 or slightly more, as the
  // reset drops the frame's excess.
  float click = 180;
  while (t < 1) {
    const float dt = engine::Time::deltaTime();
    // Without a spin time, t reaches 1 in one step and the loop ends after a single frame.
    t += spinTime > 0 ? dt / spinTime : 1;
    const float step = actualSpeed * animCurve.Evaluate(std::min(t, 1.0f)) * dt;
    if (SpiningObject) SpiningObject->transform().Rotate(engine::Vec3(0, 0, -step));
    click -= step;
    if (std::abs(click) >= FULL_CIRCLE) {
      PlayOnce(&AudioConfigDatabase::spinWheelClikcSound);
      click = 0;
    }
    co_await engine::NextFrame{};
  }
  // The frame steps leave the wheel a few degrees off its aim: it settles
  // on the chosen point, so it never rests on a neighbour's border.
  if (SpiningObject) SpiningObject->transform().SetLocalEulerAngles(engine::Vec3(0, 0, targetRotation_));
  if (trail) trail->SetActive(false);
  if (GameStateController* state = GameStateController::Instance()) {
    // Applied before the celebration, so the payout does not depend on Win reaching its end.
    state->MultiplyReward(Pie[static_cast<std::size_t>(sector)].multiplyAmount);
  }
  co_await Win(sector);
}

engine::Routine Spin::Win(int sector) {
  PlayOnce(&AudioConfigDatabase::spinnerWin);
  // If Layout has made no image for the slice, the handle is empty and the flashes only take up
  // their time.
  engine::Handle<ui::Image> image =
      sector < static_cast<int>(SectorObjects.size()) ? SectorObjects[static_cast<std::size_t>(sector)]
                                                      : engine::Handle<ui::Image>();
  const engine::Color color = image ? image->color() : engine::Color(1, 1, 1);
  // The lambda refers to Win's own variables. That holds because Win waits for each fade to end;
  // started as a separate routine, a fade could outlive them.
  auto flash = [&](float from, float to) -> engine::Routine {
    for (float t = 0; t < 1;) {
      t = std::min(1.0f, t + kFlashSpeed * engine::Time::deltaTime());
      const float k = from + (to - from) * t;
      if (image) {
        image->SetColor(engine::Color::Lerp(color, engine::Color(1, 0.98f, 0.9f), k));
        image->transform().SetLocalScale(engine::Vec3(1 + 0.1f * k, 1 + 0.1f * k, 1));
      }
      co_await engine::NextFrame{};
    }
  };
  for (int i = 0; i < 3; ++i) {
    co_await flash(0, 1);
    co_await flash(1, 0);
  }
  co_await engine::Seconds{1};
  SetOpen(false);
  // Raised while the wheel is still shrinking, since Pop needs 0.25 seconds and is not waited for.
  // The buttons unlock 0.1 seconds later.
  runAfterReward_.Raise();
  co_await engine::Seconds{0.1f};
  SetButtons(true);
}

void Spin::SetOpen(bool open) {
  // A repeated request must not restart the animation. A real change stops the running Pop, and
  // the next one starts from the present scale, so the wheel turns back without a jump.
  if (open_ == open) return;
  open_ = open;
  StopRoutine(pop_);
  pop_ = StartRoutine(Pop(open));
}

// Open: the wheel swells a little into the spotlight; closed: it shrinks away.
engine::Routine Spin::Pop(bool open) {
  if (!wheel) co_return;
  const float from = wheel->transform().localScale().x;
  const float to = open ? 1.08f : 0.0f;
  for (float t = 0; t < 1;) {
    t = std::min(1.0f, t + engine::Time::deltaTime() / kPopSeconds);
    if (!wheel) co_return;
    // Eases in and out: at a quarter of the time the wheel has gone about 16 percent of the way,
    // at half the time 50 percent.
    const float s = from + (to - from) * (t * t * (3 - 2 * t));
    wheel->transform().SetLocalScale(engine::Vec3(s, s, 1));
    co_await engine::NextFrame{};
  }
  // Switched off only after the shrinking, which would not be seen otherwise.
  if (!open && wheel) wheel->gameObject().SetActive(false);
}

void Spin::SetButtons(bool interactable) {
  for (auto& button : buttons) {
    if (button) button->SetInteractable(interactable);
  }
}

}  // namespace game
