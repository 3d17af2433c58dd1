/*
 * Builds the level's heads-up display from code: Build makes a root that carries a UIHandler and a
 * stretched content rect, then passes both to helpers that make one group of widgets each. The
 * helpers store handles to the parts that change during a run in the handler, and nothing here
 * touches those parts again. Siblings made later draw over earlier ones, so the order of calls
 * inside a helper is part of the picture. Groups meant for certain moments are built switched off.
 * The how-to-play cards report to a TutorialAnim on their own parent instead of the handler.
 */
#include "game/screens/ingame_hud_layout.h"

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/progress_bar.h"
#include "game/foundation/widget_sprites.h"
#include "game/items/pickup_sprites.h"
#include "game/items/spring_sprites.h"
#include "game/menus/menu_icons.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/press_pop.h"
#include "game/player/profile.h"
#include "game/run/boost_indicator_panel.h"
#include "game/run/tutorial_anim.h"
#include "game/run/ui_handler.h"
#include "game/screens/run_screen_parts.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

// Gap between the canvas edges and the corner groups, in canvas units.
constexpr float kMargin = 28;
// Size of the pause and back buttons. The stars' left edge and the boosts' height are worked out
// from it too, so a change here moves all of them.
constexpr float kRoundButton = 136;
constexpr Vec2 kStarBlock(430, 150);
// The vial counters' liquids: the run's vials 1 to 4 bank into liquids 1, 2, 4 and 5.
constexpr int kVialLiquids[4] = {1, 2, 4, 5};

// Draws a plain pill centred on `at`, measured from the parent's anchor. It ignores raycasts, so a
// tap on it goes through to whatever lies behind.
ui::Image* Pill(ui::RectTransform& parent, Vec2 size, Color color, bool outlined, Vec2 at = Vec2(0)) {
  ui::Image* pill = DC::CreateImage(parent, size);
  WidgetSprites::MakePill(*pill, outlined);
  pill->SetColor(color);
  pill->raycastTarget = false;
  pill->rectTransform().SetAnchoredPosition(at);
  return pill;
}

// Makes one bold line of text that starts empty. Wrapping is off and best fit is on, so a long
// text shrinks to stay in its box, down to half the wanted size: 38 may fall to 19.
ui::Text* Line(ui::RectTransform& parent, const char* name, int size, Color color, Vec2 box) {
  ui::Text* text = DC::CreateText(parent, "", size, color);
  text->gameObject().SetName(name);
  text->bold = true;
  text->wrap = false;
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = size / 2;
  text->resizeTextMaxSize = size;
  text->rectTransform().SetSizeDelta(box);
  return text;
}

// Pins a rect to a corner of its parent. Anchor and pivot are the same point, so `at` is the
// distance between the two matching corners: with (0, 1), an offset of (28, -28) leaves 28 units
// free at the left and at the top. At a right-hand corner x must be negative to move inwards.
void Corner(ui::RectTransform& rect, Vec2 anchor, Vec2 at) {
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(at);
}

// Draws two bars, each as a faint dark copy, 2 units larger and 3 lower, under a light one. With
// centres at -17 and 17 and a width of 22, a gap of 12 stays between them.
void PauseBars(ui::RectTransform& button) {
  for (float x : {-17.0f, 17.0f}) {
    MenuWidgets::Rounded(button, Vec2(24, 62), P::text.WithAlpha(0.25f), 10)->rectTransform().SetAnchoredPosition(Vec2(x, -3));
    MenuWidgets::Rounded(button, Vec2(22, 60), P::lightText, 10)->rectTransform().SetAnchoredPosition(Vec2(x, 0));
  }
}

