/*
 * Builds the star gates of the level map, works out whether each is open, and carries out their
 * purchase and reward. Enabling a gate gives it its index and star count and runs CheckUnlock,
 * which rereads the purchase, stores the open state and passes the result on to the animator, the
 * unlock button and the level buttons. A gate reads the open state stored by the gate before it,
 * so a change to one gate has to be followed by a check of the next. BuyGate goes through the live
 * gate when the map shows that world, and otherwise writes the stored purchase itself.
 */
#include "game/menus/lock_gate.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_ids.h"
#include "game/menus/level_button.h"
#include "game/menus/level_button_manager.h"
#include "game/menus/level_selector_panel.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_ids.h"
#include "game/menus/menu_layout.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"

namespace game {
namespace {

namespace ui = engine::ui;
using P = Palette;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Color kStone = Color::FromHex(0xC9BBAA);
constexpr Color kStoneDark = Color::FromHex(0x8E7F70);
constexpr Color kBars = Color::FromHex(0x6F6A7C);

// The world the level map shows: the selector's, else the one stored last.
int ShownWorld() {
  if (LevelSelectorPanel* selector = LevelSelectorPanel::Instance()) return selector->selectedWorld;
  return ProtectedPlayerPrefs::GetInt(menu_ids::kLastPlayedWorld, 0);
}

// Layers a lighter face, 8 units smaller, and a translucent highlight over a dark rim. The
// highlight sits 14 below the top edge: for the beam, 74 high, that is 37 - 14 = 23 above the
// centre. The rim is returned because the other two are its children.
ui::Image* Stone(ui::RectTransform& parent, const char* name, Vec2 size, Vec2 at) {
  ui::Image* rim = MenuArt::Picture(parent, name, engine::Sprites::Get("shapes/rounded"), size, kStoneDark, at);
  rim->type = ui::Image::Type::Sliced;
  ui::Image* face = MenuArt::Picture(rim->rectTransform(), "Face", engine::Sprites::Get("shapes/rounded"),
                                     size - Vec2(8), kStone, Vec2(0, 2));
  face->type = ui::Image::Type::Sliced;
  ui::Image* lit = MenuArt::Picture(rim->rectTransform(), "Lit", engine::Sprites::Get("shapes/rounded"),
                                    Vec2(size.x - 24, 12), Color(1, 1, 1, 0.35f), Vec2(0, size.y / 2 - 14));
  lit->type = ui::Image::Type::Sliced;
  return rim;
}

// Bars that drop to close the gate and rise to open it, and the padlock.
std::shared_ptr<const engine::AnimatorController> GateController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  // The states form a ring: Locked, Opening, Open, Closing and back to Locked. The two triggers
  // leave the resting states, and the moving states pass on by themselves when they have played.
  controller->AddTrigger(LockGate::locked);
  controller->AddTrigger(LockGate::unlock);
  engine::AnimatorLayer& layer = controller->layer(0);
  // Gives a state both tracks: the bars scale in height only, the padlock evenly in width and
  // height. The paths name children that Build creates under the animator's object, so renaming
  // "Gate", "Bars" or "Padlock" there means changing them here too.
  auto pose = [](engine::AnimatorState& state, float barsFrom, float barsTo, float lockFrom, float lockTo, float t) {
    state.AddTrack<Vec3>("Gate/Bars")
        .AddKey(0, Vec3(1, barsFrom, 1))
        .AddKey(t, Vec3(1, barsTo, 1))
        .SetInterpolation(engine::KeyInterpolation::EaseInOut)
        .BindLocalScale();
    state.AddTrack<Vec3>("Gate/Padlock")
        .AddKey(0, Vec3(lockFrom, lockFrom, 1))
        .AddKey(t, Vec3(lockTo, lockTo, 1))
        .SetInterpolation(engine::KeyInterpolation::EaseInOut)
        .BindLocalScale();
  };
  engine::AnimatorState& closed = layer.AddState("Locked", 0.1f, true);
  pose(closed, 1, 1, 1, 1, 0.1f);
  closed.AddTransition("Opening").If(LockGate::unlock);
  engine::AnimatorState& opening = layer.AddState("Opening", 0.6f);
  // Each state starts where the one before it ends, so nothing jumps: the bars shrink from 1 to
  // 0.12 and the padlock to 0, the values that Open then holds and Closing starts from.
  pose(opening, 1, 0.12f, 1, 0, 0.6f);
  opening.AddTransition("Open").ExitTime(1);
  engine::AnimatorState& open = layer.AddState("Open", 0.1f, true);
  pose(open, 0.12f, 0.12f, 0, 0, 0.1f);
  open.AddTransition("Closing").If(LockGate::locked);
  engine::AnimatorState& closing = layer.AddState("Closing", 0.3f);
  pose(closing, 0.12f, 1, 0, 1, 0.3f);
  closing.AddTransition("Locked").ExitTime(1);
  layer.SetDefaultState("Locked");
  return controller;
}

// Answers for a gate without needing a live one, from the configuration's star table. A gate with
// no entry there counts as closed, as does any gate without a configuration or profile; the
// developer switch is tested first and overrides both cases.
bool OpenByStars(int world, int gate) {
  ConfigDatabase* config = ConfigDatabase::Instance();
  Profile* profile = Profile::Instance();
  if (ConfigDatabase::unLockAll) return true;
  if (!config || !profile) return false;
  auto it = config->gates.find(gate);
  return it != config->gates.end() && profile->CalcualteStarts(world) >= it->second;
}

}  // namespace

