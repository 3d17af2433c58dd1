/*
 * Builds a checkpoint, fits its light beam to the space above it and records the run when the
 * current blob passes. BuildTemplate paints the sprites and assembles the parts; SetPosition then
 * places the item, and FitBeam casts a ray upward to size the trigger and the light together. A
 * valid entry in OnTriggerEnter2D marks the checkpoint used, copies the run into the shared cpData
 * and only then raises the event. The used_ flag, the trigger and the light's look change together
 * in SetActive, which a restart also calls to make the checkpoint fresh.
 */
#include "game/run/check_point.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/object_parts.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kCell = LevelManager::GRID_SIZE;
constexpr float kHalfCell = LevelManager::GRID_HALF_SIZE;
constexpr int kBeamOrder = 2;
constexpr int kPadOrder = 7;
constexpr int kSparkOrder = 8;
constexpr const char* kBeamSprite = "checkpoint/beam";
constexpr const char* kPadSprite = "checkpoint/pad";
constexpr const char* kSparkSprite = "checkpoint/spark";
// Fresh: a cool, inviting light; used: the warm light of a safe place.
constexpr Color kFreshLight = Color::FromHex(0xB8F3FF, 0.9f);
constexpr Color kUsedLight = Color::FromHex(0xFFE08A, 0.9f);
constexpr Color kOutline = Color::FromHex(0x2C2440);
constexpr float kPixelsPerUnit = 60;
constexpr float kBeamWidth = 1.9f;
// The trigger is narrower than the light, so the blob is well inside when it counts.
constexpr float kTriggerWidth = 0.8f;
// Where a continued run respawns: the blob's centre a little above the cell's floor.
constexpr float kSpawnAboveFloor = 1.0f;

// Turns a signed distance to an edge into opacity with a one-pixel soft border: -0.5 or less gives
// 1, 0 gives 0.5, and 0.5 or more gives 0.
float Coverage(float distancePixels) { return std::clamp(0.5f - distancePixels, 0.0f, 1.0f); }

// Clamping first keeps values outside 0 to 1 from wrapping when narrowed to a byte; 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Signed distance from p to a box with rounded corners, negative inside. For a half size of (54,
// 12) and radius 10, the centre gives q = (-44, -2), so the result is 0 - 2 - 10 = -12, the
// distance to the nearer edge.
float RoundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A picture painted pixel by pixel; `shade` gets the pixel's centre in
// pixels from the lower-left corner. Made once per engine.
void Make(const char* name, int width, int height, Vec2 pivot, const std::function<Color(Vec2)>& shade) {
  // The first picture registered under a name stays; later calls return before painting, so
  // building the template again costs little.
  if (engine::Sprites::Has(name)) return;
  engine::Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Image rows run from the top while the shader's y runs upward, hence the flip: in a
      // 40-pixel-high picture, row 0 is sampled at y = 39.5.
      const Color c = shade({x + 0.5f, height - y - 0.5f});
      std::uint8_t* out = image.Pixel(x, y);
      out[0] = Byte(c.r);
      out[1] = Byte(c.g);
      out[2] = Byte(c.b);
      out[3] = Byte(c.a);
    }
  }
  engine::Sprites::Register(
      name, engine::Sprite::Create(engine::Texture::FromImage(image), {}, pivot, kPixelsPerUnit));
}

