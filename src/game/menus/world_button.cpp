/*
 * Builds the cards of the world selection and the figure that jumps between them. A card takes its
 * lock state and texts from the player's data when it is enabled; a tap on an open card marks the
 * selector panel as busy and sends the figure off with a callback. Journey takes the figure over
 * marker points on the old and the new card, and the callback then opens the level selector and
 * gives the back button back. Cards and figure share those markers, and between travels the figure
 * is held at the idle marker of its card on each update.
 */
#include "game/menus/world_button.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_ids.h"
#include "game/menus/level_pack_selector_panel.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_blob_figure.h"
#include "game/menus/menu_ids.h"
#include "game/menus/menu_layout.h"
#include "game/menus/menu_player.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kCard(560, 640);
constexpr Color kWorldColors[] = {Color::FromHex(0x6CC35A), Color::FromHex(0xF2A144), Color::FromHex(0x8C74D6),
                                  Color::FromHex(0x4BA7E0), Color::FromHex(0xE8627A)};

// Scales the colour towards black and keeps its alpha; Lighter mixes it towards white instead,
// where 0 changes nothing and 1 gives white.
Color Darker(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }
Color Lighter(Color c, float k) { return Color::Lerp(c, Color(1, 1, 1), k); }

// Makes a point without a picture. Only its position and its depth matter: the figure jumps to the
// one and takes its size from the other through ScaleAt.
WorldSelectBlobPosition* Marker(ui::RectTransform& parent, const char* name, Vec2 at, float depth) {
  ui::RectTransform* rect = ui::RectTransform::Create(name, &parent);
  rect->SetSizeDelta(Vec2(10));
  rect->SetAnchoredPosition(at);
  auto* marker = rect->gameObject().AddComponent<WorldSelectBlobPosition>();
  marker->fakeZ = depth;
  return marker;
}

// A little landscape in the world's colours: sky, sun, hills, a flag.
void Landscape(ui::RectTransform& card, Color color, int world) {
  ui::RectTransform* view = ui::RectTransform::Create("Picture", &card);
  view->SetSizeDelta(Vec2(480, 330));
  view->SetAnchoredPosition(Vec2(0, 92));
  // The hills are larger than the view, up to 700 wide against 480, and the mask cuts them to it.
  view->gameObject().AddComponent<ui::RectMask2D>();
  auto circle = engine::Sprites::Get("shapes/circle");
  // The pictures are added from back to front, as later siblings cover earlier ones; changing the
  // order would put the sky over the hills.
  MenuArt::Picture(*view, "Sky", engine::Sprites::Get("ui/white"), Vec2(480, 330),
                   Color::Lerp(Color::FromHex(0x8FD3F5), color, 0.18f));
  ui::Image* haze = MenuArt::Picture(*view, "Haze", engine::Sprites::Get("shapes/gradient-v"), Vec2(480, 330),
                                     Color(1, 1, 1, 0.6f));
  haze->transform().SetLocalEulerAngles(Vec3(0, 0, 180));
  MenuArt::Picture(*view, "SunGlow", MenuPictograms::Glow(), Vec2(200), Color(1.0f, 0.95f, 0.7f, 0.8f), Vec2(140, 90));
  MenuArt::Picture(*view, "Sun", circle, Vec2(84), Color(1.0f, 0.9f, 0.5f), Vec2(140, 90));
  // Shifts the hills by world so the cards do not look alike. World 2 has a shift of 140: the left
  // far hill moves from -150 to -80, the right one from 210 to 168.
  const float shift = world * 70.0f;
  MenuArt::Picture(*view, "FarHill", circle, Vec2(520, 300), Lighter(color, 0.28f), Vec2(-150 + shift * 0.5f, -190));
  MenuArt::Picture(*view, "FarHill", circle, Vec2(460, 260), Lighter(color, 0.34f), Vec2(210 - shift * 0.3f, -180));
  // The rim is a darker circle just behind the near hill. Its top lies at -238 + 145 = -93 and the
  // hill's at -240 + 140 = -100, which leaves a dark edge 7 units high.
  MenuArt::Picture(*view, "NearHillRim", circle, Vec2(700, 290), Darker(color, 0.8f), Vec2(40 - shift * 0.2f, -238));
  MenuArt::Picture(*view, "NearHill", circle, Vec2(690, 280), color, Vec2(40 - shift * 0.2f, -240));
  MenuArt::Picture(*view, "Crest", circle, Vec2(360, 40), Color(1, 1, 1, 0.22f), Vec2(-20 - shift * 0.2f, -112));
  MenuArt::Picture(*view, "Pole", engine::Sprites::Get("shapes/rounded"), Vec2(8, 90), P::text, Vec2(110, -70));
  ui::Image* flag = MenuArt::Picture(*view, "Flag", engine::Sprites::Get("shapes/triangle"), Vec2(50, 60),
                                     Color::FromHex(0xF0485A), Vec2(136, -38));
  flag->transform().SetLocalEulerAngles(Vec3(0, 0, -90));
  // The frame hides the picture's corners.
  ui::Image* frame = MenuArt::Picture(card, "Frame", engine::Sprites::Get("ui/rounded-outline"), Vec2(492, 342),
                                      Darker(color, 0.7f), Vec2(0, 92));
  frame->type = ui::Image::Type::Sliced;
}

