// The template of "Results Panel": its four pages, the platform bars with
// their stars, the reward wheel and the buttons, laid out on a design
// window that fits itself into any screen shape.

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/progress_bar.h"
#include "game/foundation/screen_template.h"
#include "game/menus/blueprint_ui.h"
#include "game/foundation/fit_to_parent.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_layout.h"
#include "game/menus/results_panel_controller.h"
#include "game/menus/spin.h"
#include "game/player/config_database.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;
using Screen = ResultsPanelController;

// The pages share this size and are centred in the window, so offsets from a page's middle run 880
// to either side and 480 up or down. The wheel at x 560 with a width of 470 ends at 795, still
// inside.
constexpr Vec2 kWindow(1760, 960);
constexpr float kStarSize = 150;
constexpr float kWheelSize = 470;
// Collected reads this with the same index as collectedVialText, so the order here decides which
// count stands beside which colour. A further vial there needs a further colour here.
const Color kLiquids[] = {Color::FromHex(0x5CCB4E), Color::FromHex(0x3FA4F0), Color::FromHex(0x2E2B3A),
                          Color::FromHex(0xF0485A)};

ui::RectTransform* Group(ui::RectTransform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  ui::RectTransform* group = ui::RectTransform::Create(name, &parent);
  MenuArt::Place(*group, anchor, position, size);
  return group;
}

// Bold in `box` at `at`, shrinking from `size` to fit, letting touches through.
ui::Text* FitBold(ui::Text* text, int size, Vec2 box, Vec2 at) {
  text->bold = true;
  text->resizeTextForBestFit = true;
  // The floor of 18 takes for granted that `size` is larger. The smallest size asked for in this
  // template is 36, so a text can drop to half its size before it stops shrinking.
  text->resizeTextMinSize = 18;
  text->resizeTextMaxSize = size;
  text->raycastTarget = false;
  text->rectTransform().SetSizeDelta(box);
  text->rectTransform().SetAnchoredPosition(at);
  return text;
}

// The text starts empty, for values written at run time, and gets its object name by hand. With
// wrapping off, a long value shrinks on its one line instead of breaking into a second.
ui::Text* Plain(ui::RectTransform& parent, const char* name, int size, Color color, Vec2 box, Vec2 at) {
  ui::Text* text = DC::CreateText(parent, "", size, color);
  text->gameObject().SetName(name);
  text->wrap = false;
  return FitBold(text, size, box, at);
}

ui::Text* Localized(ui::RectTransform& parent, const char* key, int size, Color color, Vec2 box, Vec2 at) {
  return FitBold(MenuArt::Label(parent, key, size, color), size, box, at);
}

// A template because `action` may be a member function of the screen or a callable taking Screen&,
// as the coin button on the continue page passes. The screen goes to Bind as a Handle, not a bare
// pointer. Icon-only buttons pass nullptr as `key`.
template <class Action>
ui::Button* Action_(ui::RectTransform& parent, const char* name, MenuIcon icon, Color face, Vec2 size, const char* key,
                    Vec2 at, Screen* screen, Action action) {
  ui::Button* button = MenuArt::IconButton(parent, name, icon, face, size, key);
  ui::RectTransform::Of(button->gameObject())->SetAnchoredPosition(at);
  MenuLayout::Bind(button, engine::Handle<Screen>(screen), action);
  return button;
}

// One of the screen's pages, the size of the window, under its title banner.
ui::RectTransform* Page(ui::RectTransform& window, const char* name, const char* titleKey,
                        engine::Handle<engine::GameObject>& slot) {
  ui::RectTransform* page = Group(window, name, Vec2(0.5f), Vec2(0), kWindow);
  // `slot` is the controller's own handle, so setting it here tells the controller which object to
  // switch. BuildResultsPanel goes through the four page handles at its end and relies on this
  // line having run for each of them.
  slot = &page->gameObject();
  ui::RectTransform* header = Group(*page, "Header", Vec2(0.5f, 1), Vec2(0, 40), Vec2(760, 150));
  MenuArt::Banner(*header, titleKey, Vec2(760, 130))->SetColor(P::text);
  return page;
}