void RegisterSprites() {
  // The beam: a bright core fading softly to its sides and its ends, white so
  // that the renderer's colour lights it.
  Make(kBeamSprite, 64, 64, Vec2(0.5f), [](Vec2 p) {
    // Opacity depends on x alone, from 0 at the middle to 1 at the sides. The core is full up to
    // 0.18 and gone at 0.3. Core and glow add up to 1.5 in the middle, so the sum is capped at 1.
    const float across = std::abs(p.x - 32) / 32;
    const float core = std::clamp((0.3f - across) / 0.12f, 0.0f, 1.0f);
    const float glow = std::pow(std::max(0.0f, 1 - across), 1.6f) * 0.6f;
    return Color(1, 1, 1, std::min(1.0f, core * 0.9f + glow));
  });
  // The pad the beam rises from: a rounded metal plate with a lit slot.
  Make(kPadSprite, 120, 40, Vec2(0.5f, 0.0f), [](Vec2 p) {
    const float plate = RoundedBox(p, {60, 16}, {54, 12}, 10);
    const float slot = RoundedBox(p, {60, 22}, {30, 3.5f}, 3.5f);
    const float inside = Coverage(plate);
    // Pixels outside the plate get a soft shadow around a slightly lower, flatter box. It peaks at
    // 0.3 on that box's edge and drops to about 0.11 five pixels away.
    if (inside <= 0) {
      const float shadow = std::exp(-std::pow(RoundedBox(p, {60, 10}, {54, 8}, 8) / 5, 2.0f)) * 0.3f;
      return Color(0.1f, 0.06f, 0.16f, shadow);
    }
    const Color top = Color::FromHex(0xD9E4F2);
    const Color below = Color::FromHex(0x8A98B8);
    // The shading runs from y = 4 to y = 28, which is the plate's full height: its centre at 16,
    // plus and minus 12.
    Color c = Color::Lerp(below, top, std::clamp((p.y - 4) / 24, 0.0f, 1.0f));
    c = Color::Lerp(c, kOutline, Coverage(plate + 3));
    c = Color::Lerp(c, kOutline, 1 - Coverage(-plate - 3) * 1.0f);
    c = Color::Lerp(c, Color::FromHex(0xFFFFFF), Coverage(slot) * 0.9f);
    // Set last, because the colour blends above also blend alpha; the plate's own coverage must
    // decide the soft edge.
    c.a = inside;
    return c;
  });
  // A four-pointed sparkle that floats in a fresh beam.
  Make(kSparkSprite, 48, 48, Vec2(0.5f), [](Vec2 p) {
    const Vec2 q = glm::abs(p - Vec2(24));
    // The exponent below 1 bends the sides inward and leaves four points. The value is -1 at the
    // centre and 0 at a tip 22 pixels out, but along a diagonal it already reaches 0 near 7 pixels
    // on each axis.
    const float star = std::pow(q.x / 22, 0.6f) + std::pow(q.y / 22, 0.6f) - 1;
    const float halo = std::max(0.0f, 1 - glm::length(p - Vec2(24)) / 20) * 0.45f;
    // Multiplying by 14 stretches the unitless value to roughly pixel scale, so Coverage gives a
    // narrow edge. Taking the larger of star and halo keeps the glow from brightening the star's
    // body.
    return Color(1, 1, 1, std::max(Coverage(star * 14), halo));
  });
}

// The tag alone is not enough: the collider must also belong to the character the handler
// currently names, so another object with the player tag does not trigger a checkpoint. With no
// handler or character the answer is false.
bool IsCurrentBlob(const engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(CharacterMover::kPlayerTag)) return false;
  const CharacterHandler* handler = CharacterHandler::Instance();
  const CharacterMover* blob = handler ? handler->ActualCharacter() : nullptr;
  return blob && other.gameObject().transform().IsChildOf(&blob->gameObject().transform());
}

}  // namespace

GameObject* CheckPoint::BuildTemplate() {
  // The sprites must be registered before the parts below ask for them by name.
  RegisterSprites();
  GameObject* root = GameObject::Create("Checkpoint");
  auto* item = root->AddComponent<CheckPoint>();
  auto* trigger = root->AddComponent<engine::BoxCollider2D>();
  trigger->SetIsTrigger(true);
  // One cell high is only a starting size; FitBeam replaces the height and keeps the width.
  trigger->SetSize({kTriggerWidth, kCell});
  item->collider = trigger;
  GameObject* light = NewChild("Beam", *root);
  auto* beam = AddSprite(*light, kBeamSprite, kBeamOrder, kFreshLight);
  // Sliced mode lets FitBeam set the light's size directly without touching the object's scale.
  beam->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
  beam->SetSize({kBeamWidth, kCell});
  item->beam = beam;
  GameObject* pad = NewChild("Bottom", *root, {0, -kHalfCell, 0});
  AddSprite(*NewChild("Pad", *pad), kPadSprite, kPadOrder);
  item->bottom = pad;
  GameObject* cap = NewChild("Top", *root, {0, kHalfCell, 0});
  GameObject* capPad = NewChild("Pad", *cap);
  // The same plate is turned upside down, so it hangs from the ceiling instead of standing on it.
  capPad->transform().SetLocalScale({1, -1, 1});
  AddSprite(*capPad, kPadSprite, kPadOrder);
  item->top = cap;
  GameObject* sparkle = NewChild("Sparkle", *root, {0, 0.4f, 0});
  sparkle->transform().SetLocalScale({0.8f, 0.8f, 1});
  AddSprite(*sparkle, kSparkSprite, kSparkOrder, Color::FromHex(0xE8FBFF));
  item->visualEffect = sparkle;
  item->spawnPoint = NewChild("SpawnPoint", *root, {0, -kHalfCell + kSpawnAboveFloor, 0});
  return root;
}

