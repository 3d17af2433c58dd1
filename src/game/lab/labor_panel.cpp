/*
 * Builds the lab's creation screen in code and drives its opening. The builder makes the machine,
 * the recipe book, the buttons and the cover, stores them in the fields of CreatorMachine and
 * LaborPanel, and wires the clicks to the machine through handles. On opening, the panel resets
 * the machine; if the message asks for a random blob, it also shows the cover, turns the book to a
 * page and starts a routine that begins the generation a second later. The counters are refreshed
 * when the panel is enabled and when the coin event fires.
 */
#include "game/lab/labor_panel.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/text_localizer.h"
#include "game/foundation/vector_extension.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/creator_machine.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_layout.h"
#include "game/lab/lab_screen.h"
#include "game/lab/lab_support.h"
#include "game/lab/recipes.h"
#include "game/lab/sparkles.h"
#include "game/lab/star_camera.h"
#include "game/lab/ui_character_controller.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/services/analytics_manager.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

constexpr Color kMetal = Color(0.8f, 0.85f, 0.91f);
constexpr Color kMetalDark = Color(0.5f, 0.56f, 0.68f);
constexpr Color kLamp = Color(1.0f, 0.84f, 0.36f);

// The machine's two animation states: idle lamps that breathe, and the wind-
// up of a creation, lamps bright and the beam rising.
std::shared_ptr<const engine::AnimatorController> MachineStates() {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer& layer = controller->layer(0);
  // Adds one pulse to both lamps: low at the start, high at half the length, low again at the end.
  // The paths are node names from BuildChamber, so a rename there must be repeated here.
  auto lamps = [](engine::AnimatorState& state, float low, float high, float length) {
    for (const char* path : {"Chamber/LampL/Light", "Chamber/LampR/Light"}) {
      state.AddTrack<float>(path)
          .AddKey(0, low)
          .AddKey(length / 2, high)
          .AddKey(length, low)
          .Bind<Image>([](Image& image, float a) { image.SetColor(image.color().WithAlpha(a)); });
    }
  };
  engine::AnimatorState& idle = layer.AddState("creator_idle", 2.4f, true);
  // The pulse spans the state's whole 2.4 and ends at the alpha it began with, 0.15, so it repeats
  // without a jump.
  lamps(idle, 0.15f, 0.45f, 2.4f);
  // Holds the beam at alpha 0, which also clears the 0.75 that a creation leaves behind.
  idle.AddTrack<float>("Chamber/Beam").AddKey(0, 0).Bind<Image>([](Image& image, float a) {
    image.SetColor(image.color().WithAlpha(a));
  });
  engine::AnimatorState& create = layer.AddState("creator_create", 0.8f);
  // The lamps' pulse is over at 0.4, half of the state's 0.8, while the beam goes on rising to the
  // end.
  lamps(create, 0.5f, 1.0f, 0.4f);
  create.AddTrack<float>("Chamber/Beam").AddKey(0, 0).AddKey(0.8f, 0.75f).Bind<Image>([](Image& image, float a) {
    image.SetColor(image.color().WithAlpha(a));
  });
  // Only x changes, from 0.3 to 1, so the beam opens sideways from a narrow strip as it brightens.
  create.AddTrack<Vec3>("Chamber/Beam").AddKey(0, Vec3(0.3f, 1, 1)).AddKey(0.8f, Vec3(1)).BindLocalScale();
  layer.SetDefaultState("creator_idle");
  return controller;
}