// A soft pedestal for a blob figure, and the spot it stands on.
ui::RectTransform* BlobSpot(ui::RectTransform& parent, const char* name, Vec2 at) {
  // The shadow lies 140 below the spot's centre, near the lower edge of the 300 square: a spot at
  // (-600, 20) has its shadow at (-600, -120). It is a sibling of the spot and comes first, so
  // that a figure standing there lies over it.
  MenuArt::Picture(parent, "Pedestal", MenuPictograms::SoftShadow(), Vec2(300, 70), Color(0.12f, 0.1f, 0.25f, 0.35f),
                   at + Vec2(0, -140));
  ui::RectTransform* spot = ui::RectTransform::Create(name, &parent);
  spot->SetSizeDelta(Vec2(300));
  spot->SetAnchoredPosition(at);
  return spot;
}

// Three stars over three bars: the bars fill stage by stage and each star
// lights as its bar fills.
void StarsAndBars(ui::RectTransform& parent, std::array<engine::Handle<engine::GameObject>, 3>& stars,
                  std::array<engine::Handle<ProgressBar>, 3>& bars, engine::Handle<ui::Text>& shown,
                  engine::Handle<ui::Text>& all, Vec2 at) {
  ui::RectTransform* group = ui::RectTransform::Create("Score", &parent);
  group->SetSizeDelta(Vec2(760, 360));
  group->SetAnchoredPosition(at);
  for (int i = 0; i < 3; ++i) {
    const float x = (i - 1) * 220.0f;
    const float y = i == 1 ? 150.0f : 120.0f;
    const float size = i == 1 ? kStarSize * 1.2f : kStarSize;
    ui::RectTransform* slot = ui::RectTransform::Create("StarSlot", group);
    slot->SetSizeDelta(Vec2(size));
    slot->SetAnchoredPosition(Vec2(x, y));
    MenuArt::Star(*slot, size, false);
    // The unlit star stays in place underneath, and the lit one over it starts switched off. The
    // array keeps the lit one's object, so lighting a star means activating that handle.
    ui::Image* lit = MenuArt::Star(*slot, size, true);
    lit->gameObject().SetActive(false);
    stars[static_cast<std::size_t>(i)] = &lit->gameObject();
    ProgressBar* bar = ProgressBar::Build(*group, Vec2(200, 44), MenuArt::kGold, ValueDisplayType::None);
    bar->gameObject().SetName("Bar");
    ui::RectTransform::Of(bar->gameObject())->SetAnchoredPosition(Vec2(x, -20));
    // With a maximum of 1 the bar takes its stage's progress as a fraction, and 0 makes it start
    // empty.
    bar->SetMaxValue(1);
    bar->SetCurrentValue(0);
    bars[static_cast<std::size_t>(i)] = bar;
  }
  Localized(*group, "ID_RESULTS_PLATFORMS", 40, P::text, Vec2(420, 60), Vec2(-120, -100));
  ui::Text* count = Plain(*group, "PlatformsText", 60, P::text, Vec2(140, 70), Vec2(150, -100));
  // The count is right-aligned and the total left-aligned so that they meet: the count's box ends
  // at 150 + 70 = 220 and the total's begins at 300 - 80 = 220. The count grows to the left and
  // the total to the right.
  count->alignment = ui::TextAnchor::MiddleRight;
  count->SetText("0");
  shown = count;
  ui::Text* total = Plain(*group, "AllPlatformsText", 60, P::text, Vec2(160, 70), Vec2(300, -100));
  total->alignment = ui::TextAnchor::MiddleLeft;
  all = total;
}

