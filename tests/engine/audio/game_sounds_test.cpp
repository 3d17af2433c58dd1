/*
 * Loads every listed music track and effect through the resource system and checks that it
 * decodes, with limits on length and, for music, on level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "support/test_engine.h"

namespace {

// The synthesized assets decode, run 20 to 40 s (music) and never clip.
TEST(GameSoundsTest, MusicLoopsAndEffectsDecode) {
  testing_support::TestEngine t;
  auto music = engine::Resources::List("music");
  // The minimum counts keep the loops from passing on an empty list.
  ASSERT_GE(music.size(), 6u);
  for (const auto& name : music) {
    auto clip = engine::AudioClip::Load("music/" + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GE(clip->length(), 20.0f) << name;
    EXPECT_LE(clip->length(), 40.0f) << name;
    // The largest absolute sample: the upper limit rules out clipping, the lower one a nearly
    // silent track.
    float peak = 0;
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 0.99f) << name;
    EXPECT_GT(peak, 0.1f) << name;
  }
  auto effects = engine::Resources::List("Sounds");
  ASSERT_GE(effects.size(), 37u);
  for (const auto& name : effects) {
    auto clip = engine::AudioClip::Load("Sounds/" + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.01f) << name;
  }
}

}  // namespace