LockGate* LockGate::Build(ui::RectTransform& parent, int number, int targetStars) {
  ui::RectTransform* root = ui::RectTransform::Create("LockGate " + std::to_string(number), &parent);
  auto* gate = root->gameObject().AddComponent<LockGate>();
  gate->number_ = number;
  gate->targetStarts = targetStars;

  ui::RectTransform* picture = ui::RectTransform::Create("Gate", root);
  MenuArt::Place(*picture, Vec2(0, 0.5f), Vec2(40, 20), Vec2(240, 470));
  gate->GateObjectTransform = picture;
  MenuArt::Picture(*picture, "Shadow", MenuPictograms::SoftShadow(), Vec2(300, 60), Color(0.1f, 0.1f, 0.2f, 0.3f),
                   Vec2(0, -225));
  ui::RectTransform* bars = ui::RectTransform::Create("Bars", picture);
  MenuArt::Place(*bars, Vec2(0.5f, 1), Vec2(0, -70), Vec2(150, 380));
  // Four bars, 36 apart and centred on the gate: x = -54, -18, 18 and 54.
  for (int i = 0; i < 4; ++i) {
    MenuArt::Picture(*bars, "Bar", engine::Sprites::Get("shapes/rounded"), Vec2(16, 370), kBars,
                     Vec2(-54 + i * 36.0f, 0));
  }
  MenuArt::Picture(*bars, "Crossbar", engine::Sprites::Get("shapes/rounded"), Vec2(150, 16), kBars, Vec2(0, -60));
  Stone(*picture, "PillarLeft", Vec2(56, 420), Vec2(-92, -20));
  Stone(*picture, "PillarRight", Vec2(56, 420), Vec2(92, -20));
  Stone(*picture, "Beam", Vec2(250, 74), Vec2(0, 190));
  ui::RectTransform* plaque = ui::RectTransform::Create("Plaque", picture);
  plaque->SetAnchoredPosition(Vec2(0, 192));
  plaque->SetSizeDelta(Vec2(180, 60));
  MenuArt::Star(*plaque, 50, true)->rectTransform().SetAnchoredPosition(Vec2(-46, 0));
  ui::Text* target = ui::DefaultControls::CreateText(*plaque, std::to_string(targetStars), 44, P::text);
  target->bold = true;
  target->wrap = false;
  target->rectTransform().SetSizeDelta(Vec2(110, 60));
  target->rectTransform().SetAnchoredPosition(Vec2(26, 0));
  gate->targetStartsText = target;
  ui::RectTransform* padlock = ui::RectTransform::Create("Padlock", picture);
  padlock->SetAnchoredPosition(Vec2(0, 10));
  padlock->SetSizeDelta(Vec2(120));
  MenuArt::Badge(*padlock, {124, 112, kStoneDark, MenuArt::kGold, MenuIcon::Lock, 78, P::text, 2});
  gate->animator = root->gameObject().AddComponent<engine::Animator>(GateController());
  // The first gate opens the map; it has nothing to show.
  picture->gameObject().SetActive(number > 0);

  // The button is a child of the picture, so hiding the picture of gate 0 hides it as well.
  ui::Button* open = MenuArt::IconButton(*picture, "UnlockButton", MenuIcon::Lock, P::accent, Vec2(250, 110),
                                         "ID_GATE_UNLOCK");
  MenuArt::Place(*ui::RectTransform::Of(open->gameObject()), Vec2(0.5f, 0), Vec2(0, -150), Vec2(250, 110));
  // The click handler keeps a handle instead of the raw pointer, so it can tell when the gate is
  // gone and do nothing. UnlockGate opens the page of gate index + 1, hence the minus one: gate 3
  // passes 2.
  engine::Handle<LockGate> self = gate;
  engine::Forever(open->onClick().Add([self] {
    if (!self) return;
    if (LevelSelectorPanel* selector = LevelSelectorPanel::Instance()) selector->UnlockGate(self->number_ - 1);
  }));
  // Hidden until CheckUnlock finds this gate closed and the one before it open.
  open->gameObject().SetActive(false);
  gate->UnlockButton = &open->gameObject();
  return gate;
}