void Collected(ui::RectTransform& parent, Screen& screen) {
  // At the 0.9 scale set below, the row is 810 wide and reaches from -440 to 370. The energy group
  // on the left ends at -440 and the spin button on the right starts at 380, so there is hardly
  // any room to widen or move it.
  ui::RectTransform* row = Group(parent, "Collected", Vec2(0.5f, 0.5f), Vec2(-35, -225), Vec2(900, 110));
  // Narrowed to keep clear of the blob's energy and the wheel's button.
  row->transform().SetLocalScale(engine::Vec3(0.9f, 0.9f, 1));
  ui::Image* pill = DC::CreateImage(*row, Vec2(900, 110));
  pill->SetColor(Color(1, 1, 1, 0.5f));
  pill->type = ui::Image::Type::Sliced;
  pill->SetSprite(engine::Sprites::Get("shapes/rounded"));
  pill->raycastTarget = false;
  ui::RectTransform* coinBox = Group(*row, "Coins", Vec2(0.5f), Vec2(-330, 0), Vec2(220, 100));
  MenuArt::Coin(*coinBox, 80)->SetAnchoredPosition(Vec2(-60, 0));
  ui::Text* coins = Plain(*coinBox, "CollectedCoins", 52, P::text, Vec2(120, 70), Vec2(40, 0));
  screen.collectedCoinsText = coins;
  for (int i = 0; i < 4; ++i) {
    ui::RectTransform* vial = Group(*row, "Vial", Vec2(0.5f), Vec2(-140 + i * 125.0f, 0), Vec2(120, 100));
    MenuArt::Picture(*vial, "Drop", MenuPictograms::Drop(), Vec2(56, 66), kLiquids[i], Vec2(-30, 0));
    screen.collectedVialText[static_cast<std::size_t>(i)] = Plain(*vial, "Count", 46, P::text, Vec2(70, 60), Vec2(30, 0));
  }
  ui::RectTransform* dna = Group(*row, "DNA", Vec2(0.5f), Vec2(360, 0), Vec2(140, 100));
  MenuArt::Icon(*dna, MenuIcon::Dna, Vec2(70), MenuArt::kPurple, Vec2(-34, 0));
  screen.collectedDNA = Plain(*dna, "Count", 46, P::text, Vec2(70, 60), Vec2(36, 0));
}