// A tank of one liquid with its tap: the liquid's level shows the stock.
void BuildTank(RectTransform& machine, CreatorMachine& creator, int i) {
  // Five tanks spaced 140 apart around the machine's middle: -280, -140, 0, 140, 280.
  const float x = -280 + i * 140.0f;
  RectTransform* tank = LabArt::Node(machine, "Tank", Vec2(x, 318), Vec2(120, 190));
  const Color liquid = LabArt::Liquid(i);
  LabArt::Layer(*tank, "Back", LabArt::kJar, Vec2(0, 4), Vec2(112, 150), LabArt::kGlass.WithAlpha(0.7f));
  Image* level = LabArt::Layer(*tank, "Level", LabArt::kJar, Vec2(0, 4), Vec2(112, 150), liquid);
  // Filled from the bottom up, the image's fill amount is the height of the liquid; CreatorMachine
  // reaches it through `stock.levels`.
  level->type = Image::Type::Filled;
  level->fillMethod = Image::FillMethod::Vertical;
  level->fillOrigin = Image::kOriginBottom;
  creator.stock.levels[i] = level;
  LabArt::Layer(*tank, "Bubble", "shapes/circle", Vec2(-16, -34), Vec2(12), LabArt::Lighter(liquid, 0.5f).WithAlpha(0.7f));
  LabArt::Layer(*tank, "Bubble", "shapes/circle", Vec2(14, -50), Vec2(8), LabArt::Lighter(liquid, 0.5f).WithAlpha(0.7f));
  LabArt::Layer(*tank, "Rim", LabArt::kJarRim, Vec2(0, 4), Vec2(112, 150), LabArt::Darker(LabArt::kGlass, 0.55f));
  LabArt::Sliced(LabArt::Layer(*tank, "Gloss", "shapes/rounded", Vec2(-38, 10), Vec2(10, 80), Color(1, 1, 1, 0.5f)), 3);
  LabArt::Sliced(LabArt::Layer(*tank, "Cap", "shapes/rounded", Vec2(0, 82), Vec2(96, 22), kMetalDark), 1.2f);
  LabArt::Sliced(LabArt::Layer(*tank, "CapTop", "shapes/rounded", Vec2(0, 85), Vec2(86, 12), kMetal), 2);
  // The tap under the tank, where the stream leaves.
  LabArt::Sliced(LabArt::Layer(*tank, "Pipe", "shapes/rounded", Vec2(0, -82), Vec2(26, 26), kMetalDark), 2);
  RectTransform* tap = LabArt::Node(*tank, "Tap", Vec2(0, -98), Vec2(36, 16));
  LabArt::Sliced(LabArt::Layer(*tap, "Nozzle", "shapes/rounded", Vec2(0), Vec2(36, 16), LabArt::Darker(kMetalDark, 0.8f)), 2);
  // What is stored is the tap's plain node, not a button; it marks the place of the tap for liquid
  // `i`.
  creator.vialButtons[i] = tap;
  // The stock on a label stuck to the tank, clear of the stream below.
  RectTransform* label = LabArt::Node(*tank, "Stock", Vec2(0, 40), Vec2(108, 42));
  // The label is decoration and must not catch clicks.
  engine::ui::DefaultControls::CreatePanel(*label, Vec2(108, 42))->raycastTarget = false;
  // Built empty; the number is written through `stock.texts`, under the same index as the level.
  creator.stock.texts[i] = LabArt::Label(*label, "Value", "", 28, LabArt::kInk, Vec2(0, 0), Vec2(100, 36));
  LabArt::Bold(creator.stock.texts[i].Get());
}

