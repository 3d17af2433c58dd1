/*
 * Drives a star layer on the main canvas by simulated time and watches the landing callbacks and
 * the count of drops still shooting. The drops share a flight time and differ in their delay, so
 * each check falls between two events.
 */
#include "game/lab/star_camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/lab/lab_fixture.h"

namespace {

// Two drops launched together, one a little later: each lands on arrival,
// and both still count as shooting until a second after the later landing.
TEST(StarCameraTest, DropsLandOnArrivalAndCountUntilASecondAfterTheLastLanding) {
  lab_testing::LabSession lab;
  engine::GameObject* canvas = engine::GameObject::FindWithTag("MainCanvas");
  ASSERT_NE(canvas, nullptr);
  auto* layer = engine::ui::RectTransform::Create("Stars", engine::ui::RectTransform::Of(*canvas));
  layer->StretchToParent();
  auto* stars = layer->gameObject().AddComponent<game::StarCamera>();
  stars->shootingTime = 0.5f;
  std::vector<std::string> log;
  stars->ShootStar(engine::Vec3(0), engine::Vec3(100, 0, 0), game::fColors::green, [&log] { log.push_back("first"); });
  stars->ShootStar(engine::Vec3(0), engine::Vec3(0, 100, 0), game::fColors::red, [&log] { log.push_back("second"); },
                   0.25f);
  lab.t.Step();
  EXPECT_EQ(stars->numberOfStarsCurrentlyShooting(), 2);

  // The first drop lands at about 0.5 s, the delayed one at 0.25 + 0.5 = 0.75 s, so 0.6 s lies
  // between them.
  lab.t.StepSeconds(0.6);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  lab.t.StepSeconds(0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"})) << "each lands as it arrives";
  EXPECT_EQ(stars->numberOfStarsCurrentlyShooting(), 2) << "their splashes still show";
  // About 1.65 s in all: past 0.5 + 1 = 1.5 s but short of 0.75 + 1 = 1.75 s.
  lab.t.StepSeconds(0.8);
  EXPECT_EQ(stars->numberOfStarsCurrentlyShooting(), 1) << "a second after the first landing";
  lab.t.StepSeconds(0.3);
  EXPECT_EQ(stars->numberOfStarsCurrentlyShooting(), 0) << "a second after the last landing";
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
