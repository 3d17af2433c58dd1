/*
 * Paints the glove, builds the hint's small UI tree and animates it while the game is held. Build
 * makes everything once, hidden; ShowTutorial picks the words and restarts the clock, and Update
 * moves the fingertip from then until HideTutorial. The colour of a hold comes from outside,
 * through ChangeColorHand with the seconds held. shown_ gates the animation and is also what
 * IsTutorialActive reports.
 */
#include "game/run/tutorial_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"
#include "game/run/ui_handler.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

constexpr const char* kGloveSprite = "tutorial/glove";
constexpr int kGlovePixels = 256;
constexpr Color kGloveOutline = Color::FromHex(0x5A3E32);
constexpr Color kGloveFill = Color::FromHex(0xFFF6EA);
constexpr Color kGloveShade = Color::FromHex(0xEBCFB5);
constexpr float kPressPeriod = 0.9f;
constexpr float kPressPixels = 26;
constexpr Vec2 kHandSize(200, 200);
constexpr Vec2 kRingSize(150, 150);
constexpr Vec2 kBubbleSize(760, 130);

// Signed distance from p to a thick line with round ends: negative inside, 0 on the contour,
// positive outside. h is the nearest point's place along the segment, from 0 at a to 1 at b. The
// two ends must differ, or the division is by zero.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Signed distance to a box with rounded corners. half includes the rounding: for the palm, {56,
// 48} with r = 32 is a core of {24, 16} grown by 32 on every side. So r must not exceed the
// smaller half.
float Box(Vec2 p, Vec2 c, Vec2 half, float r) {
  const Vec2 q = glm::abs(p - c) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Turns a distance into a soft edge one pixel wide: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// A glove pointing straight down with its index finger, the fingertip the
// picture's pivot; painted once per engine.
constexpr Vec2 kFingertip(104, 18);

void RegisterGlove() {
  // Each controller built calls this, but the 65,536 pixels need painting only while the sprite is
  // not registered.
  if (engine::Sprites::Has(kGloveSprite)) return;
  engine::Image image(kGlovePixels, kGlovePixels);
  for (int y = 0; y < kGlovePixels; ++y) {
    for (int x = 0; x < kGlovePixels; ++x) {
      // Samples the pixel's centre and flips the rows: row 0 becomes 255.5, so the shapes are
      // measured with y growing upwards, as the pivot is.
      const Vec2 p{x + 0.5f, kGlovePixels - y - 0.5f};
      // The lower end's centre lies one radius above the fingertip, so the contour touches it
      // exactly: 18 + 22 - 22 = 18.
      const float finger = Capsule(p, kFingertip + Vec2(0, 22), {104, 130}, 22);
      const float palm = Box(p, {140, 160}, {56, 48}, 32);
      const float thumb = Capsule(p, {86, 160}, {58, 126}, 19);
      // The smallest distance joins the shapes into one outline, with no lines where finger, palm
      // and thumb overlap.
      const float hand = std::min({finger, palm, thumb});
      const float cuff = Box(p, {146, 220}, {52, 18}, 12);
      const float all = std::min(hand, cuff);
      const float inside = Coverage(all);
      if (inside <= 0) continue;
      const bool onCuff = cuff < hand;
      Color fill = onCuff ? Palette::primary : kGloveFill;
      // The folded fingers under the palm, and the lit side of the pointing one.
      if (!onCuff) {
        const float folds = Box(p, {162, 122}, {34, 12}, 12);
        fill = Color::Lerp(fill, kGloveShade, Coverage(folds) * 0.9f);
        fill = Color::Lerp(fill, Color(1, 1, 1), Coverage(Capsule(p, {94, 50}, {94, 122}, 5)) * 0.8f);
      }
      // The glove is also outlined where it meets the cuff, which separates the two; the cuff
      // looks at its own contour only. The outline is full up to 3 pixels from the edge and gone
      // at 4.
      const float edge = onCuff ? std::abs(cuff) : std::min(std::abs(hand), std::abs(cuff));
      Color c = Color::Lerp(fill, kGloveOutline, Coverage(edge - 3.5f));
      std::uint8_t* out = image.Pixel(x, y);
      out[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
      out[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
      out[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
      // The soft edge goes into alpha alone; the colour is not multiplied by it.
      out[3] = static_cast<std::uint8_t>(std::lround(inside * 255));
    }
  }
  // The pivot is a fraction of the picture: 104 / 256 and 18 / 256, about 0.41 and 0.07.
  engine::Sprites::Register(kGloveSprite, engine::Sprite::Create(engine::Texture::FromImage(image), {},
                                                                 kFingertip / static_cast<float>(kGlovePixels)));
}

ui::Image* Picture(ui::RectTransform& parent, const char* name, std::shared_ptr<engine::Sprite> sprite, Vec2 size,
                   Color color) {
  ui::Image* image = ui::DefaultControls::CreateImage(parent, size);
  image->gameObject().SetName(name);
  image->SetSprite(std::move(sprite));
  image->SetColor(color);
  image->raycastTarget = false;
  return image;
}

}  // namespace

engine::GameObject* TutorialHint::Build(engine::GameObject& parent) {
  RegisterGlove();
  ui::Canvas* canvas = ui::DefaultControls::CreateCanvas("TutorialHint", kSortingOrder);
  canvas->transform().SetParent(&parent.transform(), false);
  // Its touches belong to the blob.
  if (auto* raycaster = canvas->gameObject().GetComponent<ui::GraphicRaycaster>()) engine::Destroy(raycaster);
  auto* hint = canvas->gameObject().AddComponent<TutorialHint>();
  // Only this child is shown and hidden. The canvas and the component on it stay active.
  ui::RectTransform* root = ui::RectTransform::Create("Content", &canvas->rectTransform());
  root->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  root->SetPivot(Vec2(0.5f, 0));
  root->SetSizeDelta(Vec2(kBubbleSize.x, 520));
  // With the pivot at the bottom, the content spans 60 to 580 above the canvas's lower edge; the
  // bubble fills its top 130.
  root->SetAnchoredPosition(Vec2(0, 60));
  hint->content = &root->gameObject();

  ui::Image* bubble = ui::DefaultControls::CreatePanel(*root, kBubbleSize, Palette::panel);
  bubble->raycastTarget = false;
  bubble->rectTransform().SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  bubble->rectTransform().SetPivot(Vec2(0.5f, 1));
  bubble->rectTransform().SetAnchoredPosition(Vec2(0, 0));
  ui::Text* words = ui::DefaultControls::CreateText(bubble->rectTransform(), "", 58, Palette::text);
  words->rectTransform().StretchToParent(24, 10, 24, 10);
  words->raycastTarget = false;
  hint->words = words;
  hint->bubble = bubble;

  ui::RectTransform* hand = ui::RectTransform::Create("Hand", root);
  hand->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  hand->SetAnchoredPosition(Vec2(-40, 110));
  hand->SetSizeDelta(Vec2(0));
  hint->ring = Picture(*hand, "Ring", engine::Sprites::Get("shapes/ring"), kRingSize, Palette::accent);
  // A node of its own between the hand and the glove, so that the glove can move while the ring
  // stays in place.
  ui::RectTransform* fingertip = ui::RectTransform::Create("Fingertip", hand);
  fingertip->SetSizeDelta(Vec2(0));
  ui::Image* glove = Picture(*fingertip, "Glove", engine::Sprites::Get(kGloveSprite), kHandSize, Color());
  // Puts the picture's fingertip, not its centre, on the node, so the finger lands in the middle
  // of the ring.
  glove->rectTransform().SetPivot(kFingertip / static_cast<float>(kGlovePixels));
  hint->glove = glove;
  // The handle holds the fingertip node, the one that Update moves, and not the node called
  // "Hand".
  hint->hand = fingertip;
  root->gameObject().SetActive(false);
  return &canvas->gameObject();
}

void TutorialHint::ShowTutorial(bool tap) {
  shown_ = true;
  tap_ = tap;
  // A tap hint thus begins with the finger fully lifted.
  clock_ = 0;
  if (ui::Text* text = words.Get()) text->SetText(LocalizationManager::Text(tap ? kTapKey : kHoldKey));
  if (ui::Image* g = glove.Get()) g->SetColor(Color());
  if (engine::GameObject* shown = content.Get()) shown->SetActive(true);
  // The game stands still under the hint, and so would the level's title: it
  // goes, so that only the hint speaks.
  if (UIHandler* hud = UIHandler::Instace()) hud->HideHeader();
}

void TutorialHint::HideTutorial() {
  shown_ = false;
  if (engine::GameObject* shown = content.Get()) shown->SetActive(false);
}

void TutorialHint::ChangeColorHand(int flag, float time) {
  // Past the full time k stays at 1. At 0.75 s it is 0.5, and the ring grows from 150 to 176.25;
  // at 1.5 s it reaches 202.5. A flag other than 1 gives 0, which restores both colours and the
  // ring's size.
  const float k = flag == 1 ? std::clamp(time / TutorialController::kHoldSeconds, 0.0f, 1.0f) : 0.0f;
  if (ui::Image* g = glove.Get()) g->SetColor(Color::Lerp(Color(), Palette::positive, k));
  if (ui::Image* r = ring.Get()) {
    r->SetColor(Color::Lerp(Palette::accent, Palette::positive, k));
    r->rectTransform().SetSizeDelta(kRingSize * (1 + 0.35f * k));
  }
}

void TutorialHint::Update() {
  if (!shown_) return;
  // Unscaled, because the hint shows while the time scale is 0.
  clock_ += engine::Time::unscaledDeltaTime();
  ui::RectTransform* tip = hand.Get();
  if (!tip) return;
  // A tap presses and lifts; a hold stays pressed down.
  const float phase = std::fmod(clock_, kPressPeriod) / kPressPeriod;
  // A cosine wave: 26 at the start of a period, 13 after a quarter and 0, fully pressed, at 0.45
  // s.
  const float lift = tap_ ? kPressPixels * (0.5f + 0.5f * std::cos(phase * 6.2831853f)) : 0;
  tip->SetAnchoredPosition(Vec2(0, lift));
  // The ring swells to 172.5 while the finger is nearly down. During a hold its size belongs to
  // ChangeColorHand, so it must not be set here.
  if (tap_) {
    if (ui::Image* r = ring.Get()) {
      const float pulse = lift < 4 ? 1.15f : 1.0f;
      r->rectTransform().SetSizeDelta(kRingSize * pulse);
    }
  }
}

}  // namespace game
