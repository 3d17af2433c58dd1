#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "game/run/character_mover.h"
#include "game/level/level_manager.h"
#include "level_bot/built_in_levels.h"
#include "level_bot/level_run.h"

namespace {

using tools::LevelRun;

constexpr float kCell = game::LevelManager::GRID_SIZE;

// A few built-in levels as a player sees them, the blob in the middle of its
// winning run: screenshots go to the build folder, to be looked at.
TEST(BuiltInLevelsScreenshotTest, LevelsMidRun) {
  struct Shot {
    const char* level;
    int step;  // of the stored run
  } shots[] = {{"W1_Level01", 120}, {"W1_Level15", 500}, {"W2_Level02", 330}, {"W3_Level02", 300}};
  for (const Shot& shot : shots) {
    LevelRun::Level level;
    for (const LevelRun::Level& l : tools::BuiltInLevels::List()) {
      if (l.name == shot.level) level = l;
    }
    ASSERT_FALSE(level.name.empty()) << shot.level;
    LevelRun run(level, engine::EngineConfig::Video::Offscreen);
    auto* view = engine::GameObject::Create("Main Camera");
    view->SetTag("MainCamera");
    auto* camera = view->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(12);
    camera->SetBackgroundColor(engine::Color::FromHex(0x9ED8F5));
    // The view keeps the blob a third of the way in, as a player's camera would.
    auto follow = [view](int, const tools::StepSample& blob) {
      view->transform().SetPosition({blob.x + 6 * kCell, 12 - kCell, -10});
    };
    LevelRun::Options options;
    options.stopAfter = shot.step;
    options.leaveBlob = true;
    options.onStep = follow;
    const tools::RunOutcome outcome =
        run.Play(tools::BuiltInLevels::ReadInputs(level).value_or(game::JumpRecord()), options);
    ASSERT_FALSE(outcome.won) << shot.level << " ended before its screenshot";
    ASSERT_TRUE(run.Blob()) << shot.level << " died before its screenshot";
    run.Frames(1);
    const auto path = std::filesystem::current_path() / (std::string("level_") + shot.level + ".png");
    std::filesystem::remove(path);
    engine::Graphics::RequestScreenshot(path.string());
    run.Frames(1);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
}

}  // namespace
