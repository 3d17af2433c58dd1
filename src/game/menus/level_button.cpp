/*
 * Builds a level map's tube button and takes it from stored progress to the start of its level.
 * CheckState turns the gate and the stored star count into one state, and SetState hands that to
 * RefreshStateGraphics, which sets the tube material, lock and stars. A tap enters LoadLevel,
 * which may first send the map's blob travelling, and ends in LoadLevelAfterTransitionFinished,
 * where the energy is spent and the start can still be refused. The selector's levelStartedLoading
 * flag covers that whole path and holds off further taps. Awake has to clone the tube material
 * before a state can show on it.
 */
#include "game/menus/level_button.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/tutorial_struct.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/level/level_loader.h"
#include "game/menus/level_selector_panel.h"
#include "game/menus/lock_gate.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_pictograms.h"
#include "game/menus/menu_ids.h"
#include "game/menus/menu_materials.h"
#include "game/menus/menu_player.h"
#include "game/menus/level_button_manager.h"
#include "game/menus/moving_blob.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using P = Palette;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kTubeSize(150, 230);

// Takes a pointer to a member, so the caller names a clip without needing the database, which is
// looked up here. If either singleton is missing, the sound is skipped.
void PlaySound(const CustomClip AudioConfigDatabase::*clip) {
  SoundManager* sounds = SoundManager::Instance();
  AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (sounds && audio) sounds->CreateOneShot(audio->*clip);
}

// The little things that grow at a tube's foot: grass, a flower, a mushroom.
engine::GameObject* Decoration(ui::RectTransform& parent, int kind, Vec2 at) {
  ui::RectTransform* root = ui::RectTransform::Create("Deko", &parent);
  root->SetSizeDelta(Vec2(80));
  root->SetAnchoredPosition(at);
  auto circle = engine::Sprites::Get("shapes/circle");
  auto blade = engine::Sprites::Get("shapes/triangle");
  switch (kind) {
    case 0:
      for (auto [x, h, turn] : {std::tuple{-16.f, 46.f, 14.f}, std::tuple{0.f, 62.f, 0.f}, std::tuple{16.f, 44.f, -16.f}}) {
        // Adding half the height to -30 stands blades of different heights on one line: a height
        // of 46 is centred at -7 and one of 62 at 1, both with their foot at -30 before the turn.
        ui::Image* leaf = MenuArt::Picture(*root, "Blade", blade, Vec2(20, h), Color::FromHex(0x4FA84A),
                                           Vec2(x, -30 + h / 2));
        leaf->transform().SetLocalEulerAngles(Vec3(0, 0, turn));
      }
      break;
    case 1: {
      MenuArt::Picture(*root, "Stem", engine::Sprites::Get("shapes/rounded"), Vec2(6, 40), Color::FromHex(0x4FA84A),
                       Vec2(0, -14));
      for (int i = 0; i < 5; ++i) {
        // 1.2566 radians is a fifth of a full turn, which spreads the five petals evenly on a ring
        // of radius 12 around the flower's heart at (0, 14).
        float a = i * 1.2566f;
        MenuArt::Picture(*root, "Petal", circle, Vec2(20), Color::FromHex(0xF6A4C8),
                         Vec2(std::cos(a) * 12, 14 + std::sin(a) * 12));
      }
      MenuArt::Picture(*root, "Heart", circle, Vec2(14), Color::FromHex(0xFFD84A), Vec2(0, 14));
      break;
    }
    default:
      MenuArt::Picture(*root, "Stalk", engine::Sprites::Get("shapes/rounded"), Vec2(18, 26), Color::FromHex(0xF5EBDD),
                       Vec2(0, -20));
      MenuArt::Picture(*root, "Cap", circle, Vec2(48, 34), Color::FromHex(0xE8574F), Vec2(0, 0));
      MenuArt::Picture(*root, "Dot", circle, Vec2(10), Color(1, 1, 1, 0.9f), Vec2(-9, 4));
      MenuArt::Picture(*root, "Dot", circle, Vec2(8), Color(1, 1, 1, 0.9f), Vec2(10, 6));
      break;
  }
  return &root->gameObject();
}