Spin* Wheel(ui::RectTransform& parent, Screen& screen) {
  // The extra 160 in height is room below the wheel, which hangs from the holder's top edge, for
  // the 120 high spin button at the bottom edge.
  ui::RectTransform* holder = Group(parent, "Spin", Vec2(0.5f), Vec2(560, 60), Vec2(kWheelSize, kWheelSize + 160));
  auto* spin = holder->gameObject().AddComponent<Spin>();
  // The first numbers add up to 360 and the second ones to 100, so a change to one entry needs a
  // matching change in another. The label and the last number of an entry agree, as in "x5" and 5,
  // and have to be kept in step.
  spin->Pie = {
      {60, 30, Color::FromHex(0xF6B93B), "x2", 2}, {60, 20, Color::FromHex(0xF0648C), "x3", 3},
      {60, 25, Color::FromHex(0x47A8F0), "x2", 2}, {60, 10, Color::FromHex(0x5CCB4E), "x4", 4},
      {60, 10, Color::FromHex(0x9F73E6), "x3", 3}, {60, 5, Color::FromHex(0xF08A3B), "x5", 5},
  };
  spin->animCurve = engine::AnimationCurve::EaseInOut(0, 1, 1, 0);
  ui::RectTransform* wheel = Group(*holder, "Wheel", Vec2(0.5f, 1), Vec2(0, 0), Vec2(kWheelSize));
  spin->wheel = wheel;
  auto circle = engine::Sprites::Get("shapes/circle");
  MenuArt::Picture(*wheel, "Shadow", MenuPictograms::SoftShadow(), Vec2(kWheelSize * 1.05f, 80),
                   Color(0.1f, 0.08f, 0.2f, 0.3f), Vec2(0, -kWheelSize / 2 - 10));
  MenuArt::Picture(*wheel, "Rim", circle, Vec2(kWheelSize), Color::FromHex(0x6B4FA0));
  // Sectors and labels hang under this object, while the rim, hub and pointer hang under the wheel
  // itself and stay still when it turns. Being 36 smaller than the rim, it leaves a ring of 18
  // visible all round.
  ui::RectTransform* turning = Group(*wheel, "Turning", Vec2(0.5f), Vec2(0), Vec2(kWheelSize - 36));
  spin->SpiningObject = turning;
  ui::RectTransform* sectors = ui::RectTransform::Create("Sectors", turning);
  sectors->StretchToParent();
  ui::RectTransform* labels = ui::RectTransform::Create("Labels", turning);
  labels->StretchToParent();
  spin->SectorHolder = sectors;
  spin->TextHolder = labels;
  ui::Image* face = MenuArt::Picture(*wheel, "SectorFace", circle, Vec2(10), Color(1, 1, 1, 0));
  spin->SectorTemplate = face;
  // Layout takes no arguments and works from the fields of `spin`, so Pie, both holders and the
  // template have to be set before this call.
  spin->Layout();
  MenuArt::Picture(*wheel, "Hub", circle, Vec2(96), Color::FromHex(0xFFF4D6));
  MenuArt::Picture(*wheel, "HubStar", engine::Sprites::Get("shapes/star"), Vec2(60), MenuArt::kGold);
  ui::Image* pointer = MenuArt::Picture(*wheel, "Pointer", engine::Sprites::Get("shapes/triangle"), Vec2(70, 80),
                                        Color::FromHex(0xF0485A), Vec2(0, kWheelSize / 2 + 10));
  // Half a turn flips the triangle sprite. The pointer's centre is 470 / 2 + 10 = 245 above the
  // wheel's, just over the rim.
  pointer->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 180));
  ui::RectTransform* trail = Group(*wheel, "Trail", Vec2(0.5f), Vec2(0), Vec2(kWheelSize * 1.1f));
  MenuArt::Picture(*trail, "Glow", MenuPictograms::Glow(), Vec2(kWheelSize * 1.1f), Color(1, 0.9f, 0.5f, 0.25f));
  // The trail is created after the wheel's other parts, so it is moved to the front of the child
  // list to lie behind them. Left last, its glow would cover the sectors, hub and pointer.
  trail->transform().SetSiblingIndex(0);
  spin->trail = &trail->gameObject();
  ui::Button* button = Action_(*holder, "SpinButton", MenuIcon::Video, MenuArt::kPink, Vec2(360, 120), "ID_RESULTS_SPIN",
                               Vec2(0, -kWheelSize / 2 - 20), &screen, &Screen::HideSpin);
  // Place sets the position again and pins the button to the holder's bottom edge, so the position
  // given to Action_ just above does not last. Move the button here.
  MenuArt::Place(*ui::RectTransform::Of(button->gameObject()), Vec2(0.5f, 0), Vec2(0, 0), Vec2(360, 120));
  screen.spinButton = button;
  // This is the holder, not the wheel, so switching it off hides the wheel and its button
  // together.
  screen.rewardContainer = &holder->gameObject();
  spin->buttons = {button};
  screen.spin = spin;
  return spin;
}