// Two states hold the cover's alpha at 0 or 1, and the locked parameter moves between them. The
// track finds its target by the name "LockCover", so the name given in Build has to match. The
// default state agrees with the alpha of 0 that Build sets.
std::shared_ptr<const engine::AnimatorController> LockController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddBool(WorldButton::kLockedParameter);
  engine::AnimatorLayer& layer = controller->layer(0);
  auto cover = [](engine::AnimatorState& state, float from, float to) {
    state.AddTrack<float>("LockCover")
        .AddKey(0, from)
        .AddKey(state.length, to)
        .Bind<ui::CanvasGroup>([](ui::CanvasGroup& group, float alpha) { group.alpha = alpha; });
  };
  engine::AnimatorState& open = layer.AddState("Open", 0.3f);
  cover(open, 0, 0);
  open.AddTransition("Locked").If(WorldButton::kLockedParameter);
  engine::AnimatorState& locked = layer.AddState("Locked", 0.3f);
  cover(locked, 1, 1);
  locked.AddTransition("Open").IfNot(WorldButton::kLockedParameter);
  layer.SetDefaultState("Open");
  return controller;
}

// The jump starts wide and flat, is stretched tall at 0.12 seconds and is back at normal scale at
// 0.42. It has no transition to Idle, so ending at scale 1 is what leaves the resting figure
// undistorted. The path "Group/Squash" must match the names in MovingBlobWorldSelect::Build.
std::shared_ptr<const engine::AnimatorController> JumpController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer& layer = controller->layer(0);
  layer.AddState("Idle", 1, true);
  layer.AddState(MovingBlobWorldSelect::JumpingAnimation, 0.42f)
      .AddTrack<Vec3>("Group/Squash")
      .AddKey(0, Vec3(1.15f, 0.85f, 1))
      .AddKey(0.12f, Vec3(0.88f, 1.14f, 1))
      .AddKey(0.32f, Vec3(0.96f, 1.04f, 1))
      .AddKey(0.42f, Vec3(1, 1, 1))
      .SetInterpolation(engine::KeyInterpolation::EaseInOut)
      .BindLocalScale();
  layer.SetDefaultState("Idle");
  return controller;
}

}  // namespace

engine::Vec3 WorldSelectBlobPosition::position() const {
  // Before Awake has run there is no cached rect, and the plain transform answers instead.
  return rTransform ? rTransform->transform().position() : transform().position();
}

// Greater depth makes the figure smaller: from a scale of 1, depth 6 gives 1 / 1.2, about 0.83,
// and depth 9 gives 1 / 1.8, about 0.56. Depth 5 leaves the size unchanged, and so does a depth of
// 0 or less, which avoids a division by zero.
float WorldSelectBlobPosition::ScaleAt(float s0) const { return fakeZ > 0 ? s0 / (fakeZ * 0.2f) : s0; }

