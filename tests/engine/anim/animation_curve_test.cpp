/*
 * Checks engine::AnimationCurve against values worked out by hand: evaluation between keys with
 * cubic Hermite segments, the wrap modes outside them, integration by the trapezoid rule, and the
 * editing of keys and tangents. The curves are small enough that the expected numbers follow from
 * short formulas. Wrapping and integration run from tables, with one assertion applied to each
 * row.
 */
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/animation_curve.h"

using engine::AnimationCurve;
using engine::CurveWrapMode;
using engine::Keyframe;

namespace {

TEST(AnimationCurve, HermiteSegmentMatchesHandComputedValues) {
  // One segment two long, leaving 0 with slope 2 and arriving at 1 with
  // slope -1: v(s) = h10(s)*2*2 + h01(s)*1 + h11(s)*2*(-1).
  AnimationCurve c{Keyframe(0, 0, 0, 2), Keyframe(2, 1, -1, 0)};
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  // With s = 1/4 the terms are 0.140625 * 4 + 0.15625 + (-0.046875) * (-2) = 0.5625 + 0.15625 +
  // 0.09375. At s = 1/2 they are 0.5 + 0.5 + 0.25, above both keys: tangents may carry the curve
  // past its key values.
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.8125f);  // s = 1/4
  EXPECT_FLOAT_EQ(c.Evaluate(1), 1.25f);       // s = 1/2
  EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
}

TEST(AnimationCurve, FlatTangentsEaseAndKeysAreHitExactly) {
  AnimationCurve c{Keyframe(1, 3), Keyframe(0, 1), Keyframe(2, -1)};  // given out of order
  EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(2), -1);
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1 + 2 * 0.15625f);  // smoothstep(1/4) = 0.15625
  // Halfway through an eased segment the value is the midpoint of its keys, here (3 - 1) / 2 = 1.
  EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 1);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValueUntilTheNextKey) {
  float inf = std::numeric_limits<float>::infinity();
  // The infinite out tangent of the first key marks a step. Put into the Hermite formula it would
  // give an infinite value between the keys, so the curve has to treat it apart.
  AnimationCurve c{Keyframe(0, 5, 0, inf), Keyframe(1, 9, 0, 0)};
  EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 5);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 9);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
  // With no keys the result is 0; a single key gives its value even at a time before it.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_FLOAT_EQ(AnimationCurve{Keyframe(1, 7)}.Evaluate(-3), 7);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.3f), 4);
}

struct WrapCase {
  CurveWrapMode pre, post;
  float time, expected;
};

class CurveWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(CurveWrap, OutsideTheKeys) {
  // v = t on [0, 2].
  AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 2);
  c.preWrapMode = GetParam().pre;
  c.postWrapMode = GetParam().post;
  EXPECT_NEAR(c.Evaluate(GetParam().time), GetParam().expected, 1e-5f) << "at " << GetParam().time;
}

// The keys span 2, so Loop takes 4.5 to 4.5 - 4 = 0.5 and -0.5 to 1.5. PingPong repeats every 4:
// 6.5 becomes 2.5 and runs back to 4 - 2.5 = 1.5. The modes of the two ends are independent: with
// Loop before the keys and Clamp after them, time 3 still gives 2.
INSTANTIATE_TEST_SUITE_P(Modes, CurveWrap,
                         testing::Values(WrapCase{CurveWrapMode::Clamp, CurveWrapMode::Clamp, -1, 0},
                                         WrapCase{CurveWrapMode::Clamp, CurveWrapMode::Clamp, 3, 2},
                                         WrapCase{CurveWrapMode::Clamp, CurveWrapMode::Loop, 3, 1},
                                         WrapCase{CurveWrapMode::Clamp, CurveWrapMode::Loop, 4.5f, 0.5f},
                                         WrapCase{CurveWrapMode::Loop, CurveWrapMode::Clamp, -0.5f, 1.5f},
                                         WrapCase{CurveWrapMode::Loop, CurveWrapMode::Clamp, 3, 2},
                                         WrapCase{CurveWrapMode::Clamp, CurveWrapMode::PingPong, 3, 1},
                                         WrapCase{CurveWrapMode::Clamp, CurveWrapMode::PingPong, 5, 1},
                                         WrapCase{CurveWrapMode::Clamp, CurveWrapMode::PingPong, 6.5f, 1.5f},
                                         WrapCase{CurveWrapMode::PingPong, CurveWrapMode::Clamp, -0.5f, 0.5f},
                                         WrapCase{CurveWrapMode::PingPong, CurveWrapMode::Clamp, -3, 1}));