// The mixer: a glass vessel of five columns, one per liquid, that fill as
// the units land. A tap on a column takes a unit back out.
void BuildMixer(RectTransform& machine, CreatorMachine& creator) {
  RectTransform* mixer = LabArt::Node(machine, "Mixer", Vec2(0, 20), Vec2(650, 300));
  LabArt::Layer(*mixer, "Shadow", LabArt::kSoft, Vec2(0, -150), Vec2(700, 60), Color(0.1f, 0.1f, 0.3f, 0.3f));
  LabArt::Sliced(engine::ui::DefaultControls::CreatePanel(*mixer, Vec2(650, 300), LabArt::kGlass.WithAlpha(0.55f)), 1);
  for (int i = 0; i < 5; ++i) {
    // Columns are 125 apart, from -250 to 250, so they do not line up with the tanks above: liquid
    // 0 has its tank at -280 and its column at -250.
    const float x = -250 + i * 125.0f;
    RectTransform* column = LabArt::Node(*mixer, "Column", Vec2(x, -4), Vec2(108, 250));
    LabArt::Sliced(LabArt::Layer(*column, "Back", "shapes/rounded", Vec2(0), Vec2(108, 250), Color(1, 1, 1, 0.35f)), 0.6f);
    // Level, tag and count sit in a node of their own, so that `machineVials` can switch them as
    // one while the column's back, its drop and its click area stay.
    RectTransform* vial = LabArt::Node(*column, "Vial", Vec2(0), Vec2(108, 250));
    Image* level = LabArt::Layer(*vial, "Level", "shapes/rounded", Vec2(0), Vec2(100, 242), LabArt::Liquid(i));
    level->type = Image::Type::Filled;
    level->fillMethod = Image::FillMethod::Vertical;
    level->fillOrigin = Image::kOriginBottom;
    creator.vialLevels[i] = level;
    // The count on a dark tag at the column's top, readable over any level.
    LabArt::Sliced(LabArt::Layer(*vial, "Tag", "shapes/rounded", Vec2(0, 96), Vec2(72, 46), LabArt::kInk.WithAlpha(0.75f)), 1);
    Text* count = LabArt::Label(*vial, "Count", "", 36, LabArt::kCream, Vec2(0, 96), Vec2(66, 42));
    LabArt::Bold(count);
    creator.colorTextsOnMachine[i] = count;
    creator.machineVials[i] = &vial->gameObject();
    LabArt::Sliced(LabArt::Layer(*column, "Gloss", "shapes/rounded", Vec2(-38, 20), Vec2(8, 170), Color(1, 1, 1, 0.45f)), 3);
    // Which liquid the column takes: a drop of it under the column.
    LabArt::Layer(*column, "MarkRim", LabArt::kDrop, Vec2(0, -142), Vec2(30, 38), LabArt::Darker(LabArt::Liquid(i), 0.6f));
    LabArt::Layer(*column, "Mark", LabArt::kDrop, Vec2(0, -141), Vec2(24, 31), LabArt::Liquid(i));
    // The column takes the tap.
    Image* hit = LabArt::Layer(*column, "Hit", nullptr, Vec2(0), Vec2(108, 250), Color(1, 1, 1, 0));
    hit->raycastTarget = true;
    auto* button = column->gameObject().AddComponent<engine::ui::Button>();
    button->targetGraphic = hit;
    // The click holds a handle instead of a bare pointer and tests it each time, so it does
    // nothing once the machine is gone. `i` is copied, which ties each button to its own liquid.
    engine::Handle<CreatorMachine> self = &creator;
    engine::Forever(button->onClick().Add([self, i] {
      if (self) self->RemoveColor(i);
    }));
  }
  for (int i = 0; i < 5; ++i) {
    // The streams belong to the machine, not to a column, because they start at the taps outside
    // the mixer. They are built hidden at the machine's centre, one for each liquid, and handed
    // over in `pourStreams`.
    Image* stream = LabArt::Layer(machine, "Stream", "shapes/rounded", Vec2(0), Vec2(14, 10), LabArt::Liquid(i).WithAlpha(0.6f));
    LabArt::Sliced(stream, 3);
    stream->gameObject().SetActive(false);
    creator.pourStreams[i] = stream;
  }
  // One level across all five columns: they reach from -304 to 304, and the pool's 620 covers -310
  // to 310. It is built hidden and kept as `blackImage`, though its colour is that of liquid 2.
  Image* pool = LabArt::Layer(*mixer, "Pool", "shapes/rounded", Vec2(0, -4), Vec2(620, 250), LabArt::Liquid(2).WithAlpha(0.9f));
  pool->type = Image::Type::Filled;
  pool->fillMethod = Image::FillMethod::Vertical;
  pool->fillOrigin = Image::kOriginBottom;
  pool->gameObject().SetActive(false);
  creator.blackImage = pool;
  LabArt::Sliced(LabArt::Layer(*mixer, "Rim", "ui/rounded-outline", Vec2(0), Vec2(650, 300), LabArt::Darker(LabArt::kGlass, 0.5f)), 0.5f);
  LabArt::Sliced(LabArt::Layer(*mixer, "Gloss", "shapes/rounded", Vec2(-300, 20), Vec2(10, 200), Color(1, 1, 1, 0.5f)), 3);
  // The nozzle under the mixer, where the drop grows.
  RectTransform* nozzle = LabArt::Node(machine, "Nozzle", Vec2(0, -150), Vec2(120, 60));
  LabArt::Sliced(LabArt::Layer(*nozzle, "Body", "shapes/rounded", Vec2(0, 8), Vec2(110, 34), kMetalDark), 1);
  Image* tip = LabArt::Layer(*nozzle, "Tip", "shapes/triangle", Vec2(0, -16), Vec2(60, 34), kMetalDark);
  // Half a turn points the triangle down at the pad.
  tip->transform().SetLocalEulerAngles(Vec3(0, 0, 180));
}

