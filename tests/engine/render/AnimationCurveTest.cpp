#include "engine/render/AnimationCurve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace fl {
namespace {

struct CurveCase {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

// A cubic with known values: v(t) = t^3 - t on [0, 2] is matched exactly by a
// Hermite segment with v(0) = 0, v'(0) = -1, v(2) = 6, v'(2) = 11.
AnimationCurve Cubic() {
  return AnimationCurve({Keyframe(0.0f, 0.0f, 0.0f, -1.0f), Keyframe(2.0f, 6.0f, 11.0f, 0.0f)});
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
  const float INF = std::numeric_limits<float>::infinity();
  const CurveCase cases[] = {
      {"linear midpoint", AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 0.8f), 0.5f, 0.5f},
      {"linear quarter", AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 0.8f), 0.25f, 0.35f},
      {"cubic at 0.5", Cubic(), 0.5f, 0.125f - 0.5f},
      {"cubic at 1.5", Cubic(), 1.5f, 3.375f - 1.5f},
      {"flat tangents ease", AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)}), 0.25f, 0.15625f},
      {"before the first key", Cubic(), -3.0f, 0.0f},
      {"after the last key", Cubic(), 9.0f, 6.0f},
      {"one key everywhere", AnimationCurve({Keyframe(0.3f, 0.7f)}), 5.0f, 0.7f},
      {"no keys", AnimationCurve(), 0.5f, 0.0f},
      {"infinite tangent steps", AnimationCurve({Keyframe(0, 0.1f, 0, INF), Keyframe(1, 0.9f)}), 0.99f, 0.1f},
      {"three keys, second segment",
       AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, -2), Keyframe(2, -1, -2, 0)}), 1.5f, 0.0f},
  };
  for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurveTest, KeysStayInTimeOrderWhenAddedOrMoved) {
  AnimationCurve c({Keyframe(1.0f, 1.0f), Keyframe(0.0f, 0.0f)});
  EXPECT_EQ(c[0].time, 0.0f);
  EXPECT_EQ(c.AddKey(0.5f, 0.25f), 1);
  EXPECT_EQ(c.AddKey(0.5f, 0.9f), -1) << "a second key at the same time is refused";
  // Moving the first key past the others re-sorts it, as colour grading does when it moves key 0.
  EXPECT_EQ(c.MoveKey(0, Keyframe(2.0f, 3.0f)), 2);
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c[0].time, 0.5f);
  EXPECT_EQ(c[1].time, 1.0f);
  EXPECT_EQ(c[2].value, 3.0f);
  EXPECT_EQ(c.MoveKey(7, Keyframe()), -1);
}

}  // namespace
}  // namespace fl