engine::GameObject* Sparkles(ui::RectTransform& parent, Vec2 at) {
  ui::RectTransform* root = ui::RectTransform::Create("StarSparkle", &parent);
  root->SetSizeDelta(Vec2(120));
  root->SetAnchoredPosition(at);
  MenuArt::Picture(*root, "Glow", MenuPictograms::Glow(), Vec2(120), Color(1.0f, 0.92f, 0.5f, 0.8f));
  for (auto [x, y, s] : {std::tuple{-40.f, 24.f, 18.f}, std::tuple{38.f, 30.f, 14.f}, std::tuple{30.f, -34.f, 16.f},
                         std::tuple{-30.f, -30.f, 12.f}}) {
    MenuArt::Picture(*root, "Spark", engine::Sprites::Get("shapes/star"), Vec2(s), Color(1, 1, 0.85f), Vec2(x, y));
  }
  // Hidden until PlayStarPS runs the effect, which hides it again at the end.
  root->gameObject().SetActive(false);
  return &root->gameObject();
}

}  // namespace

LevelButton* LevelButton::Build(ui::RectTransform& parent) {
  ui::RectTransform* root = ui::RectTransform::Create("LevelButton", &parent);
  root->SetSizeDelta(Vec2(210, 400));
  auto* hit = root->gameObject().AddComponent<ui::Image>();
  // Fully transparent: this image is there to give the button a tap area of 210 by 400, larger
  // than the tube. The tube's own raycastTarget is turned off below so that it doesn't take the
  // taps.
  hit->SetColor(Color(1, 1, 1, 0));
  auto* press = root->gameObject().AddComponent<ui::Button>();
  press->targetGraphic = hit;
  press->transition = ui::Selectable::Transition::None;
  root->gameObject().AddComponent<GuiButton>();
  auto* button = root->gameObject().AddComponent<LevelButton>();

  const int kinds[] = {0, 1, 2};
  for (int kind : kinds) {
    // The flower stands on the left and the other two share one spot on the right. They don't
    // collide, because ShowOneDecoration shows at most one at a time.
    engine::GameObject* deko = Decoration(*root, kind, Vec2(kind == 1 ? -86 : 84, -112));
    deko->SetActive(false);
    button->deko.emplace_back(deko);
  }

  // The tube's look is all in its material; the image only gives it a place.
  ui::Image* tube = ui::DefaultControls::CreateImage(*root, kTubeSize);
  tube->gameObject().SetName("Tube");
  tube->rectTransform().SetAnchoredPosition(Vec2(0, -6));
  tube->raycastTarget = false;
  tube->material = MenuMaterials::LevelTube();
  tube->material->SetFloat("_Aspect", kTubeSize.x / kTubeSize.y);
  button->levelTube = tube;
  ui::RectTransform* blob = ui::RectTransform::Create("BlobPosition", root);
  blob->SetAnchoredPosition(Vec2(0, 86));
  button->blobPosition = blob;

  ui::RectTransform* stars = ui::RectTransform::Create("Stars", root);
  stars->SetAnchoredPosition(Vec2(0, -212));
  engine::Handle<ui::Image>* slots[] = {&button->star1, &button->star2, &button->star3};
  engine::Handle<engine::GameObject>* sparkles[] = {&button->star1PS, &button->star2PS, &button->star3PS};
  for (int i = 0; i < 3; ++i) {
    // Gives x = -52, 0 and 52, with the middle star 8 units lower.
    const Vec2 at((i - 1) * 52.0f, i == 1 ? -8.0f : 0.0f);
    // This star is kept in no handle, so SetStars can't hide it. It stays as the empty place when
    // the filled star laid over it is switched off.
    MenuArt::Star(*stars, 48, false)->rectTransform().SetAnchoredPosition(at);
    ui::Image* star = MenuArt::Star(*stars, 48, true);
    star->rectTransform().SetAnchoredPosition(at + Vec2(0, -1.6f));
    *slots[i] = star;
    *sparkles[i] = Sparkles(*stars, at);
  }

  ui::RectTransform* badge = ui::RectTransform::Create("NumberBadge", root);
  badge->SetAnchoredPosition(Vec2(0, -146));
  badge->SetSizeDelta(Vec2(86));
  auto circle = engine::Sprites::Get("shapes/circle");
  MenuArt::Picture(*badge, "Shadow", MenuPictograms::SoftShadow(), Vec2(96, 30), Color(0.1f, 0.1f, 0.2f, 0.3f), Vec2(0, -40));
  MenuArt::Picture(*badge, "Rim", circle, Vec2(86), Color(0.74f, 0.7f, 0.66f));
  MenuArt::Picture(*badge, "Face", circle, Vec2(78), P::panel, Vec2(0, 2));
  ui::Text* number = ui::DefaultControls::CreateText(*badge, "1", 44, P::text);
  number->bold = true;
  number->wrap = false;
  number->rectTransform().SetSizeDelta(Vec2(86));
  button->levelNumberText = number;
  ui::RectTransform* lock = ui::RectTransform::Create("Lock", badge);
  MenuArt::Place(*lock, Vec2(1, 1), Vec2(18, 16), Vec2(50));
  MenuArt::Picture(*lock, "Disc", circle, Vec2(50), P::text);
  MenuArt::Icon(*lock, MenuIcon::Lock, Vec2(32), P::lightText);
  lock->gameObject().SetActive(false);
  button->lockIcon = &lock->gameObject();

  ui::RectTransform* blueprints = ui::RectTransform::Create("Blueprint", root);
  blueprints->SetAnchoredPosition(Vec2(86, 30));
  blueprints->SetSizeDelta(Vec2(80));
  button->blueprintContainer = blueprints;
  return button;
}

