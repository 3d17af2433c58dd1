/*
 * Runs the feeding of the selected glass's blob and keeps the wanted liquid, its cost and the
 * stocks on display. InstantFeed pays from the profile, fills the blob and draws its next wish,
 * while Update reads the selected blob anew each frame, so the button follows the carousel without
 * being told. The stocks are redrawn on the player data's liquid event, which is connected only
 * while the feeder is enabled. Start opens the tutorial step that fits the saved state.
 */
#include "game/lab/feeder_machine.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/vector_extension.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/lab_support.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/services/analytics_manager.h"
#include "game/services/trelm_util.h"

namespace game {

namespace {

// Gives null when there is no carousel or it has too few glasses, so callers can ask for a fixed
// position without checking first.
BlobHolder* GlassAt(std::size_t index) {
  BlobHolderManager* carousel = BlobHolderManager::Current();
  if (!carousel || index >= carousel->BlobHolders().size()) return nullptr;
  return carousel->BlobHolders()[index].Get();
}

// Picks one entry of the recipe's list at random, so a liquid listed twice is twice as likely. An
// empty list gives -1, which Update shows as no vial and InstantFeed refuses.
int DrawWantedLiquid(const Recipe& recipe) {
  if (recipe.neededResources.empty()) return -1;
  const int pick = VectorExtension::RandomVec(glm::ivec2(0, static_cast<int>(recipe.neededResources.size())));
  return static_cast<int>(recipe.neededResources[static_cast<std::size_t>(pick)]);
}

}  // namespace

void FeederMachine::OnAwake() { UpdateResources(); }

void FeederMachine::OnEnable() {
  if (PlayerData* data = LabSupport::playerData()) {
    liquidChange_ = data->LiquidChange().Add(this, &FeederMachine::UpdateResources);
  }
  // Changes made while the feeder was disabled raised no call here, so the stocks are read once on
  // return.
  UpdateResources();
}

// Assigning an empty connection drops the old one and ends the subscription.
void FeederMachine::OnDisable() { liquidChange_ = {}; }

void FeederMachine::Start() {
  Profile* profile = LabSupport::profile();
  VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance();
  if (!profile || !screens) return;
  if (profile->tutorialState == TutorailStates::laborFeed && FeedButton) {
    BlobHolder* first = GlassAt(0);
    std::vector<engine::Handle<engine::GameObject>> lifted{&gameObject(), header};
    // The first glass goes to the front of the list, ahead of the feeder and the header.
    if (first) lifted.insert(lifted.begin(), &first->gameObject());
    screens->OpenTutorialPopup(0.5f, TutorialStruct(FeedButton.Get(), 1, true, lifted), nullptr);
    profile->Save(false);
  } else if (profile->tutorialState == TutorailStates::laborCreator) {
    BlobHolder* second = GlassAt(1);
    if (!second) return;
    second->SetSelectedGlass();
    // The carousel's own first glide ends before the step opens; then the
    // glass the player is to tap comes to the centre, selected.
    engine::Handle<BlobHolder> glass = second;
    screens->OpenTutorialPopup(0.5f, TutorialStruct(&second->gameObject(), 1, true), [glass] {
      if (!glass) return;
      glass->SetSelectedGlass();
      glass->Select();
    });
  }
}

void FeederMachine::Update() {
  BlobHolderManager* carousel = BlobHolderManager::Current();
  BlobHolder* selected = carousel ? carousel->SelectedGlass() : nullptr;
  if (!selected) return;
  const BlobStruct& blob = selected->Blob();
  // At most one vial is lit; with a wanted value of -1 all five are hidden.
  for (int i = 0; i < 5; ++i) {
    if (wantedVials[i]) wantedVials[i]->SetActive(i == blob.nextFeedResources);
  }
  if (feedCost) feedCost->SetText("\u00D7" + std::to_string(blob.energyDef()));
}

// The glass is looked up at the moment of the click and kept in bh. The blob is a reference, so
// the changes below reach the glass's own record.
void FeederMachine::InstantFeed() {
  Profile* profile = LabSupport::profile();
  if (!profile) return;
  if (profile->tutorialState == TutorailStates::laborFeed) {
    profile->tutorialState = TutorailStates::spin;
    AnalyticsManager::LogEvent("tutorial_feed_succes");
    if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEATutorialAction(14, "14_点击充能按钮");
  }
  BlobHolderManager* carousel = BlobHolderManager::Current();
  bh = carousel ? carousel->SelectedGlass() : nullptr;
  if (!bh) return;
  BlobStruct& blob = bh->Blob();
  const int wanted = blob.nextFeedResources;
  // The button shows only for a hungry blob, which always wants a liquid.
  if (wanted < 0 || wanted > 4) return;
  // Liquids count from 0 in the blob but from 1 in the profile and the shop: wanted 2 with 3
  // points missing asks for 3 units of liquid 3. The cost must be read before SetToMaxEnergy. If
  // the stock is too small, the shop opens for that same liquid and the blob stays hungry.
  if (!profile->UseLiquid(wanted + 1, static_cast<float>(blob.energyDef()))) {
    ScreenCalls::OpenPopup(ScreenIds::kShopPopup, ValueTable{{"type", 11}, {"info", std::vector<int>{wanted + 1}}});
    return;
  }
  bh->PlayFeeding(wanted);
  bh->SetState(HolderState::Used);
  blob.SetToMaxEnergy();
  blob.needFeed = false;
  blob.nextFeedResources = DrawWantedLiquid(blob.blobRecipe);
  if (bh->needFood) bh->needFood->SetActive(false);
  bh->UpdateState(false);
  if (!LabSupport::TutorialOver()) {
    // The tutorial continues at the first glass. Selecting it does not change bh, so the refresh
    // at the end still concerns the glass just fed.
    if (BlobHolder* first = GlassAt(0)) {
      first->SetSelectedGlass();
      if (VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance()) {
        screens->OpenTutorialPopup(0.5f, TutorialStruct(&first->gameObject(), 1, true), nullptr);
      }
    }
  }
  profile->Save(false);
  bh->RefreshEnergy();
  UpdateResources();
}

void FeederMachine::UpgradeLiquid() { stock.Upgrade(false); }

void FeederMachine::UpdateResources() { stock.Show(); }

}  // namespace game