void WorldSelectBlobPosition::Awake() { rTransform = ui::RectTransform::Of(gameObject()); }

WorldButton* WorldButton::Build(ui::RectTransform& parent, int mapID, int targetStars) {
  // The colours repeat after five worlds, so world 7 gets the same one as world 2.
  const Color color = kWorldColors[static_cast<std::size_t>(mapID) % std::size(kWorldColors)];
  ui::Button* face = DC::CreateButton(parent, "", color, kCard);
  face->gameObject().SetName("WorldButton " + std::to_string(mapID));
  face->transition = ui::Selectable::Transition::None;
  face->gameObject().AddComponent<GuiButton>();
  // The button's own label is not used; the world's name gets a separate text with its own size
  // and place.
  if (auto* label = face->gameObject().GetComponentInChildren<ui::Text>()) label->gameObject().SetActive(false);
  ui::RectTransform& card = *ui::RectTransform::Of(face->gameObject());
  // Added after the button, because Awake looks for the button on the same object.
  auto* world = face->gameObject().AddComponent<WorldButton>();
  world->mapID = mapID;
  world->targetStars = targetStars;
  Landscape(card, color, mapID);

  ui::Text* name = DC::CreateText(card, "", 54, P::lightText);
  name->bold = true;
  name->wrap = false;
  name->resizeTextForBestFit = true;
  name->resizeTextMinSize = 28;
  name->resizeTextMaxSize = 54;
  name->rectTransform().SetSizeDelta(Vec2(500, 76));
  name->rectTransform().SetAnchoredPosition(Vec2(0, -130));
  world->worldName = name;
  ui::Text* stars = MenuArt::Counter(card, "WorldStars", MenuArt::Emblem::Star, 280);
  // Counter returns the text inside the counter, so the parent is moved to take the whole counter
  // along.
  ui::RectTransform::Of(stars->transform().parent()->gameObject())->SetAnchoredPosition(Vec2(0, -228));
  world->collectedStars = stars;

  // The cover a locked world wears: dimmed, with its padlock and its price.
  ui::RectTransform* cover = ui::RectTransform::Create("LockCover", &card);
  cover->StretchToParent(0, 10, 0, 0);
  cover->gameObject().AddComponent<ui::CanvasGroup>()->alpha = 0;
  ui::Image* shade = MenuArt::Picture(*cover, "Shade", DC::ButtonSprite(), kCard - Vec2(0, 10), P::text.WithAlpha(0.55f));
  shade->type = ui::Image::Type::Sliced;
  shade->rectTransform().StretchToParent();
  ui::RectTransform* lock = ui::RectTransform::Create("Padlock", cover);
  lock->SetAnchoredPosition(Vec2(0, 90));
  lock->SetSizeDelta(Vec2(170));
  MenuArt::Badge(*lock, {170, 156, Darker(MenuArt::kGold, 0.7f), MenuArt::kGold, MenuIcon::Lock, 110, P::text, 3});
  ui::RectTransform* price = ui::RectTransform::Create("Needed", cover);
  price->SetAnchoredPosition(Vec2(0, -40));
  price->SetSizeDelta(Vec2(480, 80));
  ui::Image* pricePill = MenuArt::Picture(*price, "Pill", engine::Sprites::Get("shapes/rounded"), Vec2(460, 76),
                                          P::panel);
  pricePill->type = ui::Image::Type::Sliced;
  MenuArt::Star(*price, 56, true)->rectTransform().SetAnchoredPosition(Vec2(-186, 2));
  ui::Text* needed = DC::CreateText(*price, "", 40, P::text);
  needed->bold = true;
  needed->wrap = false;
  needed->resizeTextForBestFit = true;
  needed->resizeTextMinSize = 22;
  needed->resizeTextMaxSize = 40;
  needed->rectTransform().SetSizeDelta(Vec2(360, 70));
  needed->rectTransform().SetAnchoredPosition(Vec2(26, 0));
  world->requiedStarts = needed;
  // Added once the cover exists, since the controller's tracks refer to that child by name.
  world->animator = face->gameObject().AddComponent<engine::Animator>(LockController());

  // The stations of a jump: the resting place, a high point, and a lower point at greater depth.
  // Leaving runs through them in this order and arriving in reverse, so the figure shrinks on its
  // way out and grows on its way in.
  world->blobIdlePosition = Marker(card, "BlobIdle", Vec2(-150, -28), WorldSelectBlobPosition::kNeutralDepth);
  world->blobExitJumpPosition = Marker(card, "BlobExitJump", Vec2(-60, 330), 6);
  world->blobExitJumpPosition2 = Marker(card, "BlobExitJump2", Vec2(40, 190), 9);
  return world;
}