void CheckPoint::Awake() {
  if (!collider) collider = GetComponent<engine::BoxCollider2D>();
  // The width is remembered here because FitBeam rewrites the whole box size on every fit.
  if (const engine::BoxCollider2D* box = collider.Get()) colliderWidth_ = box->size().x;
}

void CheckPoint::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  LevelItem::Init(grid, x, y, w, h);
  // One cell, whatever run of cells the builder merged.
  width = height = 1;
}

void CheckPoint::SetPosition(int x, int y) {
  LevelItem::SetPosition(x, y);
  // Half a cell is added on both axes to reach the cell's centre, so column 3 ends up 3.5 cells
  // from the origin. This must come before FitBeam, which measures from the transform.
  transform().SetPosition({static_cast<float>(map_x) * kCell + kHalfCell, static_cast<float>(map_y) * kCell + kHalfCell, 0});
  FitBeam();
}

void CheckPoint::FitBeam() {
  LevelManager* level = LevelManager::Instance();
  // Copies in an editor group stand on no level.
  if (!level || !vrelAtlas || level->Atlas().get() != vrelAtlas) return;
  const Vec3 at = transform().position();
  // If the ray meets nothing that counts, the beam ends at the top of the level.
  float ceiling = static_cast<float>(level->Height()) * kCell;
  // The first accepted hit ends the search, so this relies on the hits coming nearest first.
  // Triggers are ignored, which means only solid colliders can stop the beam.
  for (const engine::RaycastHit2D& hit :
       engine::Physics2D::RaycastAll(Vec2(at), {0, 1}, engine::Physics2D::Infinity, engine::Physics2D::AllLayers,
                                     engine::QueryTriggers::Ignore)) {
    const GameObject& owner = hit.collider->gameObject();
    // Items a rebuild dropped keep their colliders until the end of the frame.
    if (&owner == &gameObject() || owner.CompareTag(CharacterMover::kPlayerTag) || owner.IsDestroying()) continue;
    ceiling = hit.point.y;
    break;
  }
  // The ray starts at the cell's centre, but the beam starts at the cell's floor and is at least
  // one cell high. In cells: a centre at 2.5 and a ceiling at 6 give a floor of 2, a height of 4,
  // a middle of 4 and an offset of 1.5.
  const float floor = at.y - kHalfCell;
  const float height = std::max(ceiling - floor, kCell);
  center = floor + height / 2;
  visualOffset.y = center - at.y;
  visualSize = {std::max(visualSize.x, kCell), height};
  if (engine::BoxCollider2D* box = collider.Get()) {
    box->SetSize({colliderWidth_, height});
    // The item itself stays in its cell, so the box is shifted up to cover the same span as the
    // light.
    box->SetOffset({0, center - at.y});
  }
  // Moves a part to a world height and leaves x and z as they are; unset parts are skipped.
  auto place = [&](const engine::Handle<GameObject>& object, float y) {
    if (GameObject* o = object.Get()) {
      const Vec3 p = o->transform().position();
      o->transform().SetPosition({p.x, y, p.z});
    }
  };
  place(top, floor + height);
  place(bottom, floor);
  if (engine::SpriteRenderer* light = beam.Get()) {
    light->transform().SetPosition({at.x, center, at.z});
    light->SetSize({kBeamWidth, height});
  }
}

// Returns an empty list when there is no level. Items already marked for destruction are left out,
// since the level can still list them.
std::vector<CheckPoint*> CheckPoint::InLevel() {
  std::vector<CheckPoint*> found;
  if (const LevelManager* level = LevelManager::Instance()) {
    for (CheckPoint* item : level->GetItems<CheckPoint>()) {
      if (!item->gameObject().IsDestroying()) found.push_back(item);
    }
  }
  // Column decides first and row breaks ties: cells (4, 1), (2, 7) and (4, 0) come out as (2, 7),
  // (4, 0), (4, 1).
  std::sort(found.begin(), found.end(), [](const CheckPoint* a, const CheckPoint* b) {
    return a->PosX() != b->PosX() ? a->PosX() < b->PosX() : a->PosY() < b->PosY();
  });
  return found;
}