// Builds the lower part of the machine: the pillars with their lamps, the pad under its glass
// bell, and the nodes a creation moves or shows. The names "Chamber", "Beam", "LampL", "LampR" and
// "Light" are the animator's paths, so they must stay in step with MachineStates.
void BuildChamber(RectTransform& machine, CreatorMachine& creator) {
  RectTransform* chamber = LabArt::Node(machine, "Chamber", Vec2(0, 0), Vec2(880, 900));
  // Starts at alpha 0; the "creator_create" state is what makes it visible.
  Image* beam = LabArt::Layer(*chamber, "Beam", LabArt::kSoft, Vec2(0, -290), Vec2(300, 300), kLamp.WithAlpha(0));
  (void)beam;
  // Mirrors a pillar and its lamp at x -232 and 232. The shine is shifted 8 to the left on both,
  // so the light seems to come from one side.
  for (float side : {-1.0f, 1.0f}) {
    LabArt::Sliced(LabArt::Layer(*chamber, "Pillar", "shapes/rounded", Vec2(side * 232, -312), Vec2(40, 250), kMetalDark), 1);
    LabArt::Sliced(LabArt::Layer(*chamber, "PillarShine", "shapes/rounded", Vec2(side * 232 - 8, -300), Vec2(9, 210),
                         Color(1, 1, 1, 0.3f)), 3);
    RectTransform* lamp = LabArt::Node(*chamber, side < 0 ? "LampL" : "LampR", Vec2(side * 232, -186), Vec2(80));
    LabArt::Layer(*lamp, "Light", LabArt::kSoft, Vec2(0), Vec2(150), kLamp.WithAlpha(0.3f));
    LabArt::Layer(*lamp, "Rim", "shapes/circle", Vec2(0), Vec2(52), LabArt::Darker(kLamp, 0.6f));
    LabArt::Layer(*lamp, "Bulb", "shapes/circle", Vec2(0), Vec2(42), kLamp);
    LabArt::Layer(*lamp, "Glint", "shapes/circle", Vec2(-7, 8), Vec2(12), Color(1, 1, 1, 0.8f));
  }
  // The pad the blob appears on.
  RectTransform* pad = LabArt::Node(*chamber, "Pad", Vec2(0, -410), Vec2(380, 90));
  LabArt::Layer(*pad, "Shadow", LabArt::kSoft, Vec2(0, -22), Vec2(420, 60), Color(0.1f, 0.1f, 0.3f, 0.35f));
  LabArt::Layer(*pad, "Side", "shapes/circle", Vec2(0, -10), Vec2(360, 80), kMetalDark);
  LabArt::Layer(*pad, "Top", "shapes/circle", Vec2(0, 2), Vec2(350, 64), kMetal);
  LabArt::Layer(*pad, "Ring", "shapes/ring", Vec2(0, 2), Vec2(280, 46), Color::FromHex(0x7B6CD9, 0.8f));
  // A glass bell over the pad, the nozzle at its neck; where the blob will
  // stand shows as a faint outline until one does.
  LabArt::Layer(*chamber, "DomeBack", LabArt::kJar, Vec2(0, -276), Vec2(330, 262), LabArt::kGlass.WithAlpha(0.3f));
  creator.padGhost =
      &LabArt::Layer(*chamber, "Ghost", LabArt::kBlobRim, Vec2(0, -330), Vec2(150), LabArt::kInk.WithAlpha(0.12f))
           ->gameObject();
  Image* flash = LabArt::Layer(*chamber, "Flash", LabArt::kSoft, Vec2(0, -300), Vec2(520), Color(1, 0.97f, 0.82f, 0));
  creator.flash = flash;

  // The holder shares the pad's centre at -410, so a blob placed in it stands on the pad.
  RectTransform* holder = LabArt::Node(*chamber, "BlobPosition", Vec2(0, -410), Vec2(10));
  creator.blobPositionHolder = holder;
  RectTransform* dead = LabArt::Node(*chamber, "DeadBlob", Vec2(0, -410), Vec2(10));
  UICharacterController::CreateDead(*dead, 200);
  // Hidden by a zero scale rather than switched off, so scaling it up is enough to make it appear.
  dead->transform().SetLocalScale(Vec3(0));
  creator.Blob = dead;
  // The two ends of the drop's fall: from -184 under the nozzle to -404 just above the pad's
  // centre, 220 in all.
  creator.dropStart = LabArt::Node(*chamber, "DropStart", Vec2(0, -184), Vec2(10));
  creator.target = LabArt::Node(*chamber, "Target", Vec2(0, -404), Vec2(10));
  Image* drop = LabArt::Layer(*chamber, "Drop", LabArt::kDrop, Vec2(0, -184), Vec2(54, 72), LabArt::Liquid(2));
  LabArt::Layer(drop->rectTransform(), "Shine", LabArt::kSoft, Vec2(-10, -14), Vec2(14, 12), Color(1, 1, 1, 0.6f));
  // With the pivot on its top edge, the drop hangs from the start point and grows downwards when
  // it is scaled.
  drop->rectTransform().SetPivot(Vec2(0.5f, 1));
  drop->gameObject().SetActive(false);
  creator.Drop = &drop->rectTransform();

  // Pairs the address of each field with the index of its liquid, so that one loop can build and
  // store them all. Liquid 2 has no sparkles of its own here.
  const std::pair<engine::Handle<Sparkles>*, int> colours[] = {{&creator.greenCreatorParticle, 0},
                                                               {&creator.blueCreatorParticle, 1},
                                                               {&creator.redCreatorParticle, 3},
                                                               {&creator.pinkCreatorParticle, 4}};
  for (auto [slot, liquid] : colours) {
    Sparkles* sparkles = Sparkles::Build(*chamber, "CreatorParticle", LabArt::Lighter(LabArt::Liquid(liquid), 0.2f), 8, 300);
    RectTransform::Of(sparkles->gameObject())->SetAnchoredPosition(Vec2(0, -410));
    // Built switched off, so nothing sparkles until the machine turns one on.
    sparkles->gameObject().SetActive(false);
    *slot = sparkles;
  }
  Sparkles* burst = Sparkles::Build(*chamber, "BlobCreatorParticle", LabArt::kGold, 14, 320);
  RectTransform::Of(burst->gameObject())->SetAnchoredPosition(Vec2(0, -370));
  burst->gameObject().SetActive(false);
  creator.blobCreatorParticle = burst;
  // The bell's rim and gloss come after the blob's holder, the drop and the sparkles, so that the
  // glass lies in front of what happens inside it.
  LabArt::Layer(*chamber, "DomeRim", LabArt::kJarRim, Vec2(0, -276), Vec2(330, 262),
                LabArt::Darker(LabArt::kGlass, 0.6f).WithAlpha(0.75f));
  LabArt::Sliced(LabArt::Layer(*chamber, "DomeGloss", "shapes/rounded", Vec2(-124, -262), Vec2(12, 150),
                               Color(1, 1, 1, 0.45f)), 3);
}