void LevelButton::Awake() {
  // Every tube draws with values of its own.
  if (levelTube && levelTube->material) {
    // Until this clone exists, SetState only records the state and RefreshStateGraphics leaves the
    // material alone, so values for one level never reach a material that other tubes may share.
    instantiatedMat = levelTube->material->Clone();
    levelTube->material = instantiatedMat;
  }
  if (auto* press = GetComponent<ui::Button>()) clicked_ = press->onClick().Add(this, &LevelButton::LoadLevel);
}

void LevelButton::ShowOneDecoration() {
  // A closed or missing gate returns before anything is hidden, so the decorations stay as they
  // were.
  if (!gate || !gate->Unlocked() || deko.empty()) return;
  for (auto& item : deko) {
    if (item) item->SetActive(false);
  }
  // The distribution includes both ends, hence size - 1. The empty list has to be ruled out above,
  // because 0 - 1 would wrap to a huge index.
  const auto pick = std::uniform_int_distribution<std::size_t>(0, deko.size() - 1)(random_);
  if (deko[pick]) deko[pick]->SetActive(true);
}

void LevelButton::HideStarEffects() {
  for (const auto& sparkle : {star1PS, star2PS, star3PS}) {
    if (sparkle) sparkle->SetActive(false);
  }
}

void LevelButton::Initialize() {
  // CheckState picks a decoration again, so an unlocked button picks twice here and the second
  // pick is what shows. This matters when a seeded sequence is compared.
  ShowOneDecoration();
  HideStarEffects();
  CheckState();
  LevelButtonManager* map = LevelButtonManager::Instance();
  // Relies on CheckState having just read levelStarNumber. The flag on the map is shared by its
  // buttons, so the first one initialised without stars takes the highlight and the rest skip it.
  if (map && !map->tutorialHighlighted && levelStarNumber == 0 &&
      menu_player::TutorialState() <= static_cast<int>(TutorailStates::levelSelect)) {
    if (levelTube && instantiatedMat) {
      // A second copy, made after CheckState so that it already carries the current fill and cork
      // values. Later refreshes write to instantiatedMat and become visible once
      // SetInstenceMaterial puts that one back.
      auto highlighted = instantiatedMat->Clone();
      highlighted->SetFloat(highlightProperty, 1);
      levelTube->material = highlighted;
    }
    TutorialStruct step(&gameObject(), 1, true);
    // The popup may close after the button is gone, so the callback holds a handle and tests it.
    engine::Handle<LevelButton> self(this);
    step.closeFunction = [self] {
      if (self) self->SetInstenceMaterial();
    };
    if (VrelPanelManagerBase* manager = VrelPanelManagerBase::Instance()) manager->OpenTutorialPopup(1.0f, step, nullptr);
    map->tutorialHighlighted = true;
  }
  RefreshStateGraphics();
}

void LevelButton::CheckState() {
  levelStarNumber = ProtectedPlayerPrefs::GetInt(level + "_stars", 0);
  ShowOneDecoration();
  HideStarEffects();
  LevelButtonState state = LevelButtonState::inactive;
  if (gate && gate->Unlocked()) {
    // A stored count of 0 or less reads as unlocked, and one of 3 or more as star3. The locked
    // state isn't produced here: a closed or missing gate gives inactive.
    state = levelStarNumber <= 0   ? LevelButtonState::unlocked
            : levelStarNumber == 1 ? LevelButtonState::star1
            : levelStarNumber == 2 ? LevelButtonState::star2
                                   : LevelButtonState::star3;
  }
  SetState(state);
  // Comes after the normal state so that it wins, even over a closed gate. levelStarNumber keeps
  // the stored count.
  if (ConfigDatabase::completeAll) SetState(LevelButtonState::star3);
  if (levelNumberText) levelNumberText->SetText(std::to_string(levelNumber));
}