std::optional<engine::Rect> CheckPoint::VisualArea() const {
  const Vec2 corner = VisualPosition();
  return engine::Rect{corner.x, corner.y, visualSize.x, visualSize.y};
}

Vec2 CheckPoint::VisualPosition() const {
  // The offset leads from the item to the beam's middle, and half the size leads back to the
  // corner. With the numbers from the fit, 2.5 + 1.5 - 2 gives 2, the floor.
  return Vec2(transform().position()) + visualOffset - visualSize / 2.0f;
}

// Falls back to the item's own centre when the spawn child is gone.
Vec3 CheckPoint::SpawnPosition() const {
  if (const GameObject* spawn = spawnPoint.Get()) return spawn->transform().position();
  return transform().position();
}

Vec3 CheckPoint::TopPosition() const {
  if (const GameObject* cap = top.Get()) return cap->transform().position();
  // Without the cap object, the top of the item's own cell stands in for the beam's end.
  return transform().position() + Vec3(0, kHalfCell, 0);
}

void CheckPoint::RestartLevelItem(bool onlyPlatforms) {
  // A platforms-only restart leaves used checkpoints used, so they are not collected a second
  // time.
  if (!onlyPlatforms) SetActive(false);
}

// Changes state and looks only; it plays no sound, takes no snapshot and raises no event, so
// callers can restore a state quietly.
void CheckPoint::SetActive(bool status) {
  used_ = status;
  if (engine::BoxCollider2D* box = collider.Get()) box->SetEnabled(!status);
  if (GameObject* sparkle = visualEffect.Get()) sparkle->SetActive(!status);
  if (engine::SpriteRenderer* light = beam.Get()) light->SetColor(status ? kUsedLight : kFreshLight);
}

void CheckPoint::OnTriggerEnter2D(engine::Collider2D& other) {
  // The flag also turns away a second entry that arrives after the first has been handled.
  if (used_ || !IsCurrentBlob(other)) return;
  const GameStateController* state = GameStateController::Instance();
  if (state && state->currentGameState() == GameState::GameEnded) return;
  // Marked used before the snapshot and the event, so a listener already sees this checkpoint as
  // passed.
  SetActive(true);
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  SoundManager* sounds = SoundManager::Instance();
  if (audio && sounds) sounds->CreateOneShot(audio->positivePopUpSound);
  // Taken before the event is raised, so listeners can read the finished snapshot.
  TakeSnapshot();
  onActivated_.Raise();
}

void CheckPoint::TakeSnapshot() {
  GameStateController* state = GameStateController::Instance();
  if (!state) return;
  // A reference, so the writes below go straight into the game state's own snapshot and replace
  // the previous checkpoint's values.
  CheckPointData& data = state->cpData;
  // The list of passed checkpoints grows with each one, while checkPointID below holds only the
  // latest.
  data.alreadyActivatedCheckPointIDs.push_back(CheckPointID());
  data.numberOfplatforms = state->ActualPlatforms;
  data.numberOfCandies = state->ActualCoin;
  data.DNA = state->recipeSnippets;
  data.vial1 = state->vial1;
  data.vial2 = state->vial2;
  data.vial3 = state->vial3;
  data.vial4 = state->vial4;
  const CharacterHandler* handler = CharacterHandler::Instance();
  const CharacterMover* blob = handler ? handler->ActualCharacter() : nullptr;
  // With no current character, all three flags are false, which means normal gravity, no jetpack
  // and the normal direction.
  data.gravityInversed = blob && blob->gravityInversed;
  data.jetpack = blob && blob->wearingJetpack;
  data.isInversedCheckPoint = blob && blob->runningDirection < 0;
  data.checkPointID = CheckPointID();
  // Stored as elapsed time, not as a clock reading: a level time of 75 with a start at 30 is saved
  // as 45.
  data.levelTimeWhenDiscovered = state->LevelTime() - state->levelStartTime;
  data.alreadyReleasedCharacterIDs = state->alreadyReleasedCharIDs;
  data.switchedLaserTraps = state->laserTrapsNeedsToSwitched;
  data.videoRestart = false;
}

}  // namespace game