// Puts a picture at the button's left end and narrows the label to make room. Returns the label,
// or null if the button has no text.
Text* Icon(engine::ui::Button& button, bool video) {
  RectTransform& face = *RectTransform::Of(button.gameObject());
  Text* label = button.gameObject().GetComponentInChildren<Text>();
  if (label) label->rectTransform().StretchToParent(96, 14, 16, 4);
  if (video) {
    // Measured from the left edge, the video picture is centred at 60 and ends at 92, the vial
    // below at 58 and ends at 95; both stay inside the 96 kept free of text. On a button 400 wide
    // the video picture stands at x -140.
    LabArt::VideoIcon(face, Vec2(-face.size().x / 2 + 60, 6), 64);
  } else {
    LabArt::VialIcon(face, 0, Vec2(-face.size().x / 2 + 58, 6), 74);
  }
  return label;
}

engine::ui::Button* Action(RectTransform& parent, const char* name, const char* key, Color color, Vec2 at, Vec2 size) {
  return LabArt::Button(parent, name, color, at, size, key, 52);
}

// Builds the whole tree and returns its root. Order matters: a group must stand at its landscape
// place before the layout learns of it, and a button must exist before its click is wired.
engine::GameObject* BuildLaborPanel() {
  RectTransform* root = ScreenTemplate::PanelRoot(LaborPanel::kId, "Window");
  auto* panel = root->gameObject().AddComponent<LaborPanel>();
  ScreenTemplate::Attach(*root, *panel);
  const LabScreen::Frame frame = LabScreen::Furnish(*root, "ID_LAB_TITLE");
  RectTransform* window = frame.window;
  engine::Handle<LaborPanel> self = panel;
  engine::ui::Button* back = frame.back;
  // The two counters are not given to the layout, so it neither moves nor shrinks them when the
  // window's shape changes.
  panel->DNA = LabArt::Counter(*window, "DNA", LabArt::Icon::Dna, Vec2(-30, -30));
  panel->coins = LabArt::Counter(*window, "Coins", LabArt::Icon::Coin, Vec2(-300, -30));

  // The machine, on the right.
  RectTransform* machine = LabArt::Node(*window, "CreatorMachine", Vec2(470, -40), Vec2(880, 900));
  auto* creator = machine->gameObject().AddComponent<CreatorMachine>();
  // The animator sits on the machine's node, and its paths start there; "Chamber/Beam" is found
  // because BuildChamber hangs the chamber directly under this node.
  creator->animator = machine->gameObject().AddComponent<engine::Animator>(MachineStates());
  panel->creatorMachine = creator;
  Image* casing = engine::ui::DefaultControls::CreatePanel(*machine, Vec2(880, 900), Color::FromHex(0xE3EAF3));
  casing->raycastTarget = false;
  LabArt::Sliced(LabArt::Layer(*machine, "Plate", "shapes/rounded", Vec2(0, 318), Vec2(820, 240), Color::FromHex(0xCDD8E6)), 0.5f);
  engine::Handle<CreatorMachine> machineHandle = creator;
  for (int i = 0; i < 5; ++i) BuildTank(*machine, *creator, i);
  BuildMixer(*machine, *creator);
  BuildChamber(*machine, *creator);
  // Must come before the next statement, which uses the `upgradeButton` made here.
  creator->stock.BuildUpgradeButton(*machine, Vec2(342, -370), Vec2(176, 170));
  engine::Forever(creator->stock.upgradeButton->onClick().Add([machineHandle] {
    if (machineHandle) machineHandle->UpgradeLiquid();
  }));

  // The book, on the left, with its buttons under it.
  Recipes* book = Recipes::Build(*window, Vec2(860, 600));
  RectTransform::Of(book->gameObject())->SetAnchoredPosition(Vec2(-470, 40));
  creator->recipeBook = book;
  creator->Book = &book->gameObject();
  // Despite its name this is a text note, laid over the middle of the book and hidden until the
  // machine shows it.
  RectTransform* hand = LabArt::Node(*window, "TutorialHand", Vec2(-470, 40), Vec2(420, 90));
  engine::ui::DefaultControls::CreatePanel(*hand, Vec2(420, 90), Color::FromHex(0xFFF1B8))->raycastTarget = false;
  LabArt::Bold(LabArt::Label(*hand, "Text", "ID_RECIPE_SWIPE_HINT", 34, LabArt::kInk, Vec2(0), Vec2(390, 70)));
  hand->gameObject().SetActive(false);
  creator->tutorialHand = &hand->gameObject();

  // Create and Try stand side by side under the book: 400 wide at -640 and -220, with a gap of 20
  // between them. Play, 460 wide at -470, overlaps both, so it is meant to replace them rather
  // than join them.
  engine::ui::Button* create = Action(*window, "CreateButton", "ID_CREATE", Color::FromHex(0x6CCB5F), Vec2(-640, -400),
                                      Vec2(400, 130));
  Icon(*create, false);
  engine::ui::Button* trial = Action(*window, "TryButton", "ID_TRY_FREE", Color::FromHex(0xF5A23A), Vec2(-220, -400),
                                     Vec2(400, 130));
  Icon(*trial, true);
  engine::ui::Button* play = Action(*window, "PlayButton", "ID_PLAY_NOW", Color::FromHex(0x6CCB5F), Vec2(-470, -400),
                                    Vec2(460, 140));
  creator->createButton = create;
  creator->tryButton = trial;
  creator->playButton = play;
  engine::Forever(create->onClick().Add([machineHandle] {
    if (machineHandle) machineHandle->OneTapCreateBlob();
  }));
  engine::Forever(trial->onClick().Add([machineHandle] {
    if (machineHandle) machineHandle->TryBlob();
  }));
  engine::Forever(play->onClick().Add([machineHandle] {
    if (machineHandle) machineHandle->Select();
  }));
  // The same call as OnBackButtonPressed makes, so the button on the screen and the device's back
  // action close the lab alike.
  engine::Forever(back->onClick().Add([machineHandle] {
    if (machineHandle) machineHandle->CloseLabor();
  }));

  // The cover while a random blob is made, and the layer the drops fly on.
  RectTransform* cover = RectTransform::Create("Background", window);
  cover->StretchToParent();
  cover->gameObject().AddComponent<Image>()->SetColor(LabArt::kInk.WithAlpha(0.25f));
  RectTransform* note = LabArt::Node(*cover, "Note", Vec2(-470, 360), Vec2(760, 100));
  engine::ui::DefaultControls::CreatePanel(*note, Vec2(760, 100))->raycastTarget = false;
  LabArt::Bold(LabArt::Label(*note, "Text", "ID_RANDOM_BLOB", 40, LabArt::kInk, Vec2(0), Vec2(720, 80)));
  cover->gameObject().SetActive(false);
  // The panel and the machine get the same object: the panel shows it for a random blob and hides
  // it on opening, and the machine can reach it as `screenCover`.
  panel->background = &cover->gameObject();
  creator->screenCover = &cover->gameObject();
  RectTransform* stars = RectTransform::Create("StarLayer", window);
  stars->StretchToParent();
  // Units fall from the taps rather than fly: a low, straight arc.
  auto* flights = stars->gameObject().AddComponent<StarCamera>();
  flights->arcHeight = 24;
  flights->spread = 6;
  // Upright: the book on top, its buttons under it, the machine below.
  LabLayout& layout = *frame.layout;
  // Add takes the current position as the landscape place, so these calls come after all the
  // placing above. Upright, the book covers 100 to 700 in height, and the cover's note at 760 fits
  // above it, from 710 to 810.
  layout.Add(*RectTransform::Of(book->gameObject()), Vec2(0, 400));
  layout.Add(*hand, Vec2(0, 400));
  layout.Add(*RectTransform::Of(create->gameObject()), Vec2(-215, -50));
  layout.Add(*RectTransform::Of(trial->gameObject()), Vec2(215, -50));
  layout.Add(*RectTransform::Of(play->gameObject()), Vec2(0, -50));
  // At 0.86 the machine's 900 become 774, reaching from -158 down to -932. That clears the
  // buttons, which end at -120, and stays within the design's lower edge at -960.
  layout.Add(*machine, Vec2(0, -545), 0.86f);
  layout.Add(*note, Vec2(0, 760));
  (void)self;
  return &root->gameObject();
}

}  // namespace

