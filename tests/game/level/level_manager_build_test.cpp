/*
 * Paints cells into a level manager's grid, builds them into items and checks the results: record
 * counts, lookups, frame and shadows, restarts, hints, tutorial controllers and saves. The fixture
 * registers templates and a catalogue, then steps one frame so that the manager starts with an
 * empty level. A typical test paints Grid(), calls Build() and reads the manager or its level
 * record. Changes to the grid, the scene mode or the finish show up in the items after the next
 * Build().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/level/game_state_controller.h"
#include "game/level/item_fixture.h"
#include "game/level/level_manager.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/analytics_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/trelm_util.h"
#include "support/test_engine.h"

namespace {

using game::ItemType;
using game::LevelItem;
using game::LevelManager;
using level_testing::Entry;
using level_testing::RegisterTestItem;
using level_testing::TestItem;

// The level manager of a "Game" scene with a small catalogue, building the
// grid that each test paints.
struct LevelManagerBuildTest : testing::Test {
  // Members are constructed in this order, so the engine exists before the two objects below are
  // created in it.
  testing_support::TestEngine t;
  game::GameStateController* state =
      engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
  LevelManager* manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();

  LevelManagerBuildTest() {
    // Preferences and the list of heard calls are emptied first, so that a value such as a
    // collected flag from another test cannot change a build.
    game::ProtectedPlayerPrefs::DeleteAll();
    level_testing::Heard().clear();
    RegisterTestItem<ItemType::Ground>("T/Ground");
    RegisterTestItem<ItemType::Platform>("T/Platform");
    RegisterTestItem<ItemType::GlassPlatform>("T/Glass");
    RegisterTestItem<ItemType::PickupCoin>("T/Coin");
    RegisterTestItem<ItemType::PickupVial2>("T/Vial2");
    RegisterTestItem<ItemType::RecipeSnippet>("T/Snippet");
    // The extra argument gives this item a child, which the lookup test finds one cell to its
    // right.
    RegisterTestItem<ItemType::Checkpoint>("T/Checkpoint", true);
    // The paths must match the templates registered above. The Null entry has no template, and the
    // 3 is the checkpoint's limit, which the limit test exceeds.
    manager->RegisterCatalogue({{"Terrain", {Entry("", ItemType::Null), Entry("T/Ground", ItemType::Ground)}},
                                {"Platforms", {Entry("T/Platform", ItemType::Platform), Entry("T/Glass", ItemType::GlassPlatform)}},
                                {"Pickups",
                                 {Entry("T/Coin", ItemType::PickupCoin), Entry("T/Vial2", ItemType::PickupVial2),
                                  Entry("T/Snippet", ItemType::RecipeSnippet),
                                  Entry("T/Checkpoint", ItemType::Checkpoint, 3)}}});
    game::Messenger::RegisterTemplate();
    game::LocalizationManager::RegisterTemplate();
    t.Step();  // the scene starts: no "Level" message, a new empty level in the editor
  }
  game::VrelAtlas& Grid() { return *manager->Atlas(); }
  // The step after the update lets work that waits for a frame finish before a test looks at the
  // items.
  void Build() {
    manager->UpdateItemsFromAtlas();
    t.Step();
  }
};

TEST_F(LevelManagerBuildTest, ABuildCountsTheRecordsItemsOncePerItem) {
  // The two platform fills touch, yet they must count as two platforms, neither as one block of 2
  // by 3 nor as six cells.
  Grid().FillAtlasRect(0, 0, 32, 1, ItemType::Ground);
  Grid().FillAtlasRect(3, 2, 1, 3, ItemType::Platform);  // one platform of 1 by 3
  Grid().FillAtlasRect(4, 2, 1, 3, ItemType::Platform);  // and its neighbour column
  Grid().SetAtlasItem(6, 2, ItemType::GlassPlatform);     // glass counts no platform
  Grid().SetAtlasItem(7, 2, ItemType::PickupCoin);
  Grid().SetAtlasItem(8, 2, ItemType::PickupVial2);       // the vial without a bank counts nothing
  int events = 0;
  // Declared after the counter it captures, so it disconnects before the counter goes out of
  // scope.
  engine::ScopedConnection c = manager->OnAtlasChanged().Add([&] { ++events; });
  Build();
  // A reference to the live record, so the check after the second build reads the new count
  // without fetching the record again.
  const game::QOVLevelData& record = manager->ActualLevel();
  EXPECT_EQ(record.numberOfPlatfroms, 2);
  EXPECT_EQ(record.numberOfCoins, 1);
  EXPECT_EQ(record.numberOfGreenVials + record.numberOfBlueVials + record.numberOfRedVials + record.numberOfPinkVials, 0);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(manager->ChangedSinceLastBackup());
  Build();
  EXPECT_EQ(record.numberOfPlatfroms, 2) << "recounted, not added up";
}

TEST_F(LevelManagerBuildTest, ALimitedTypePlacedPastItsLimitIsBuiltAndReportedExcluded) {
  // The checkpoints stand in columns 2, 5, 8 and 11, which leaves the cell to the right of each
  // free for its child.
  for (int x = 0; x < 4; ++x) Grid().SetAtlasItem(2 + 3 * x, 3, ItemType::Checkpoint);
  Build();
  EXPECT_EQ(manager->GetItems<TestItem<ItemType::Checkpoint>>().size(), 4u);
  std::uint32_t count = 0, limit = 0;
  ASSERT_TRUE(manager->TryToGetLimitedItemCount(ItemType::Checkpoint, count, limit));
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(limit, 3u);
  EXPECT_TRUE(manager->IsExcludedType(ItemType::Checkpoint));
  // Two of the four go, which leaves two under the limit of 3. Removing one would leave exactly
  // three, a case this test does not settle.
  Grid().SetAtlasItem(2, 3, ItemType::Null);
  Grid().SetAtlasItem(5, 3, ItemType::Null);
  Build();
  EXPECT_FALSE(manager->IsExcludedType(ItemType::Checkpoint));
}

TEST_F(LevelManagerBuildTest, CollectedDnaIsLeftOutOnlyInPlayMode) {
  // The preference key starts with the level's name, so the name has to be set before the build
  // looks for "Level 4_DNA_Collected".
  manager->ActualLevel().levelName = "Level 4";
  game::ProtectedPlayerPrefs::SetBool("Level 4_DNA_Collected", true);
  Grid().SetAtlasItem(5, 2, ItemType::RecipeSnippet);
  // The mode takes effect on a build, so each switch is followed by one. In play mode the
  // collected snippet is missing from both the grid's items and the count; in edit mode the same
  // flag is ignored.
  state->SetSceneMode(game::SceneMode::Play);
  Build();
  EXPECT_FALSE(manager->BuiltItemAt(5, 2));
  EXPECT_EQ(manager->ActualLevel().numberOfRecipeSnippets, 0);
  state->SetSceneMode(game::SceneMode::Edit);
  Build();
  EXPECT_TRUE(manager->BuiltItemAt(5, 2));
  EXPECT_EQ(manager->ActualLevel().numberOfRecipeSnippets, 1);
}

TEST_F(LevelManagerBuildTest, ItemsAreFoundByCellByAreaAndByDirection) {
  // The ground covers columns 2 to 4 and rows 0 to 1, and the platform covers column 3 and rows 5
  // to 6. Rows 2 to 4 between them stay empty for the searches by direction.
  Grid().FillAtlasRect(2, 0, 3, 2, ItemType::Ground);
  Grid().FillAtlasRect(3, 5, 1, 2, ItemType::Platform);
  Grid().SetAtlasItem(10, 1, ItemType::Checkpoint);
  Build();
  LevelItem* ground = manager->BuiltItemAt(2, 0);
  LevelItem* platform = manager->BuiltItemAt(3, 5);
  // The cast holds because the template built for this cell is the checkpoint's TestItem.
  auto* checkpoint = static_cast<TestItem<ItemType::Checkpoint>*>(manager->BuiltItemAt(10, 1));
  // The area runs from y 2.1 to 8.4, which is rows 1 to 3, while the item itself occupies row 1
  // alone.
  checkpoint->area = engine::Rect{10 * 2.1f, 2.1f, 2.1f, 3 * 2.1f};  // three cells high
  // The cell is the ground's far corner, not its anchor at (2, 0).
  EXPECT_EQ(manager->GetItem(4, 1, false), ground);
  EXPECT_EQ(manager->GetItem(10, 3, false), checkpoint) << "by its visual area, above its cell";
  EXPECT_EQ(manager->GetItem(11, 1, false), nullptr) << "its child sits there, found only with children";
  ASSERT_TRUE(manager->GetItem(11, 1, true));
  EXPECT_EQ(manager->GetItem(11, 1, true)->Type(), ItemType::ChildItem);
  // In scene order: the platform column is made before the ground rectangle stops growing.
  EXPECT_EQ(manager->GetItems(0, 0, 4, 6), (std::vector<LevelItem*>{platform, ground}));
  EXPECT_EQ(manager->GetItems(11, 1, 1, 1), std::vector<LevelItem*>{checkpoint}) << "the child brings its parent";
  // The search goes up from row 2 to the platform at row 5, then down from row 4 to the ground's
  // top row 1. Nothing lies to the left on row 4.
  EXPECT_EQ(manager->GetNearestItem(3, 2, game::Neighbor::Top), platform);
  EXPECT_EQ(manager->GetNearestItem(3, 4, game::Neighbor::Bottom), ground);
  EXPECT_EQ(manager->GetNearestItem(3, 4, game::Neighbor::Left), nullptr);
}

TEST_F(LevelManagerBuildTest, TheFrameFitsTheLevelAndTheFinishShadowsShowWhatTheyStandOn) {
  // Sliced mode lets the size be set apart from the sprite. The height of 2 differs from the
  // ground's expected 30, so it shows which dimensions the build changes.
  auto framePiece = [](const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
    sprite->SetSize({1, 2});
    return object;
  };
  manager->ground = framePiece("ground");
  manager->groundTop = framePiece("groundTop");
  engine::GameObject* shadow = engine::GameObject::Create("shadow");
  // The x of 46.7 lies inside column 22, the finish's column, so this shadow belongs to the cell
  // below the finish.
  shadow->transform().SetPosition({22 * 2.1f + 0.5f, 0, 0});
  manager->fpShadow = {shadow};
  Build();
  EXPECT_EQ(manager->ground->GetComponent<engine::SpriteRenderer>()->size(), engine::Vec2(32 * 2.1f, 30));
  EXPECT_FLOAT_EQ(manager->groundTop->GetComponent<engine::SpriteRenderer>()->size().x, 32 * 2.1f + 1);
  EXPECT_FLOAT_EQ(manager->groundTop->GetComponent<engine::SpriteRenderer>()->size().y, 2);
  EXPECT_TRUE(shadow->activeSelf()) << "a finish on row 0 shows every shadow";
  // With the finish on row 5, the cell that counts is (22, 4), which is still empty here.
  manager->SetFinalPoint(5);
  Build();
  EXPECT_FALSE(shadow->activeSelf()) << "nothing under the finish";
  Grid().SetAtlasItem(22, 4, ItemType::Ground);
  Build();
  EXPECT_TRUE(shadow->activeSelf());
}

// Notes its calls in the shared list, so that their order and the flag they were given can be
// compared as text.
struct Restartable : TestItem<ItemType::Platform> {
  void ResetLevelItem() override { level_testing::Heard().push_back("reset"); }
  void RestartLevelItem(bool onlyPlatforms) override {
    level_testing::Heard().push_back(onlyPlatforms ? "restart:platforms" : "restart:all");
  }
};

TEST_F(LevelManagerBuildTest, ARestartResetsEveryItemThenRestartsIt) {
  // Registered under the same path as the fixture's platform and before the build, so the
  // catalogue entry now makes a Restartable.
  engine::Resources::RegisterTemplate("T/Platform", [] {
    engine::GameObject* object = engine::GameObject::Create("platform");
    object->AddComponent<Restartable>();
    return object;
  });
  Grid().SetAtlasItem(3, 3, ItemType::Platform);
  Build();
  auto& heard = level_testing::Heard();
  // Drops what the build itself may have noted, leaving only the two restarts.
  heard.clear();
  manager->RestartLevel(true);
  manager->RestartLevel(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"reset", "restart:platforms", "reset", "restart:all"}));
}

TEST_F(LevelManagerBuildTest, TheFirstWorldsHintsStandOverTheItemsTheyExplain) {
  engine::Resources::RegisterTemplate(LevelManager::kHintTemplate, [] {
    engine::GameObject* object = engine::GameObject::Create("hint");
    object->AddComponent<engine::TextRenderer>();
    return object;
  });
  RegisterTestItem<ItemType::Spike>("T/Spike");
  // The fixture's catalogue has no spike, so its template and entry must be in place before the
  // build.
  manager->RegisterCatalogue({{"Spikes", {Entry("T/Spike", ItemType::Spike)}}});
  engine::GameObject* shown = engine::GameObject::Create("hint in the scene");
  manager->hint = shown;
  // As if the scene had started on the first world's level 6, with two spike strips.
  manager->ActualLevel().levelNumber = 6;
  manager->ActualLevel().worldIndex = 0;
  Grid().SetAtlasItem(4, 1, ItemType::Spike);
  Grid().SetAtlasItem(9, 1, ItemType::Spike);
  Build();
  std::vector<engine::Vec3> hints;
  // Hints are recognised by their text renderer. The hint object already in the scene has none, so
  // it is not counted, and the list is emptied first so that a second call would not add up.
  auto collect = [&] {
    hints.clear();
    for (auto* text : engine::FindObjectsOfType<engine::TextRenderer>()) hints.push_back(text->gameObject().transform().position());
  };
  manager->PlaceHints();
  collect();
  ASSERT_EQ(hints.size(), 2u);
  // A hint stands 10 units above the item it explains.
  EXPECT_FLOAT_EQ(hints[0].y, manager->BuiltItemAt(4, 1)->gameObject().transform().position().y + 10);
  EXPECT_TRUE(shown->activeSelf());
  manager->ActualLevel().levelNumber = 7;
  manager->PlaceHints();
  EXPECT_FALSE(shown->activeSelf()) << "a first-world level without hints switches the hint off";
}

TEST_F(LevelManagerBuildTest, OnlyTheFirstSaveOfALevelNameTellsOfANewOwnLevel) {
  // Both services are set up before the first save, because the event that it raises is read back
  // from the log file below.
  game::AnalyticsManager::Initialize();
  engine::GameObject::Create("PluginManager")->AddComponent<game::TrelmUtil>();
  // The content is no level at all: own levels are counted by file name. The name with a semicolon
  // and a number is left out, so with "Mine" the amount is 2, not 3.
  std::ofstream(t.dataDir() / "Older.bytes") << "x";
  std::ofstream(t.dataDir() / "Downloaded;42.bytes") << "x";
  manager->ActualLevel().levelName = "Mine";
  ASSERT_EQ(manager->SaveLevel(), LevelManager::SaveResult::Created);
  ASSERT_EQ(manager->SaveLevel(), LevelManager::SaveResult::Replaced);
  std::ifstream in(t.dataDir() / game::ServiceEventLog::kFileName);
  std::string line;
  std::vector<std::string> events;
  // The log may hold other events and other sinks, so a line counts only if it has both the
  // analytics sink and the event's name.
  while (std::getline(in, line)) {
    if (line.find("\"sink\":\"analytics\"") != std::string::npos && line.find("createNewOwnLevel") != std::string::npos) {
      events.push_back(line);
    }
  }
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find("\"amount\":\"2\""), std::string::npos) << events[0] << ": the older own level and this one";
}

TEST_F(LevelManagerBuildTest, TheTutorialLevelsGetAFreshControllerOnEveryStartAndRestart) {
  for (const char* name : {"TutorialControllerTap", "TutorialControllerHold"}) {
    // The name is captured by value, since the template runs after the loop variable is gone. It
    // points to a string literal, which stays valid.
    engine::Resources::RegisterTemplate(name, [name] { return engine::GameObject::Create(name); });
  }
  auto controllers = [] {
    std::vector<std::string> names;
    for (const char* name : {"TutorialControllerTap", "TutorialControllerHold"}) {
      // No frame is stepped in this test, so a controller on its way out could still be found by
      // name. It must not count as present.
      if (engine::GameObject* found = engine::GameObject::Find(name); found && !found->IsDestroying()) names.push_back(name);
    }
    return names;
  };
  // Level 1 gets the tap controller, level 3 the hold controller and level 2 none. Changing the
  // number does nothing until the next init or restart, which also removes the previous
  // controller.
  manager->ActualLevel().levelNumber = 1;
  manager->InitTutorialController();
  EXPECT_EQ(controllers(), std::vector<std::string>{"TutorialControllerTap"});
  manager->ActualLevel().levelNumber = 3;
  manager->RestartLevel(false);
  EXPECT_EQ(controllers(), std::vector<std::string>{"TutorialControllerHold"}) << "a restart makes a fresh one";
  manager->ActualLevel().levelNumber = 2;
  manager->InitTutorialController();
  EXPECT_TRUE(controllers().empty());
}

TEST_F(LevelManagerBuildTest, TheRecordMarkerSpeaksTheCurrentLanguage) {
  struct Case {
    game::SystemLanguage language;
    const char* text;
  };
  for (const Case& c : {Case{game::SystemLanguage::ChineseSimplified, "新记录"}, Case{game::SystemLanguage::English, "Record"}}) {
    // The language has to be chosen before the manager wakes, because the label gets its text at
    // that moment.
    game::LocalizationManager::Instance()->SetLanguage(c.language);
    engine::GameObject* record = engine::GameObject::Create("record");
    engine::GameObject* label = engine::GameObject::Create("label");
    label->transform().SetParent(&record->transform());
    auto* text = label->AddComponent<engine::TextRenderer>();
    engine::GameObject* scene = engine::GameObject::Create("another level scene");
    // On an active object the manager would wake inside AddComponent, before recordPoint is set.
    // The inactive object puts that off.
    scene->SetActive(false);
    auto* other = scene->AddComponent<LevelManager>();
    other->recordPoint = record;
    scene->SetActive(true);  // wakes now, with its markers set
    EXPECT_EQ(text->text(), c.text);
  }
}

TEST_F(LevelManagerBuildTest, ALoadedLevelReusesItemsAtTheSameAnchorsWithTheNewGrid) {
  manager->ActualLevel().levelName = "Reload";
  Grid().SetAtlasItem(2, 2, ItemType::PickupCoin);
  Build();
  // A handle instead of a raw pointer, since the load could destroy the item that the test wants
  // to find again.
  engine::Handle<LevelItem> coin = manager->BuiltItemAt(2, 2);
  ASSERT_EQ(manager->SaveLevel(), LevelManager::SaveResult::Created);
  ASSERT_TRUE(manager->LoadLevel("Reload", true));
  t.Step();
  EXPECT_EQ(manager->BuiltItemAt(2, 2), coin.Get()) << "the same object";
  EXPECT_EQ(coin->Atlas(), manager->Atlas().get()) << "initialised again with the loaded grid";
}

}  // namespace