void BottomButtons(ui::RectTransform& page, Screen& screen) {
  ui::Button* menu = Action_(page, "MainMenuButton", MenuIcon::Home, P::accent, Vec2(150, 140), nullptr,
                             Vec2(-300, -380), &screen, &Screen::ButtonMainMenu);
  screen.mainMenuButton = &menu->gameObject();
  ui::Button* restart = Action_(page, "RestartButton", MenuIcon::Restart, MenuArt::kPurple, Vec2(150, 140), nullptr,
                                Vec2(-120, -380), &screen, &Screen::ButtonReload);
  screen.restartButton = &restart->gameObject();
  // The open and the locked next button have the same size and position, and both are active as
  // built. The controller has to show one and hide the other, or they cover each other.
  ui::Button* next = Action_(page, "NextButton", MenuIcon::Play, P::positive, Vec2(380, 150), "ID_RESULTS_NEXT",
                             Vec2(170, -380), &screen, &Screen::ButtonNextLevel);
  screen.nextButton = next;
  // Built straight from MenuArt, not through Action_, so no action is bound and a press does not
  // reach the controller.
  ui::Button* closed = MenuArt::IconButton(page, "NextDisableButton", MenuIcon::Lock, MenuArt::kLocked, Vec2(380, 150),
                                           "ID_RESULTS_NEXT");
  ui::RectTransform::Of(closed->gameObject())->SetAnchoredPosition(Vec2(170, -380));
  screen.nextDisableButton = closed;
  // The pill rests on the next button: its lower edge, -270 - 35, and the button's upper edge,
  // -380 + 75, are both -305.
  ui::RectTransform* gate = Group(page, "NextGateStarBg", Vec2(0.5f), Vec2(170, -270), Vec2(220, 70));
  ui::Image* pill = DC::CreateImage(*gate, Vec2(220, 70));
  pill->type = ui::Image::Type::Sliced;
  pill->SetSprite(engine::Sprites::Get("shapes/rounded"));
  pill->SetColor(P::panel);
  pill->raycastTarget = false;
  MenuArt::Star(*gate, 50, true)->rectTransform().SetAnchoredPosition(Vec2(-70, 0));
  screen.nextGateStarBg1 = &gate->gameObject();
  screen.nextGateStar = Plain(*gate, "NextGateStar", 40, P::text, Vec2(140, 60), Vec2(25, 0));
}

void WinPage(ui::RectTransform& window, Screen& screen) {
  ui::RectTransform* page = Page(window, "WinPanel", "ID_RESULTS_WIN", screen.winPanel);
  screen.levelText = Plain(*page, "LevelText", 64, P::lightText, Vec2(600, 80), Vec2(0, 330));
  screen.worldText = Plain(*page, "WorldText", 40, P::lightText, Vec2(600, 56), Vec2(0, 275));
  StarsAndBars(*page, screen.stars, screen.progressbars, screen.platformsText, screen.allPlatformsText,
               Vec2(0, -10));
  Collected(*page, screen);
  screen.blobWinPos = BlobSpot(*page, "BlobWinPos", Vec2(-600, 20));
  ui::RectTransform* energy = Group(*page, "EnergyIndicator", Vec2(0.5f), Vec2(-600, -200), Vec2(320, 80));
  MenuArt::Icon(*energy, MenuIcon::Energy, Vec2(70), MenuArt::kGold, Vec2(-140, 0));
  ProgressBar* bar = ProgressBar::Build(*energy, Vec2(200, 40), MenuArt::kGold, ValueDisplayType::None);
  ui::RectTransform::Of(bar->gameObject())->SetAnchoredPosition(Vec2(0, 0));
  screen.energy = bar;
  screen.energytext = Plain(*energy, "EnergyText", 44, P::lightText, Vec2(80, 60), Vec2(140, 0));
  screen.energyIndicator = &energy->gameObject();
  ui::RectTransform* blueprint = Group(*page, "BlueprintContainer", Vec2(0.5f), Vec2(-600, -310), Vec2(300, 100));
  Localized(*blueprint, "ID_RESULTS_BLUEPRINT", 36, MenuArt::kGold, Vec2(300, 50), Vec2(0, -30));
  ui::RectTransform* picture = Group(*blueprint, "Blueprint", Vec2(0.5f), Vec2(0, 30), Vec2(90));
  Blueprint_UI* badge = Blueprint_UI::Create(*picture, UnlockableItems::None);
  // The controller gets a function taking a plain int, which is cast without a check, so callers
  // must pass a value of UnlockableItems. The badge is captured as a handle and tested, so a call
  // after it is gone does nothing.
  screen.showBlueprint = [badge = engine::Handle<Blueprint_UI>(badge)](int kind) {
    if (badge) badge->SetType(static_cast<UnlockableItems>(kind));
  };
  screen.blueprintContainer = &blueprint->gameObject();
  Wheel(*page, screen);
  BottomButtons(*page, screen);
}