struct IntegralCase {
  const char* name;
  AnimationCurve curve;
  float from, to;
  int slices;
  float expected, tolerance;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const IntegralCase& c, std::ostream* os) {
  *os << c.name;
}

class CurveIntegral : public testing::TestWithParam<IntegralCase> {};

TEST_P(CurveIntegral, TrapezoidRule) {
  const IntegralCase& c = GetParam();
  EXPECT_NEAR(c.curve.Integrate(c.from, c.to, c.slices), c.expected, c.tolerance);
}

// Tangents 0 and 2 on [0, 1] make the Hermite segment exactly s^2.
const AnimationCurve kSquare{Keyframe(0, 0, 0, 0), Keyframe(1, 1, 2, 0)};

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveIntegral,
    testing::Values(IntegralCase{"line", AnimationCurve::Linear(0, 0, 1, 1), 0, 1, 100, 0.5f, 1e-6f},
                    IntegralCase{"square", kSquare, 0, 1, 100, 1.0f / 3, 1e-4f},
                    IntegralCase{"squareBackwards", kSquare, 1, 0, 100, -1.0f / 3, 1e-4f},
                    IntegralCase{"squareOneSlice", kSquare, 0, 1, 1, 0.5f, 1e-6f},
                    IntegralCase{"smoothstepHalf", AnimationCurve::EaseInOut(0, 0, 1, 1), 0, 0.5f, 100, 0.09375f,
                                 1e-5f},
                    IntegralCase{"clampedTail", AnimationCurve::Linear(0, 0, 1, 1), 0, 3, 300, 2.5f, 1e-4f},
                    IntegralCase{"zeroSlicesIsOne", kSquare, 0, 1, 0, 0.5f, 1e-6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationCurve, KeysStayInTimeOrderAndRefuseATakenTime) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1, 10), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(2, 20), 2);
  EXPECT_EQ(c.AddKey(1, 99), -1);
  EXPECT_FLOAT_EQ(c.keys()[1].value, 10);
  // AddKey and MoveKey return the index where the key ends up, or -1 when refused. Moving time 0
  // to 3 puts that key last and leaves times 1, 2 and 3. Index 7 does not exist, and neither does
  // the 9 removed below, which is ignored.
  EXPECT_EQ(c.MoveKey(0, Keyframe(3, 30)), 2);
  EXPECT_EQ(c.MoveKey(0, Keyframe(2, 0)), -1);  // 2 is taken by another key
  EXPECT_EQ(c.MoveKey(7, Keyframe(5, 0)), -1);
  c.RemoveKey(0);
  c.RemoveKey(9);
  ASSERT_EQ(c.length(), 2);
  EXPECT_FLOAT_EQ(c.keys()[0].time, 2);
  // Of two keys at the same time the first one given wins, here the 5 with value 1.
  c.SetKeys({Keyframe(5, 1), Keyframe(4, 2), Keyframe(5, 3)});
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[1], Keyframe(5, 1));
}

TEST(AnimationCurve, SmoothTangentsBlendTheSlopesAroundTheKey) {
  AnimationCurve rising{Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2)};
  // The end keys need smoothing too: left flat, the last one would bend the line to 1.625 at time
  // 1.5.
  for (int i = 0; i < 3; ++i) rising.SmoothTangents(i, 0);
  EXPECT_FLOAT_EQ(rising.keys()[1].inTangent, 1);
  EXPECT_FLOAT_EQ(rising.keys()[1].outTangent, 1);
  EXPECT_FLOAT_EQ(rising.Evaluate(1.5f), 1.5f);  // every key of a line smoothed: the line itself

  // Slopes 1 arriving and -2 leaving: 0 evens them out, +-1 takes one side.
  AnimationCurve peak{Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, -1)};
  // Weight 0 gives the mean of the two slopes, (1 - 2) / 2 = -0.5.
  peak.SmoothTangents(1, 0);
  EXPECT_FLOAT_EQ(peak.keys()[1].outTangent, -0.5f);
  peak.SmoothTangents(1, 1);
  EXPECT_FLOAT_EQ(peak.keys()[1].inTangent, 1);
  peak.SmoothTangents(1, -1);
  EXPECT_FLOAT_EQ(peak.keys()[1].inTangent, -2);
  peak.SmoothTangents(2, 1);  // an end key: its one slope
  EXPECT_FLOAT_EQ(peak.keys()[2].inTangent, -2);
}

}  // namespace