// Three stars, each over the bar that fills towards it.
void BuildStars(ui::RectTransform& hud, UIHandler& handler) {
  ui::RectTransform* block = ui::RectTransform::Create("Stars", &hud);
  block->SetSizeDelta(kStarBlock);
  // The block starts right of the pause button: 28 of margin, 136 of button and 18 of gap put its
  // left edge at 182.
  Corner(*block, Vec2(0, 1), Vec2(kMargin + kRoundButton + 18, -kMargin + 4));
  // Three layers make the panel: a shadow 7 units lower, a darker plate, and a face 7 units
  // smaller that leaves a rim of 3.5 all round. They come before the stars, or they would cover
  // them.
  ui::Image* shadow = MenuWidgets::Rounded(*block, kStarBlock, P::text.WithAlpha(0.2f), 36);
  shadow->rectTransform().SetAnchoredPosition(Vec2(0, -7));
  MenuWidgets::Rounded(*block, kStarBlock, Color::Lerp(MenuWidgets::kCardFace, P::text, 0.25f), 36);
  MenuWidgets::Rounded(*block, kStarBlock - Vec2(7), MenuWidgets::kCardFace, 33);
  engine::Handle<ui::Image>* stars[3] = {&handler.star1, &handler.star2, &handler.star3};
  engine::Handle<ProgressBar>* bars[3] = {&handler.star1Progress, &handler.star2Progress, &handler.star3Progress};
  for (int i = 0; i < 3; ++i) {
    // The centres fall at -135, 0 and 135. The bars are 112 wide, so 23 units stay free between
    // them, and the outer ones end at 191, inside the block's half width of 215.
    const float x = -135.0f + 135.0f * static_cast<float>(i);
    // The dark star is 90 wide and the real one 80, on the same centre, so the larger one shows as
    // an outline.
    ui::Image* outline = DC::CreateImage(*block, Vec2(90));
    outline->SetSprite(engine::Sprites::Get("shapes/star"));
    outline->SetColor(P::text.WithAlpha(0.35f));
    outline->raycastTarget = false;
    outline->rectTransform().SetAnchoredPosition(Vec2(x, 22));
    ui::Image* star = DC::CreateImage(*block, Vec2(80));
    star->gameObject().SetName("Star" + std::to_string(i + 1));
    star->SetSprite(engine::Sprites::Get("shapes/star"));
    // Stars start out grey; the handler holds a handle to each one to change it later. The object
    // names count from 1 while the loop counts from 0.
    star->SetColor(UIHandler::kStarGrey);
    star->raycastTarget = false;
    star->rectTransform().SetAnchoredPosition(Vec2(x, 22));
    *stars[i] = star;
    ProgressBar* bar = ProgressBar::Build(*block, Vec2(112, 26), UIHandler::kStarGold, ValueDisplayType::None);
    bar->gameObject().SetName("Star" + std::to_string(i + 1) + "Progress");
    ui::RectTransform::Of(bar->gameObject())->SetAnchoredPosition(Vec2(x, -44));
    // The bar runs from 0 to 1, so a value given to it has to be a share of the way to its star,
    // not a number of platforms.
    bar->SetRange(0, 1, 0);
    *bars[i] = bar;
  }
  // The platforms touched, on a tab under the stars.
  ui::RectTransform* tab = ui::RectTransform::Create("Platforms", block);
  tab->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  tab->SetSizeDelta(Vec2(150, 56));
  // The tab's centre lies 26 below the block's bottom edge and its half height is 28, so its top
  // overlaps the block by 2 units and no gap opens between them.
  tab->SetAnchoredPosition(Vec2(0, -26));
  Pill(*tab, Vec2(150, 56), P::positive, true);
  // A little platform block with its cap: a bare bar would read as a minus.
  MenuWidgets::Rounded(*tab, Vec2(40, 26), P::lightText, 8)->rectTransform().SetAnchoredPosition(Vec2(-38, -3));
  // The cap covers y from 3 to 13 and the block from -16 to 10, so the cap overlaps the block's
  // top and stands 3 units above it.
  MenuWidgets::Rounded(*tab, Vec2(40, 10), Color::Lerp(P::positive, P::text, 0.35f), 5)
      ->rectTransform()
      .SetAnchoredPosition(Vec2(-38, 8));
  // The count is moved right of the little platform: the picture ends at x -18 and the text box
  // begins at -11.
  ui::Text* count = Line(*tab, "ActualPopulation", 38, P::lightText, Vec2(70, 50));
  count->rectTransform().SetAnchoredPosition(Vec2(24, 0));
  handler.actualPopulation = count;
}