void WorldButton::Awake() {
  button = GetComponent<ui::Button>();
  if (button) clicked_ = button->onClick().Add(this, &WorldButton::OpenPack);
}

void WorldButton::OnEnable() {
  // The state is worked out anew whenever the card is enabled, so stars won since the last time
  // can open it.
  SetState();
  if (collectedStars) collectedStars->SetText(menu_player::WorldStars(mapID));
  if (requiedStarts) requiedStarts->SetText(std::to_string(targetStars) + MenuArt::Text("ID_REQUIREDSTARS"));
  const WordData* world = menu_player::World(mapID);
  if (worldName && world) worldName->SetText(MenuArt::Text(world->WorldName()));
}

void WorldButton::SetState() {
  PlayerData* data = menu_player::Data();
  // The target itself is enough: with 20 stars needed, 20 open the world and 19 do not. Without
  // player data the world counts as locked.
  const bool open = data && data->stars >= targetStars;
  state = open ? LevelPackState::Unlocked : LevelPackState::Locked;
  if (animator) animator->SetBool(kLockedParameter, !open);
  // A GuiButton, which Build adds, takes the setting in place of the plain button; the other
  // branch serves a button that has none.
  if (auto* gui = button ? button->gameObject().GetComponent<GuiButton>() : nullptr) {
    gui->SetInteractivity(open);
  } else if (button) {
    button->SetInteractable(open);
  }
}

void WorldButton::OpenPack() {
  LevelPackSelectorPanel* panel = LevelPackSelectorPanel::Instance();
  if (state != LevelPackState::Unlocked || !panel || panel->blobTravellingInProgress) return;
  // Only a travel that starts takes the back button; its end, or the
  // selector closing under it, gives it back.
  panel->SetBackEnabled(false);
  // Stays set until the arrival, and the check above then turns away taps on this and the other
  // cards.
  panel->blobTravellingInProgress = true;
  // The callback runs many frames later, when the card may be gone; an empty handle then makes it
  // do nothing.
  engine::Handle<WorldButton> self(this);
  auto arrived = [self] {
    if (self) self->OpenPanelAfterTransitionFinished();
  };
  if (panel->movingBlob) {
    panel->movingBlob->Travel(this, arrived);
  } else {
    // Without a figure there is nothing to wait for, so the level selector opens at once.
    arrived();
  }
}

void WorldButton::OpenPanelAfterTransitionFinished() {
  LevelPackSelectorPanel* panel = LevelPackSelectorPanel::Instance();
  if (panel) panel->blobTravellingInProgress = false;
  // Stored before the level selector opens, so code run by the opening finds this world as the
  // last one played.
  ProtectedPlayerPrefs::SetInt(menu_ids::kLastPlayedWorld, mapID);
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->OpenPanel(ScreenIds::kLevelSelectorPanel);
  if (panel) panel->SetBackEnabled(true);
}

