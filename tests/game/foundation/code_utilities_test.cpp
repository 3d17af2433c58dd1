#include <gtest/gtest.h>

#include "game/foundation/base91_encoding.h"
#include "game/foundation/vector_extension.h"
#include "support/test_engine.h"

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Vectors from the reference basE91 encoder.
TEST(Base91EncodingTest, KnownVectors) {
  EXPECT_EQ(game::Base91Encoding::Encode({}), "");
  EXPECT_EQ(game::Base91Encoding::Encode(Bytes("a")), "GB");
  EXPECT_EQ(game::Base91Encoding::Encode(Bytes("test")), "fPNKd");
  EXPECT_EQ(game::Base91Encoding::Encode(Bytes("Hello, World!")), ">OwJh>}AQ;r@@Y?F");
  EXPECT_EQ(game::Base91Encoding::DECODING_TABLE()['A'], 0);
  EXPECT_EQ(game::Base91Encoding::DECODING_TABLE()['"'], 90);
  EXPECT_EQ(game::Base91Encoding::DECODING_TABLE()[' '], 255);
}

TEST(RangeTest, LerpAndRemap) {
  EXPECT_EQ((game::RangeInt{0, 3}.Lerp(0.5f)), 1);
  EXPECT_EQ((game::RangeInt{-3, 0}.Lerp(0.5f)), -1);
  EXPECT_FLOAT_EQ((game::RangeFloat{2, 4}.Lerp(1.5f)), 5);  // not clamped
  using game::VectorExtension::RemapValue;
  EXPECT_FLOAT_EQ(RemapValue(15, {10, 20}, {0, 1}, false), 0.5f);
  EXPECT_FLOAT_EQ(RemapValue(30, {10, 20}, {0, 1}, false), 2.0f);
  EXPECT_FLOAT_EQ(RemapValue(30, {10, 20}, {0, 1}, true), 1.0f);
  testing_support::TestEngine t;  // the draws come from the engine's source
  for (int i = 0; i < 200; ++i) {
    int v = game::VectorExtension::RandomVec(glm::ivec2(1, 4));
    EXPECT_TRUE(v >= 1 && v < 4);
    float f = game::VectorExtension::RandomVec(engine::Vec2(0.5f, 0.75f));
    EXPECT_TRUE(f >= 0.5f && f <= 0.75f);
  }
}

}  // namespace

#include "game/foundation/animation_curve_extensions.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
namespace ace = game::AnimationCurveExtensions;

TEST(AnimationCurveExtensionsTest, SlopesIntegralAndOneSidedDifferenceAtTheEnds) {
  // y = x on [0, 1], straight tangents. The step of 0.000001 in float makes
  // the slopes a few percent noisy, as it always was.
  AnimationCurve line{Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)};
  EXPECT_NEAR(ace::Differentiate(line, 0.5f), 1, 0.1);
  EXPECT_NEAR(ace::Differentiate(line, 0.0f), 1, 0.1);  // lo clamped to the first key
  EXPECT_NEAR(ace::Integrate(line, 0, 1, 10), 0.5f, 1e-5);
  auto slopes = ace::GetPointSlopes(line, 4);
  ASSERT_EQ(slopes.size(), 4u);
  for (float s : slopes) EXPECT_NEAR(s, 1, 0.1);
  // A constant slope simplifies to its two end points.
  AnimationCurve derivative = ace::Derivative(line, 20, 0.2f);
  EXPECT_EQ(derivative.length(), 2);
  EXPECT_NEAR(derivative.Evaluate(0.5f), 1, 0.1);
  EXPECT_EQ(ace::Derivative(line, 20, 0).length(), 20);
}

}  // namespace