// Registers the building function itself, not a finished panel, under the panel's id.
void LaborPanel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildLaborPanel); }

void LaborPanel::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  // A cover left from an earlier opening must not hide a normal one; it comes back below only for
  // a random blob.
  if (background) background->SetActive(false);
  if (creatorMachine) {
    // The panel object can be opened again, so the last mix is cleared first, then the book and
    // the Try button are brought up to date.
    creatorMachine->Clear();
    creatorMachine->ReIniteBook();
    creatorMachine->TryButtonSetter();
  }
  // `messages` may be null, which is a plain opening with no random blob.
  if (messages && messages->Has(kRandomBlob)) {
    if (background) background->SetActive(true);
    ChooseRandomBlob();
  }
}

bool LaborPanel::OnBackButtonPressed() {
  if (creatorMachine) creatorMachine->CloseLabor();
  return true;
}

void LaborPanel::StartOpenedAnimation() { LabScreen::OpenAtOnce(*this); }

void LaborPanel::StartClosedAnimation() { LabScreen::CloseAtOnce(*this); }

void LaborPanel::OnEnable() {
  // The event tells only of later changes, so the present numbers are shown first.
  ShowCounters();
  // Without player data there is nothing to listen to, and the counters keep their text. The
  // connection is kept in a field so that OnDisable can end it.
  if (PlayerData* data = LabSupport::playerData()) coinChanged_ = data->OnCoinChanged().Add(this, &LaborPanel::ShowCounters);
}