void OnlineWinPage(ui::RectTransform& window, Screen& screen) {
  ui::RectTransform* page = Page(window, "OnlineWinPanel", "ID_RESULTS_WIN", screen.onlineWinPanel);
  screen.onlineLevelText = Plain(*page, "OnlineLevelText", 60, P::lightText, Vec2(800, 80), Vec2(0, 320));
  screen.onlineLevelAuthor = Plain(*page, "OnlineLevelAuthor", 40, P::lightText, Vec2(800, 56), Vec2(0, 260));
  StarsAndBars(*page, screen.onlineStars, screen.onlineProgressbars, screen.onlinePlatformsText,
               screen.onlineAllPlatformsText, Vec2(0, -10));
  screen.blobWinOnlinePos = BlobSpot(*page, "BlobWinOnlinePos", Vec2(-600, 20));
  ui::RectTransform* rate = Group(*page, "RateLevel", Vec2(0.5f), Vec2(0, -230), Vec2(800, 200));
  Localized(*rate, "ID_RESULTS_RATE", 44, P::lightText, Vec2(800, 60), Vec2(0, 60));
  for (int score = 1; score <= 5; ++score) {
    // Scores 1 to 5 stand at x -260, -130, 0, 130 and 260. The button's own face is transparent
    // and gives a touch area of 110 around a star of 100.
    ui::Button* star = DC::CreateButton(*rate, "", Color(1, 1, 1, 0), Vec2(110));
    star->gameObject().SetName("RateStar");
    ui::RectTransform::Of(star->gameObject())->SetAnchoredPosition(Vec2((score - 3) * 130.0f, -40));
    MenuArt::Star(*ui::RectTransform::Of(star->gameObject()), 100, true);
    // The star is the whole face, so the caption object made with the button is switched off if
    // there is one.
    if (auto* label = star->gameObject().GetComponentInChildren<ui::Text>()) label->gameObject().SetActive(false);
    // `score` is captured by value, so each button reports its own number. The handle is tested
    // because a press must not reach a screen that has been destroyed.
    engine::Forever(star->onClick().Add([screen = engine::Handle<Screen>(&screen), score] {
      if (screen) screen->Rate(score);
    }));
  }
  screen.rateLevel = &rate->gameObject();
  ui::Button* menu = Action_(*page, "OnlineMainMenu", MenuIcon::Home, P::accent, Vec2(380, 150), "ID_RESULTS_MENU",
                             Vec2(120, -380), &screen, &Screen::ButtonMainMenu);
  screen.onlineMainMenu = menu;
  Action_(*page, "OnlineRestart", MenuIcon::Restart, MenuArt::kPurple, Vec2(150, 140), nullptr, Vec2(-180, -380),
          &screen, &Screen::ButtonReload);
}