// World 2, gate 5 gives "world2_gate5_unlockBuyed". The exact spelling is part of the stored data:
// with a changed key, earlier purchases are no longer found.
std::string LockGate::BoughtKey(int world, int gate) {
  return "world" + std::to_string(world) + "_gate" + std::to_string(gate) + "_unlockBuyed";
}

std::string LockGate::RewardKey(int world, int gate) {
  return "world" + std::to_string(world) + "_gate" + std::to_string(gate) + "_unlockReward";
}

// Carries no world, so the worlds share one entry per gate number, and it holds the result for the
// world checked last. The value stored under it is true for an open gate.
std::string LockGate::OpenStateKey(int gate) { return gateIsLocked + std::to_string(gate); }

void LockGate::Awake() { rootTransform = ui::RectTransform::Of(gameObject()); }

void LockGate::OnEnable() {
  // The index has to be set before CheckUnlock, which returns at once while it is negative, and
  // the stars before it too, because Unlocked compares them with the target.
  index = number_;
  if (Profile* profile = Profile::Instance()) actualStars = profile->CalcualteStarts(ShownWorld());
  CheckUnlock();
  // An entry already in the table is kept: emplace does not overwrite the target registered first
  // for this number.
  if (ConfigDatabase* config = ConfigDatabase::Instance()) config->gates.emplace(index, targetStarts);
}

// With the index at -1, CheckUnlock and BuyUnlock do nothing until the gate is enabled again.
void LockGate::OnDisable() { index = -1; }

// Reaching the target exactly is enough: 15 stars open a gate of 15. The star count is the one
// taken in OnEnable; CheckUnlock does not count again.
bool LockGate::Unlocked() const { return actualStars >= targetStarts || unlockBought || ConfigDatabase::unLockAll; }

void LockGate::SetTargetStarts(int stars) {
  targetStarts = stars;
  if (targetStartsText) targetStartsText->SetText(std::to_string(stars));
}

void LockGate::CheckUnlock() {
  if (!Profile::Instance() || index < 0) return;
  const int world = ShownWorld();
  // Read before the first call of Unlocked, which relies on this flag; it differs from world to
  // world.
  unlockBought = ProtectedPlayerPrefs::GetBool(BoughtKey(world, index), false);
  finalLocked = !Unlocked();
  ProtectedPlayerPrefs::SetBool(OpenStateKey(index), Unlocked());
  // Gate 0 has none before it and counts as preceded by an open gate. Later gates trust what their
  // predecessor stored, so gates checked in descending order would see old states.
  const bool previousOpen = index < 1 || ProtectedPlayerPrefs::GetBool(OpenStateKey(index - 1), false);
  SetTrigger(finalLocked);
  if (UnlockButton) UnlockButton->SetActive(previousOpen && !Unlocked());
  SetLevelButtons();
}