// Assigning an empty connection drops the old one, so a disabled panel is no longer called.
void LaborPanel::OnDisable() { coinChanged_ = {}; }

void LaborPanel::ShowCounters() {
  PlayerData* data = LabSupport::playerData();
  if (!data) return;
  if (coins) coins->SetText(std::to_string(data->coin()));
  if (DNA) DNA->SetText(std::to_string(data->recipeSnippet()));
}

void LaborPanel::OpenShopPopup(int type) { LabScreen::OpenShop(type); }

void LaborPanel::InverseActiveGlassState() { LabScreen::ToggleSelectedGlass(); }

// Picks a page for the random blob, shows it in the book and starts the delayed creation. Pages
// count from 1 and `mRepices` from 0, so page 4 is entry 3.
void LaborPanel::ChooseRandomBlob() {
  Recipes* book = creatorMachine ? creatorMachine->recipeBook.Get() : nullptr;
  ConfigDatabase* config = ConfigDatabase::Instance();
  const int recipes = config ? static_cast<int>(config->mRepices.size()) : 0;
  // A negative target glass means there is no place for a new blob.
  if (!book || recipes == 0 || CreatorMachine::TargetGlass() < 0) {
    // Nothing to make, or nowhere to put it.
    if (background) background->SetActive(false);
    // With no recipes at all the glass is not the reason, so the cover goes without a message.
    if (recipes > 0) LabSupport::OpenMessage("ID_NO_EMPTY_GLASS", true);
    return;
  }
  // Any recipe but the first; with a single recipe, that one.
  randomPage = recipes >= 2 ? VectorExtension::RandomVec(glm::ivec2(2, book->paperCount())) : 1;
  book->SetCurrentPaper(randomPage);
  // OnOpened refreshed the book before this page was chosen, so it is done again.
  creatorMachine->ReIniteBook();
  AnalyticsManager::LogEvent(
      "video-ad-watched",
      ValueTable{{"try random blob ", config->mRepices[static_cast<std::size_t>(randomPage - 1)].Name}});
  StartRoutine(RandomBlobLater());
}

engine::Routine LaborPanel::RandomBlobLater() {
  // The wait leaves the chosen page in view for a second before the machine starts.
  co_await engine::Seconds{1};
  // Checked after the wait, because the machine may have gone or begun another blob meanwhile; the
  // trial mark is then left untouched.
  if (!creatorMachine || creatorMachine->generating) co_return;
  // Set before the generation starts, so that the blob counts as a trial from its first step.
  creatorMachine->onTrialBlob = true;
  // Turns the page back into a recipe index; `randomPage` is a field, so the choice outlives the
  // wait.
  creatorMachine->BlobGeneration(randomPage - 1);
}

}  // namespace game