// Fills the top right corner with a column 420 wide: coins and DNA share the upper row, and the
// four vials sit in one pill at the bottom.
void BuildCounters(ui::RectTransform& hud, UIHandler& handler) {
  ui::RectTransform* column = ui::RectTransform::Create("Counters", &hud);
  column->SetSizeDelta(Vec2(420, 180));
  Corner(*column, Vec2(1, 1), Vec2(-kMargin, -kMargin + 4));
  MenuWidgets::Counter coin = MenuWidgets::CounterPill(*column, "Coins", MenuIcons::Icon::Coin, 215);
  // Coins hang from the column's left end and DNA from its right end, both centred 46 below the
  // top, which puts them side by side in one row.
  coin.root->SetAnchors(Vec2(0, 1), Vec2(0, 1));
  coin.root->SetAnchoredPosition(Vec2(110, -46));
  handler.actualCoin = coin.value;
  MenuWidgets::Counter dna = MenuWidgets::CounterPill(*column, "DNA", MenuIcons::Icon::Dna, 195);
  dna.root->SetAnchors(Vec2(1, 1), Vec2(1, 1));
  dna.root->SetAnchoredPosition(Vec2(-98, -46));
  handler.actualDNA = dna.value;
  ui::RectTransform* vials = ui::RectTransform::Create("Vials", column);
  vials->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  vials->SetSizeDelta(Vec2(420, 70));
  vials->SetAnchoredPosition(Vec2(0, 34));
  Pill(*vials, Vec2(420, 70), Color::FromHex(0xFFFDF4), true);
  engine::Handle<ui::Text>* texts[4] = {&handler.actualVial1, &handler.actualVial2, &handler.actualVial3,
                                        &handler.actualVial4};
  for (int i = 0; i < 4; ++i) {
    // Liquids count from 1 but the colour array from 0, hence the minus one below. The third vial
    // shows liquid 4 and so takes colour index 3.
    const int liquid = kVialLiquids[i];
    // The pill's 420 units split into four cells of 105, with centres at -157.5, -52.5, 52.5 and
    // 157.5. The drop sits 22 left of its cell's centre and the number 26 right of it.
    const float x = -157.5f + 105.0f * static_cast<float>(i);
    ui::Image* drop = MenuWidgets::Icon(*vials, MenuIcons::Drop(liquid, Profile::kLiquidColors[liquid - 1]), 56);
    drop->rectTransform().SetAnchoredPosition(Vec2(x - 22, 2));
    // The joined name is a temporary string that lives until this statement ends, so Line may read
    // the pointer while it runs but must not keep it.
    ui::Text* value = Line(*vials, ("Vial" + std::to_string(i + 1)).c_str(), 36, P::text, Vec2(50, 50));
    value->rectTransform().SetAnchoredPosition(Vec2(x + 26, 0));
    value->SetText("0");
    *texts[i] = value;
  }
}