void LockGate::BuyUnlock() {
  if (Unlocked() || index < 0) return;
  // Stored before the CheckUnlock at the end, which reloads the flag from here and would otherwise
  // close the gate again.
  ProtectedPlayerPrefs::SetBool(BoughtKey(ShownWorld(), index), true);
  unlockBought = true;
  if (UnlockButton) UnlockButton->SetActive(false);
  if (Profile* profile = Profile::Instance()) profile->Save(false);
  SetTrigger(false);
  SetLevelButtons();
  // CheckUnlock stores this too, but returns early without a profile.
  ProtectedPlayerPrefs::SetBool(OpenStateKey(index), Unlocked());
  CheckUnlock();
}

void LockGate::SetTrigger(bool isLocked) {
  if (!animator) return;
  animator->SetTrigger(isLocked && !ConfigDatabase::unLockAll ? locked : unlock);
}

void LockGate::SetLevelButtons() {
  // Collected anew each time, so buttons hidden or removed since the last call drop out of the
  // list.
  levelButtons.clear();
  for (LevelButton* button : gameObject().GetComponentsInChildren<LevelButton>()) {
    levelButtons.emplace_back(button);
    button->CheckState();
  }
}

void LockGate::BuyGate(int world, int gate, std::mt19937& random) {
  LevelButtonManager* map = LevelButtonManager::Instance();
  LevelSelectorPanel* selector = LevelSelectorPanel::Instance();
  // Stays null when the selector is not up or shows another world, or when the map has no such
  // gate; the purchase then takes the stored path below.
  LockGate* shown = map && selector && selector->selectedWorld == world ? map->GateNumbered(gate) : nullptr;
  if (shown) {
    shown->BuyUnlock();
    // The next gate's button depends on the open state just stored, so it is checked after the
    // purchase.
    if (LockGate* next = map->GateNumbered(gate + 1)) next->CheckUnlock();
  } else if (!OpenByStars(world, gate)) {
    // No map shows the world: the purchase goes into the stored state alone.
    ProtectedPlayerPrefs::SetBool(BoughtKey(world, gate), true);
    if (Profile* profile = Profile::Instance()) profile->Save(false);
  }
  // Reached even when the gate was open already and nothing was bought; the stored reward key
  // keeps a second call from granting again.
  if (IsRewardGate(gate)) GrantGateReward(world, gate, random);
}

bool LockGate::GrantGateReward(int world, int gate, std::mt19937& random) {
  ConfigDatabase* config = ConfigDatabase::Instance();
  if (!config || ProtectedPlayerPrefs::GetBool(RewardKey(world, gate), false)) return false;
  std::vector<int> candidates;
  for (std::size_t i = 0; i < config->mRepices.size(); ++i) {
    if (!config->mRepices[i].Owned()) candidates.push_back(static_cast<int>(i));
  }
  // Returns before the reward key is written, so the reward is not used up when there is nothing
  // to give.
  if (candidates.empty()) return false;
  // Both bounds are inclusive, hence size - 1, which would wrap around on an empty list. With
  // candidates 1, 4 and 6, a draw of 2 gives recipe 6.
  const int recipe = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random)];
  Recipe& won = config->mRepices[static_cast<std::size_t>(recipe)];
  won.SetActualRecipeFramgnet(won.maxRecipeSnippet);
  won.Save();
  ProtectedPlayerPrefs::SetBool(RewardKey(world, gate), true);
  if (Profile* profile = Profile::Instance()) profile->Save(true);
  // The reward is already stored here, so without a panel manager only the popup is missed.
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
    manager->OpenPopup(ScreenIds::kRewardPopup, ValueTable{{"type", 5}, {"ids", std::vector<int>{-1, recipe, -1}}});
  }
  return true;
}

}  // namespace game