void LevelButton::SetState(LevelButtonState state) {
  currentState = state;
  if (instantiatedMat) RefreshStateGraphics();
}

void LevelButton::RefreshStateGraphics() {
  struct Look {
    int filled;
    float fill;
    float close;
    int stars;
  };
  Look look{0, 0, 1, 0};
  switch (currentState) {
    case LevelButtonState::inactive:
    // Both states look the same: an empty tube, fully corked, with the lock shown and no stars.
    case LevelButtonState::locked: look = {0, 0, 1, 0}; break;
    case LevelButtonState::unlocked: look = {0, 0, 0, 0}; break;
    case LevelButtonState::star1: look = {1, oneStarFillAmount, 0, 1}; break;
    case LevelButtonState::star2: look = {1, twoStarFillAmount, 0, 2}; break;
    case LevelButtonState::star3: look = {1, threeStarFillAmount, 0, 3}; break;
  }
  if (instantiatedMat) {
    instantiatedMat->SetInt(filledTubeProperty, look.filled);
    instantiatedMat->SetFloat(fillAmountProperty, look.fill);
    instantiatedMat->SetFloat(closingAnimatedProperty, look.close);
  }
  // The lock follows the cork value, so a new state needs only its row in the switch above to keep
  // the two in step.
  if (lockIcon) lockIcon->SetActive(look.close > 0);
  SetStars(look.stars);
}

void LevelButton::SetStars(int amountOfStars) {
  if (star1) star1->gameObject().SetActive(amountOfStars > 0);
  if (star2) star2->gameObject().SetActive(amountOfStars > 1);
  if (star3) star3->gameObject().SetActive(amountOfStars > 2);
}

void LevelButton::ExpandTube(float expansionTime, bool downWards, float waitingTime) {
  if (gameObject().activeInHierarchy()) StartRoutine(Expand(expansionTime, downWards, waitingTime));
}

engine::Routine LevelButton::Expand(float expansionTime, bool downWards, float waitingTime) {
  if (waitingTime > 0) co_await engine::Seconds{waitingTime};
  SoundManager* sounds = SoundManager::Instance();
  AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (sounds && audio) sounds->LoopUntilStopped(audio->inJelly, kJellyLoop);
  float t = 0;
  // Going down, the value rises from 0 to 1, and otherwise it falls from 1 to 0. Halfway through,
  // at 0.25 of 0.5 seconds, both give 0.5. The test includes equality, so a time of 0 still runs
  // one pass and sets the end value.
  while (t <= expansionTime) {
    t += engine::Time::deltaTime();
    const float share = expansionTime > 0 ? t / expansionTime : 1;
    if (instantiatedMat) instantiatedMat->SetFloat(animatedExpandingProperty, downWards ? share : 1 - share);
    co_await engine::NextFrame{};
  }
}

void LevelButton::LoadLevel() {
  GuiPanelManager* manager = GuiPanelManager::Instance();
  // Reported before the checks below, so a tap made under the tutorial popup counts even when the
  // level doesn't start.
  if (manager && manager->GetTopPopup() == ScreenIds::kTutorialPopup) {
    if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEATutorialAction(16, "16_点击第六关进入");
  }
  LevelSelectorPanel* selector = LevelSelectorPanel::Instance();
  // A start is already under way, perhaps from another button, and a second one would restart the
  // blob's travel and spend another point.
  if (selector && selector->levelStartedLoading) return PlaySound(&AudioConfigDatabase::levelButtonFailed);
  // Depends on the enum's order: inactive (0) and locked (1) lie below unlocked (2), and the star
  // states above it. A new state has to be placed with this in mind.
  if (currentState < LevelButtonState::unlocked) return;
  BlobStruct* blob = menu_player::SelectedBlob();
  // This only looks at the energy. The point is taken after the travel, where the amount is
  // checked again because it may have changed by then.
  if (!blob || blob->Energy() <= 0) return OpenEnergyPopup();
  if (selector) {
    selector->EnergyUseVisuals();
    // Set before the travel starts, so taps made while the blob is moving are turned away. The
    // success path leaves it set, and a refusal clears it.
    selector->levelStartedLoading = true;
    ProtectedPlayerPrefs::SetString(std::to_string(selector->selectedWorld) + menu_ids::kLastPlayedLevelName, level);
  }
  // The button can be destroyed while the blob is on its way, so the arrival callback tests a
  // handle.
  engine::Handle<LevelButton> self(this);
  auto arrived = [self] {
    if (self) self->LoadLevelAfterTransitionFinished();
  };
  if (selector && selector->movingBlob) {
    selector->movingBlob->Travel(this, arrived);
  } else {
    // With no blob to wait for, the start is attempted right here, before the click sound below.
    arrived();
  }
  PlaySound(&AudioConfigDatabase::levelButtonClicked);
}