// Nests the figure so that no two effects write to the same object: the root is moved and scaled
// by Hop, Group carries the alpha, and Squash is scaled by the animator. Merging root and Squash
// would let the jump animation overwrite the depth scale.
MovingBlobWorldSelect* MovingBlobWorldSelect::Build(ui::RectTransform& parent) {
  ui::RectTransform* root = ui::RectTransform::Create("WorldBlob", &parent);
  root->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  // The pivot lies at the feet, so the figure stands on its marker and does not sink or rise when
  // its scale changes. Squash has the same pivot for the same reason.
  root->SetPivot(Vec2(0.5f, 0));
  root->SetSizeDelta(Vec2(180));
  ui::RectTransform* group = ui::RectTransform::Create("Group", root);
  group->StretchToParent();
  ui::RectTransform* squash = ui::RectTransform::Create("Squash", group);
  squash->StretchToParent();
  squash->SetPivot(Vec2(0.5f, 0));
  ui::RectTransform* sample = ui::RectTransform::Create("SampleChar", squash);
  sample->SetSizeDelta(Vec2(170));
  sample->SetAnchoredPosition(Vec2(0, 0));
  auto* blob = root->gameObject().AddComponent<MovingBlobWorldSelect>();
  blob->cGroup = group->gameObject().AddComponent<ui::CanvasGroup>();
  blob->anim = root->gameObject().AddComponent<engine::Animator>(JumpController());
  blob->sampleChar = sample;
  return blob;
}

// Puts the figure back at full size and full alpha on the given card, or on none. The old figure
// is destroyed and a new one made, so it shows the recipe selected now.
void MovingBlobWorldSelect::Initialize(WorldButton* defaultButton) {
  SetScale(1);
  SetAlpha(1);
  travelling = false;
  currentlyOnThisButton = defaultButton;
  currentTargetPosition = defaultButton ? defaultButton->blobIdlePosition : engine::Handle<WorldSelectBlobPosition>();
  if (initializedChar) engine::Destroy(&initializedChar->gameObject());
  initializedChar.Reset();
  if (sampleChar) {
    // Created beside the sample, under Squash, so the jump deforms it too. The sample only marks
    // the place and is hidden below.
    MenuBlobFigure* figure = MenuBlobFigure::Create(*sampleChar->parentRect(), menu_player::SelectedRecipe(), 170);
    const float parentHeight = sampleChar->parentRect()->size().y;
    ui::RectTransform::Of(figure->gameObject())
        ->SetAnchoredPosition(Vec2(0, -parentHeight / 2 + 170 * MenuBlobFigure::kFootDrop));
    figure->ChangeState(MenuBlobMood::Idle);
    initializedChar = figure;
    sampleChar->gameObject().SetActive(false);
  }
  // Placed a frame later, which gives the layout time to put the cards where they belong before a
  // marker's position is read.
  StartRoutine(PlaceNextFrame(defaultButton));
}

// Takes a handle because the card can be destroyed during the frame of waiting; the figure then
// goes to its anchor point, as it does when there is no card.
engine::Routine MovingBlobWorldSelect::PlaceNextFrame(engine::Handle<WorldButton> button) {
  co_await engine::NextFrame{};
  if (button && button->blobIdlePosition) {
    MoveTo(button->blobIdlePosition->position());
  } else if (auto* rect = ui::RectTransform::Of(gameObject())) {
    rect->SetAnchoredPosition(Vec2(0));
  }
}

void MovingBlobWorldSelect::Update() {
  // Follows the marker on each update, so the figure stays on a card that moves. It stands back
  // during a travel, where it would pull the figure away from the path that Hop sets.
  if (!travelling && currentTargetPosition) MoveTo(currentTargetPosition->position());
}

void MovingBlobWorldSelect::MoveTo(Vec3 world) {
  if (auto* rect = ui::RectTransform::Of(gameObject())) MenuLayout::PlaceAtWorld(*rect, world);
}

void MovingBlobWorldSelect::SetScale(float scale) { transform().SetLocalScale(Vec3(scale, scale, 1)); }

void MovingBlobWorldSelect::SetAlpha(float alpha) {
  if (cGroup) cGroup->alpha = alpha;
}

float MovingBlobWorldSelect::PlayJump() {
  if (anim) anim->Play(JumpingAnimation);
  return anim ? anim->GetCurrentAnimatorStateInfo(0).length : 0;
}

void MovingBlobWorldSelect::Travel(WorldButton* to, std::function<void()> callback) {
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine(Journey(to, std::move(callback)));
}