// Builds the level's title group: a ribbon for the level, a line for the world and a pill for the
// tries. It hangs at 64% of the screen's height, so it moves with the height instead of keeping a
// fixed distance from an edge.
void BuildHeader(ui::RectTransform& hud, UIHandler& handler) {
  ui::RectTransform* header = ui::RectTransform::Create("Header", &hud);
  header->SetAnchors(Vec2(0.5f, 0.64f), Vec2(0.5f, 0.64f));
  header->SetSizeDelta(Vec2(720, 300));
  ui::RectTransform* ribbon = ui::RectTransform::Create("LevelRibbon", header);
  ribbon->SetSizeDelta(Vec2(640, 124));
  ribbon->SetAnchoredPosition(Vec2(0, 70));
  // A shadow 8 units lower, the ribbon itself, then a pale strip over its upper half as gloss. The
  // strip covers y from 8 to 52, within the ribbon's half height of 62.
  Pill(*ribbon, Vec2(640, 124), P::text.WithAlpha(0.2f), false, Vec2(0, -8));
  Pill(*ribbon, Vec2(640, 124), P::primary, true);
  Pill(*ribbon, Vec2(580, 44), Color(1, 1, 1, 0.22f), false, Vec2(0, 30));
  ui::Text* level = Line(*ribbon, "LevelText", 66, P::lightText, Vec2(560, 100));
  handler.levelText = level;
  ui::RectTransform* world = ui::RectTransform::Create("WorldLine", header);
  world->SetSizeDelta(Vec2(460, 64));
  world->SetAnchoredPosition(Vec2(0, -22));
  Pill(*world, Vec2(460, 64), MenuWidgets::kCardFace, true);
  handler.worldText = Line(*world, "WorldText", 38, P::text, Vec2(420, 56));
  // The tries' pill is a sibling of its text, not its parent, so both carry the offset -104 and
  // have to be moved together.
  Pill(*header, Vec2(420, 64), P::text.WithAlpha(0.6f), false, Vec2(0, -104));
  ui::Text* tries = Line(*header, "TryText", 40, P::lightText, Vec2(390, 58));
  tries->rectTransform().SetAnchoredPosition(Vec2(0, -104));
  handler.tryText = tries;
  // The group starts hidden. The handler keeps the object to show it, and separate handles to the
  // three texts.
  header->gameObject().SetActive(false);
  handler.header = &header->gameObject();
}

// A finger's spot: a soft ring around a fingertip, with its word below.
ui::RectTransform* Hand(ui::RectTransform& hud, const char* name, const char* key, ui::Image** tip) {
  // Builds one hint and leaves it switched off. The fingertip goes back to the caller through
  // `tip`, while the return value is the whole hint for showing and hiding.
  ui::RectTransform* hand = ui::RectTransform::Create(name, &hud);
  hand->SetAnchors(Vec2(0.5f, 0.3f), Vec2(0.5f, 0.3f));
  hand->SetSizeDelta(Vec2(260));
  ui::Image* ring = DC::CreateImage(*hand, Vec2(230));
  ring->SetSprite(engine::Sprites::Get("shapes/ring"));
  ring->SetColor(Color(1, 1, 1, 0.75f));
  ring->raycastTarget = false;
  // A dark disc, slightly larger and 6 units lower, is the fingertip's shadow and must be made
  // before the tip.
  RunScreenParts::Disc(*hand, 120, P::text.WithAlpha(0.25f), Vec2(0, -6));
  *tip = RunScreenParts::Disc(*hand, 112, Color(1, 1, 1, 1));
  ui::Text* word = MenuWidgets::Label(*hand, key, 52, P::lightText, true);
  word->alignment = ui::TextAnchor::MiddleCenter;
  word->rectTransform().SetSizeDelta(Vec2(420, 70));
  // The ring reaches 115 below the centre and the word's box starts at 135, which leaves 20 units
  // between them.
  word->rectTransform().SetAnchoredPosition(Vec2(0, -170));
  hand->gameObject().SetActive(false);
  return hand;
}

void BuildTutorialHands(ui::RectTransform& hud, UIHandler& handler) {
  // One variable serves both calls. The tap's fingertip is overwritten by the hold's, the one the
  // handler needs, so the hold hint must be built last.
  ui::Image* tip = nullptr;
  handler.TutorialTap = &Hand(hud, "TutorialTap", "ID_HUD_TAP", &tip)->gameObject();
  handler.TutorialHold = &Hand(hud, "TutorialHold", "ID_HUD_HOLD", &tip)->gameObject();
  handler.tutorialHoldImage = tip;
}