void LevelButton::OpenEnergyPopup() {
  PlaySound(&AudioConfigDatabase::levelButtonFailed);
  PlayerData* data = menu_player::Data();
  GuiPanelManager* manager = GuiPanelManager::Instance();
  if (!manager) return;
  // The popup gets the button's handle along with the level's name and number. Without player data
  // the glass index falls back to 0.
  manager->OpenPopup(ScreenIds::kEnergyPopup, ValueTable{{"glassIndex", data ? data->SelectedBlobId() : 0},
                                                        {"levelName", level},
                                                        {"levelIndex", levelNumber},
                                                        {"levelButton", engine::Handle<LevelButton>(this)}});
}

void LevelButton::LoadLevelAfterTransitionFinished() {
  LevelSelectorPanel* selector = LevelSelectorPanel::Instance();
  BlobStruct* blob = menu_player::SelectedBlob();
  const int world = selector ? selector->selectedWorld : 0;
  // The point is spent before the launcher saves the profile, and given
  // back whole (refill timer included) when the start is refused.
  std::optional<BlobStruct> before;
  // A copy of the whole struct, since adding 1 back to the energy wouldn't restore the refill
  // timer that DecreaseEnergy may have changed.
  if (blob) before = *blob;
  const bool spent = blob && blob->DecreaseEnergy(1);
  // When no point could be spent, the short circuit keeps the loader from being called at all.
  if (spent && LevelLoader::LoadLevel(level, levelNumber, world, false)) return;
  if (blob && before) *blob = *before;
  engine::Log::Warning("The start of level ", level, " was refused; no energy was spent");
  // Written again because the profile on disk may already hold the reduced energy. If nothing was
  // spent, there is nothing to put right.
  if (Profile* profile = Profile::Instance(); profile && spent) profile->Save(false);
  if (selector) {
    // Without this reset each later tap would stop at the loading check in LoadLevel and play the
    // failure sound.
    selector->levelStartedLoading = false;
    selector->SetupEnergyIndicator();
  }
  // The popup is for missing energy or a missing blob. When the loader itself refused, the warning
  // above is all that is reported.
  if (!spent) OpenEnergyPopup();
}

engine::GameObject* LevelButton::GetStarPS(int id) const {
  // An id outside the range goes to the nearest star: 0 gives the first and 7 the third. The
  // result can still be null if that star has no sparkle.
  const int clamped = std::clamp(id, 1, 3);
  return (clamped == 1 ? star1PS : clamped == 2 ? star2PS : star3PS).Get();
}

void LevelButton::PlayStarPS(int id) {
  engine::GameObject* sparkle = GetStarPS(id);
  // The sparkle is tested here because the routine's first step uses it without a check of its
  // own.
  if (sparkle && gameObject().activeInHierarchy()) StartRoutine(Sparkle(sparkle));
}

engine::Routine LevelButton::Sparkle(engine::Handle<engine::GameObject> sparkle) {
  sparkle->SetActive(true);
  float t = 0;
  // The scale grows from about 0.6 to about 1.2 in 0.6 seconds. Unscaled time keeps the effect
  // running while game time is slowed or paused, and the handle is tested again after each wait
  // because the sparkle may be gone.
  while (t < 0.6f && sparkle) {
    t += engine::Time::unscaledDeltaTime();
    const float s = 0.6f + t;
    sparkle->transform().SetLocalScale(Vec3(s, s, 1));
    co_await engine::NextFrame{};
  }
  if (sparkle) sparkle->SetActive(false);
}

void LevelButton::SetInstenceMaterial() {
  if (levelTube && instantiatedMat) levelTube->material = instantiatedMat;
}

}  // namespace game