// Moves the figure along one leg of a travel while the jump plays. A fade of 0 leaves the alpha
// alone, 1 fades out and 2 fades in. Marker positions are read again each frame, so moving cards
// are followed, and the leg ends early if a marker is destroyed.
engine::Routine MovingBlobWorldSelect::Hop(engine::Handle<WorldSelectBlobPosition> from,
                                           engine::Handle<WorldSelectBlobPosition> to, float fromScale, float toScale,
                                           float length, int fade) {
  PlayJump();
  float t = 0;
  // The test comes before the time is added, so the last pass goes beyond the length and is
  // clamped to the end. With 0.42 seconds and frames of 0.1, t runs to 0.5 and the share to
  // exactly 1. A length of 0 still gives one pass, straight at the end.
  while (t <= length && from && to) {
    t += engine::Time::deltaTime();
    const float k = std::clamp(positionCurve.Evaluate(length > 0 ? t / length : 1), 0.0f, 1.0f);
    MoveTo(glm::mix(from->position(), to->position(), k));
    SetScale(fromScale + (toScale - fromScale) * k);
    // The fade follows plain time, while position and scale follow the curve.
    const float share = std::clamp(length > 0 ? t / length : 1, 0.0f, 1.0f);
    if (fade == 1) SetAlpha(1 - share);
    if (fade == 2) SetAlpha(share);
    co_await engine::NextFrame{};
  }
}

// Leaves the old card in two hops, arrives at the new one in two more, and then runs the callback.
// With the jump of 0.42 seconds the four hops take about 1.7 seconds. The target is a handle,
// since the card may disappear while the routine waits.
engine::Routine MovingBlobWorldSelect::Journey(engine::Handle<WorldButton> to, std::function<void()> callback) {
  travelling = true;
  // On the card it already stands on, or without a target, the figure jumps once in place and the
  // callback still follows.
  if (!to || to == currentlyOnThisButton) {
    PlayJump();
    co_await engine::NextFrame{};
    // Read a frame after the jump was requested, so that the animator reports the jump's length
    // and not that of the state before it.
    const float length = anim ? anim->GetCurrentAnimatorStateInfo(0).length : 0;
    if (length > 0) co_await engine::Seconds{length};
    travelling = false;
    if (callback) callback();
    co_return;
  }
  engine::Handle<WorldButton> from = currentlyOnThisButton;
  // The scale at rest, taken before the hops change it. The size at each marker is derived from
  // this value, so rounding does not build up from hop to hop.
  const float s0 = transform().localScale().x;
  PlayJump();
  co_await engine::NextFrame{};
  const float length = anim ? anim->GetCurrentAnimatorStateInfo(0).length : 0;
  if (from) {
    co_await Hop(from->blobIdlePosition, from->blobExitJumpPosition, s0, from->blobExitJumpPosition->ScaleAt(s0), length, 0);
    // The figure has faded out by the end of this hop and fades in on the next, so its leap from
    // one card to the other is not seen.
    co_await Hop(from->blobExitJumpPosition, from->blobExitJumpPosition2, from->blobExitJumpPosition->ScaleAt(s0),
                 from->blobExitJumpPosition2->ScaleAt(s0), length, 1);
  }
  if (!to) co_return;
  co_await Hop(to->blobExitJumpPosition2, to->blobExitJumpPosition, to->blobExitJumpPosition2->ScaleAt(s0),
               to->blobExitJumpPosition->ScaleAt(s0), length, 2);
  co_await Hop(to->blobExitJumpPosition, to->blobIdlePosition, to->blobExitJumpPosition->ScaleAt(s0), s0, length, 0);
  if (!to) co_return;
  // Sets the resting values outright, as the position curve need not end at exactly 1.
  SetAlpha(1);
  SetScale(s0);
  MoveTo(to->blobIdlePosition->position());
  currentlyOnThisButton = to;
  // Changed before travelling is cleared, because Update then holds the figure at this marker;
  // with the old one it would be drawn back to the card it left. The callback comes last, when the
  // figure is at rest.
  currentTargetPosition = to->blobIdlePosition;
  travelling = false;
  if (callback) callback();
}

}  // namespace game