// Builds the countdown that IngamePanelController shows while it holds the run after a continue.
// It starts hidden, and the handler keeps the object for switching it on and off.
void BuildContinueCounter(ui::RectTransform& hud, UIHandler& handler) {
  ui::RectTransform* counter = ui::RectTransform::Create("ContinueCounter", &hud);
  counter->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  counter->SetSizeDelta(Vec2(280));
  RunScreenParts::Disc(*counter, 280, P::text.WithAlpha(0.55f));
  ui::Image* ring = DC::CreateImage(*counter, Vec2(250));
  ring->SetSprite(engine::Sprites::Get("shapes/ring"));
  ring->SetColor(P::positive);
  // A radial fill lets the ring be drawn in part, so it can shrink or grow as the time passes.
  ring->type = ui::Image::Type::Filled;
  ring->fillMethod = ui::Image::FillMethod::Radial360;
  ring->raycastTarget = false;
  ui::Text* number = Line(*counter, "Count", 150, P::lightText, Vec2(220, 200));
  // ReviveCountdown sits on the counter object itself and gets the number and the ring it works
  // with.
  auto* countdown = counter->gameObject().AddComponent<ReviveCountdown>();
  countdown->number = number;
  countdown->ring = ring;
  counter->gameObject().SetActive(false);
  handler.continueCounter = &counter->gameObject();
}

// A jolly blob drawn from discs, with eyes looking ahead.
void Blob(ui::RectTransform& parent, Vec2 at, float size, Color body) {
  // Disc makes a circle, then SetSizeDelta replaces its size at once and squashes it into an
  // ellipse. For a size of 150 the shadow becomes 135 by 33, lying 75 below the centre. The
  // highlight further down is flattened the same way.
  RunScreenParts::Disc(parent, size * 1.02f, P::text.WithAlpha(0.18f), at + Vec2(0, -size * 0.5f))->rectTransform().SetSizeDelta(Vec2(size * 0.9f, size * 0.22f));
  // The darker disc is 8 units larger than the body on top of it, so the outline is 4 units thick
  // at any size.
  RunScreenParts::Disc(parent, size, Color::Lerp(body, P::text, 0.35f), at);
  RunScreenParts::Disc(parent, size - 8, body, at);
  RunScreenParts::Disc(parent, size * 0.34f, Color(1, 1, 1, 0.35f), at + Vec2(-size * 0.2f, size * 0.24f))->rectTransform().SetSizeDelta(Vec2(size * 0.3f, size * 0.18f));
  // Both eyes sit right of the centre and the pupils a little further right, which turns the look
  // that way. At size 150 the eyes are at 9 and 42 and the pupils at 15 and 48.
  for (float dx : {0.06f, 0.28f}) {
    RunScreenParts::Disc(parent, size * 0.2f, Color(1, 1, 0.98f, 1), at + Vec2(size * dx, size * 0.05f));
    RunScreenParts::Disc(parent, size * 0.1f, P::text, at + Vec2(size * dx + size * 0.04f, size * 0.05f));
  }
}

// The card's picture: the blob and what the level teaches.
void Picture(ui::RectTransform& area, int card) {
  const Color green = Profile::kLiquidColors[0];
  // `card` is the row in BuildCards' table. Row 3, the spring, is drawn by the default branch, and
  // so would a new row be until it gets a case of its own.
  switch (card) {
    case 0: {  // a tap makes a hop
      Blob(area, Vec2(-120, -20), 150, green);
      ui::Image* arc = DC::CreateImage(area, Vec2(220));
      arc->SetSprite(engine::Sprites::Get("shapes/ring"));
      arc->SetColor(P::primary);
      arc->type = ui::Image::Type::Filled;
      arc->fillMethod = ui::Image::FillMethod::Radial360;
      arc->fillAmount = 0.5f;
      arc->raycastTarget = false;
      // Turned a quarter, the filled half is the hop's arch from the blob
      // over to the right.
      arc->rectTransform().transform().SetLocalEulerAngles(engine::Vec3(0, 0, -90));
      arc->rectTransform().SetAnchoredPosition(Vec2(40, 30));
      // A coloured disc on a pale one stands for the pressing finger; the hold card uses the same
      // pair.
      RunScreenParts::Disc(area, 110, Color(1, 1, 1, 0.9f), Vec2(190, -40));
      RunScreenParts::Disc(area, 60, P::accent, Vec2(190, -40));
      break;
    }
    case 1: {  // holding keeps the jump going
      Blob(area, Vec2(-140, 10), 150, green);
      // Track and fill share their left end at x -30: the track is 300 wide around 120, the fill
      // 200 wide around 70. The bar thus reads as two thirds full. Changing a width means moving
      // that pill's centre by half the difference.
      Pill(area, Vec2(300, 40), P::track, true, Vec2(120, -70));
      Pill(area, Vec2(200, 28), P::positive, false, Vec2(70, -70));
      RunScreenParts::Disc(area, 100, Color(1, 1, 1, 0.9f), Vec2(200, 40));
      RunScreenParts::Disc(area, 56, P::accent, Vec2(200, 40));
      break;
    }
    // These two cards share one layout and differ in the pickup's sprite alone.
    case 2:  // the jetpack
    case 4: {  // the gravity switch
      Blob(area, Vec2(-110, 0), 150, green);
      ui::Image* pickup = MenuWidgets::Icon(
          area, PickupSprites::Get(card == 2 ? PickupSprites::kJetPack : PickupSprites::kAntiGravity), 170);
      pickup->rectTransform().SetAnchoredPosition(Vec2(120, 10));
      break;
    }
    default: {  // the spring
      Blob(area, Vec2(-110, 40), 140, green);
      ui::Image* spring = MenuWidgets::Icon(area, SpringSprites::SpringBase(), 170);
      spring->rectTransform().SetAnchoredPosition(Vec2(120, -30));
      break;
    }
  }
}