// The continue offer after a death past a checkpoint.
void ContinuePage(ui::RectTransform& window, Screen& screen) {
  ui::RectTransform* page = Page(window, "ContinuePanel", "ID_RESULTS_CONTINUE_TITLE", screen.continuePanel);
  screen.insultText = Plain(*page, "InsultText", 50, P::lightText, Vec2(1200, 80), Vec2(0, 320));
  screen.blobContinuePos = BlobSpot(*page, "BlobContinuePos", Vec2(0, 80));
  // ButtonContinueFromCheckPoint takes an argument, so it is wrapped in a lambda that passes
  // false.
  ui::Button* pay = Action_(*page, "ContinueCoins", MenuIcon::Play, MenuArt::kGold, Vec2(420, 170), nullptr,
                            Vec2(-460, -190), &screen, [](Screen& s) { s.ButtonContinueFromCheckPoint(false); });
  ui::RectTransform& payFace = pay->targetGraphic->rectTransform();
  // Three things share this face: the icon moves to -130 to make room for the coin at 10 and the
  // price at 120. The icon is looked up by object name, so if MenuArt stopped calling it "Icon" it
  // would stay where it was.
  if (auto* icon = payFace.transform().Find("Icon")) ui::RectTransform::Of(icon->gameObject())->SetAnchoredPosition(Vec2(-130, 5));
  MenuArt::Coin(payFace, 80)->SetAnchoredPosition(Vec2(10, 5));
  screen.checkpointCostText = Plain(payFace, "CheckpointCost", 60, P::lightText, Vec2(150, 80), Vec2(120, 5));
  ui::Button* video = Action_(*page, "ContinueVideo", MenuIcon::Video, MenuArt::kPink, Vec2(420, 170),
                              "ID_RESULTS_CONTINUE", Vec2(0, -190), &screen, &Screen::ButtonContinueFromCheckPointVideo);
  screen.continueVideo = &video->gameObject();
  screen.videoCounter = Plain(*ui::RectTransform::Of(video->gameObject()), "VideoCounter", 36, P::lightText,
                              Vec2(120, 50), Vec2(0, -110));
  // The revive button has the same place, size and action as the video button, with another icon
  // and counter. Both are active as built, so the controller has to choose the one to show. The
  // shared method is not told which of them was pressed.
  ui::Button* revive = Action_(*page, "ContinueRevive", MenuIcon::Heart, Color::FromHex(0xF0485A), Vec2(420, 170),
                               "ID_RESULTS_CONTINUE", Vec2(0, -190), &screen,
                               &Screen::ButtonContinueFromCheckPointVideo);
  screen.continueRevive = &revive->gameObject();
  screen.tokenCounter = Plain(*ui::RectTransform::Of(revive->gameObject()), "TokenCounter", 36, P::lightText,
                              Vec2(120, 50), Vec2(0, -110));
  Action_(*page, "ContinueRestart", MenuIcon::Restart, MenuArt::kPurple, Vec2(420, 170), "ID_RESULTS_RESTART",
          Vec2(460, -190), &screen, &Screen::ButtonRestart);
  ui::RectTransform* counters = Group(*page, "Counters", Vec2(0.5f, 0), Vec2(0, 40), Vec2(700, 90));
  ui::RectTransform* coinBox = Group(*counters, "CoinBox", Vec2(0.5f), Vec2(-180, 0), Vec2(300, 88));
  screen.coins = MenuArt::Counter(*coinBox, "Coins", MenuArt::Emblem::Coin, 300);
  ui::RectTransform* tokenBox = Group(*counters, "Tokens", Vec2(0.5f), Vec2(180, 0), Vec2(260, 88));
  MenuArt::Icon(*tokenBox, MenuIcon::Heart, Vec2(70), Color::FromHex(0xF0485A), Vec2(-90, 0));
  screen.token = Plain(*tokenBox, "TokenCount", 48, P::lightText, Vec2(140, 70), Vec2(30, 0));
}