// Builds five full-screen cards under one parent and leaves them hidden. Three lists are tied
// together by index: the texts in kCards, the handles in `slots` and the cases in Picture. A new
// or moved card has to change in each of them, and in the loop's count.
void BuildCards(ui::RectTransform& hud) {
  struct CardText {
    const char* name;
    const char* title;
    const char* body;
  };
  static constexpr CardText kCards[] = {
      {"TapCard", "ID_HOWTO_TAP_TITLE", "ID_HOWTO_TAP_TEXT"},
      {"HoldCard", "ID_HOWTO_HOLD_TITLE", "ID_HOWTO_HOLD_TEXT"},
      {"JetpackCard", "ID_HOWTO_JETPACK_TITLE", "ID_HOWTO_JETPACK_TEXT"},
      {"JumperCard", "ID_HOWTO_JUMPER_TITLE", "ID_HOWTO_JUMPER_TEXT"},
      {"AntigravityCard", "ID_HOWTO_GRAVITY_TITLE", "ID_HOWTO_GRAVITY_TEXT"},
  };
  ui::RectTransform* cards = ui::RectTransform::Create("HowToPlay", &hud);
  cards->StretchToParent();
  auto* anim = cards->gameObject().AddComponent<TutorialAnim>();
  engine::Handle<engine::GameObject>* slots[5] = {&anim->tapTutorial, &anim->holdTutorial, &anim->jetpackTutorial,
                                                  &anim->jumperTutorial, &anim->antygravityTutorial};
  // The buttons' callbacks hold a handle, not the raw pointer, so a click after the TutorialAnim
  // is gone finds nothing and does nothing.
  engine::Handle<TutorialAnim> owner = anim;
  for (int i = 0; i < 5; ++i) {
    ui::RectTransform* card = ui::RectTransform::Create(kCards[i].name, cards);
    card->StretchToParent();
    // The sheet darkens the game behind the window. It is made first so that the window draws over
    // it.
    ui::Image* dim = DC::CreateImage(*card);
    dim->SetColor(P::text.WithAlpha(0.45f));
    dim->rectTransform().StretchToParent();
    ui::RectTransform* window = MenuWidgets::Window(*card, Vec2(920, 740), kCards[i].title, P::positive);
    ui::RectTransform* area = ui::RectTransform::Create("Picture", window);
    area->SetSizeDelta(Vec2(640, 280));
    area->SetAnchoredPosition(Vec2(0, 120));
    // The inset plate has to exist before Picture draws, or it would hide the blob.
    MenuWidgets::Rounded(*area, Vec2(640, 280), MenuWidgets::kInsetFace, 40);
    Picture(*area, i);
    ui::Text* body = MenuWidgets::Label(*window, kCards[i].body, 46);
    body->wrap = true;
    body->alignment = ui::TextAnchor::MiddleCenter;
    body->rectTransform().SetSizeDelta(Vec2(800, 150));
    body->rectTransform().SetAnchoredPosition(Vec2(0, -105));
    ui::Button* ok = MenuWidgets::WideButton(*window, "OkButton", "ID_HOWTO_OK", P::positive, Vec2(380, 130));
    ui::RectTransform::Of(ok->gameObject())->SetAnchoredPosition(Vec2(0, -268));
    // Nothing here stores the connection that Add returns, so it is handed to Forever. The five
    // buttons share one action: Close is not told which card was clicked.
    engine::Forever(ok->onClick().Add([owner] {
      if (TutorialAnim* a = owner.Get()) a->Close();
    }));
    // The card is switched off but its parent stays on, so the TutorialAnim there remains active.
    card->gameObject().SetActive(false);
    *slots[i] = &card->gameObject();
  }
}

}  // namespace

// Returns the handler with its widget handles filled in. Later calls draw over earlier ones.
UIHandler* IngameHudLayout::Build(ui::RectTransform& canvas) {
  ui::RectTransform* root = ui::RectTransform::Create(kHudName, &canvas);
  root->StretchToParent();
  // As the first sibling the HUD draws behind the canvas's other children, so an open panel covers
  // it.
  root->transform().SetAsFirstSibling();
  auto* handler = root->gameObject().AddComponent<UIHandler>();
  // The widgets live under a child of their own, which can be hidden without switching off the
  // object that carries the handler.
  ui::RectTransform* hud = ui::RectTransform::Create("Content", root);
  hud->StretchToParent();
  handler->content = &hud->gameObject();

  // The menus' round button, its symbol swapped for two bars.
  ui::Button* pause = MenuWidgets::RoundButton(*hud, "PauseButton", MenuIcons::Icon::Close, P::primary, kRoundButton);
  // The button's own symbol is looked up by name and hidden, and a missing one is skipped. The
  // bars are added to the button either way.
  if (engine::Transform* cross = pause->gameObject().transform().Find("Icon")) cross->gameObject().SetActive(false);
  PauseBars(*ui::RectTransform::Of(pause->gameObject()));
  Corner(*ui::RectTransform::Of(pause->gameObject()), Vec2(0, 1), Vec2(kMargin, -kMargin));
  handler->pauseButton = pause;
  // The back button takes the very corner of the pause button, so it starts hidden and the two
  // should not be shown together.
  ui::Button* back = MenuWidgets::RoundButton(*hud, "BackButton", MenuIcons::Icon::Back, P::accent, kRoundButton);
  Corner(*ui::RectTransform::Of(back->gameObject()), Vec2(0, 1), Vec2(kMargin, -kMargin));
  back->gameObject().SetActive(false);
  handler->backButton = back;

  BuildStars(*hud, *handler);
  BuildCounters(*hud, *handler);
  BuildHeader(*hud, *handler);
  BuildTutorialHands(*hud, *handler);
  BuildContinueCounter(*hud, *handler);
  // The boosts' badges hang on the left edge below the pause button, clear
  // of the top row however short the screen.
  BoostIndicatorPanel* boosts = BoostIndicatorPanel::Build(*hud);
  // The top edge lies 200 below the screen's top: 28 of margin, 136 of button and 36 of gap.
  Corner(*ui::RectTransform::Of(boosts->gameObject()), Vec2(0, 1), Vec2(12, -(kMargin + kRoundButton + 36)));
  ui::Text* tapToStart = MenuWidgets::Label(*hud, "ID_HUD_TAP_TO_START", 60, P::lightText, true);
  tapToStart->rectTransform().SetAnchors(Vec2(0.5f, 0.25f), Vec2(0.5f, 0.25f));
  tapToStart->rectTransform().SetSizeDelta(Vec2(800, 90));
  tapToStart->gameObject().SetActive(false);
  handler->tapToStart = &tapToStart->gameObject();
  // The cards come last so that they cover the whole HUD while one is shown.
  BuildCards(*hud);
  return handler;
}

}  // namespace game