void SkipPage(ui::RectTransform& window, Screen& screen) {
  ui::RectTransform* page = Page(window, "SkipPanel", "ID_RESULTS_SKIP_TITLE", screen.skipPanel);
  screen.skipLevelText = Plain(*page, "SkipLevelText", 60, P::lightText, Vec2(600, 80), Vec2(0, 320));
  Localized(*page, "ID_RESULTS_SKIP_LINE", 46, P::lightText, Vec2(1300, 70), Vec2(0, 250));
  screen.blobSkipPos = BlobSpot(*page, "BlobSkipPos", Vec2(0, 40));
  screen.menuButtonSkip = Action_(*page, "MenuButtonSkip", MenuIcon::Home, P::accent, Vec2(150, 140), nullptr,
                                  Vec2(-420, -250), &screen, &Screen::ButtonMainMenu);
  Action_(*page, "RestartButtonSkip", MenuIcon::Restart, MenuArt::kPurple, Vec2(380, 150), "ID_RESULTS_RESTART",
          Vec2(-110, -250), &screen, &Screen::ButtonRestart);
  screen.nextButtonSkip = Action_(*page, "NextButtonSkip", MenuIcon::Video, P::positive, Vec2(380, 150),
                                  "ID_RESULTS_SKIP", Vec2(300, -250), &screen, &Screen::ButtonNextLevelForVideo);
}

engine::GameObject* BuildResultsPanel() {
  ui::RectTransform* root = ScreenTemplate::PanelRoot(Screen::kId, "Window");
  // The controller has to exist before the pages are built, since each page function writes its
  // objects into the controller's handles.
  auto* screen = root->gameObject().AddComponent<Screen>();
  ScreenTemplate::Attach(*root, *screen);
  ScreenTemplate::AddBackdrop(*root, 0.45f);
  ui::RectTransform* window = ui::RectTransform::Create("Window", root);
  window->SetSizeDelta(kWindow);
  window->gameObject().AddComponent<FitToParent>()->margin = Vec2(20);
  ui::Image* circle = MenuArt::Picture(*window, "BackgroundCircle", engine::Sprites::Get("shapes/circle"), Vec2(700),
                                       Color::FromHex(0xF0485A, 0.8f));
  circle->gameObject().SetActive(false);
  screen->backgroundCircle = &circle->gameObject();
  WinPage(*window, *screen);
  OnlineWinPage(*window, *screen);
  ContinuePage(*window, *screen);
  SkipPage(*window, *screen);
  // The run's candy total sits two levels down in a box the win page hides.
  ui::RectTransform* candyBox = Group(*window, "CandyBox", Vec2(0.5f, 1), Vec2(0, -40), Vec2(200, 60));
  ui::RectTransform* candyRow = Group(*candyBox, "Row", Vec2(0.5f), Vec2(0), Vec2(200, 60));
  screen->totalCandyText = Plain(*candyRow, "TotalCandy", 40, P::lightText, Vec2(200, 60), Vec2(0));
  // Created after the pages, so a figure put here lies over them. It has the same 300 size as the
  // spots that BlobSpot makes.
  ui::RectTransform* figureRoot = Group(*window, "BlobRoot", Vec2(0.5f), Vec2(0), Vec2(300));
  screen->root = figureRoot;
  ui::RectTransform* character = Group(*window, "Charachter", Vec2(0.5f), Vec2(0), Vec2(10));
  character->gameObject().SetActive(false);
  screen->charachter = &character->gameObject();
  // Starts at (-600, -200), the place of EnergyIndicator on the win page. Both are measured from
  // the middle of the same area, so move them together.
  ui::RectTransform* particle = Group(*window, "EnergyParticle", Vec2(0.5f), Vec2(-600, -200), Vec2(120));
  MenuArt::Picture(*particle, "Glow", MenuPictograms::Glow(), Vec2(120), Color(1, 0.85f, 0.3f, 0.8f));
  particle->gameObject().SetActive(false);
  screen->particle1 = &particle->gameObject();
  // The pages are built active and switched off here together, so the panel opens with none
  // showing until the controller picks one. The handles are used without a test: a page function
  // that did not set its slot would break the build at this point.
  for (auto page : {screen->winPanel, screen->onlineWinPanel, screen->continuePanel, screen->skipPanel}) {
    page->SetActive(false);
  }
  return &root->gameObject();
}

}  // namespace

// Hands over the builder function under the screen's id, not a finished panel.
void ResultsPanelController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildResultsPanel); }

}  // namespace game
