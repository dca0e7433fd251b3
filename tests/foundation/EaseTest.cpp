/*
 * Checks the easing curves against worked numbers and against the rules that tie them together.
 * One shared table, Curves(), holds a row per curve with its enum value, function, ends and
 * whether it may turn back; the end test and the lookup test both walk it. The other tests bring
 * small tables of their own for points along the curves, overshoot, and the symmetry between In,
 * Out and InOut. Where a whole curve matters it is sampled in even steps over 0..1, with small
 * tolerances for float rounding.
 */
#include "foundation/Ease.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fl {
namespace {

struct Curve {
  const char* name;
  EaseType type;
  Easer ease;
  float at0, at1;  // the ends
  bool monotonic;  // never turns back on 0..1
};

// The exponential curves stop just short of their flat end: ExpoIn starts at 2^-10, about 0.00098,
// instead of 0, and ExpoOut ends at 1 - 2^-10. ExpoInOut misses by half as much at both ends,
// because each half covers only half the way.
constexpr float TWO_TO_MINUS_10 = 1.0f / 1024.0f;
// ElasticOut(1): 2^-10 × sin(0.925 × 2π / 0.3) + 1, and sin of that is sin(30°).
constexpr float ELASTIC_END = 1.0f + 0.5f / 1024.0f;

// The order of the rows is part of the test: FromTypeFollowsTheListOrderAndFallsBackToLinear
// expects row i to hold enum value i, so a new curve belongs at its enum position. The table is
// built on the first call and shared after that.
const std::vector<Curve>& Curves() {
  static const std::vector<Curve> curves = {
      {"Linear", EaseType::Linear, Ease::Linear, 0, 1, true},
      {"QuadIn", EaseType::QuadIn, Ease::QuadIn, 0, 1, true},
      {"QuadOut", EaseType::QuadOut, Ease::QuadOut, 0, 1, true},
      {"QuadInOut", EaseType::QuadInOut, Ease::QuadInOut, 0, 1, true},
      {"CubeIn", EaseType::CubeIn, Ease::CubeIn, 0, 1, true},
      {"CubeOut", EaseType::CubeOut, Ease::CubeOut, 0, 1, true},
      {"CubeInOut", EaseType::CubeInOut, Ease::CubeInOut, 0, 1, true},
      {"BackIn", EaseType::BackIn, Ease::BackIn, 0, 1, false},
      {"BackOut", EaseType::BackOut, Ease::BackOut, 0, 1, false},
      {"BackInOut", EaseType::BackInOut, Ease::BackInOut, 0, 1, false},
      {"ExpoIn", EaseType::ExpoIn, Ease::ExpoIn, TWO_TO_MINUS_10, 1, true},
      {"ExpoOut", EaseType::ExpoOut, Ease::ExpoOut, 0, 1 - TWO_TO_MINUS_10, true},
      {"ExpoInOut", EaseType::ExpoInOut, Ease::ExpoInOut, TWO_TO_MINUS_10 / 2, 1 - TWO_TO_MINUS_10 / 2, true},
      {"SineIn", EaseType::SineIn, Ease::SineIn, 0, 1, true},
      {"SineOut", EaseType::SineOut, Ease::SineOut, 0, 1, true},
      {"SineInOut", EaseType::SineInOut, Ease::SineInOut, 0, 1, true},
      {"ElasticIn", EaseType::ElasticIn, Ease::ElasticIn, 1 - ELASTIC_END, 1, false},
      {"ElasticOut", EaseType::ElasticOut, Ease::ElasticOut, 0, ELASTIC_END, false},
      {"ElasticInOut", EaseType::ElasticInOut, Ease::ElasticInOut, (1 - ELASTIC_END) / 2,
       0.5f + ELASTIC_END / 2, false},
  };
  return curves;
}

TEST(EaseTest, TheNamedValuesOfTheCurves) {
  struct Point {
    const char* what;
    Easer ease;
    float t, expected;
  };
  const std::vector<Point> points = {
      {"CubeIn(0.5)", Ease::CubeIn, 0.5f, 0.125f},
      {"CubeOut(0.5)", Ease::CubeOut, 0.5f, 0.875f},
      {"QuadInOut(0.25)", Ease::QuadInOut, 0.25f, 0.125f},
      {"QuadInOut(0.75)", Ease::QuadInOut, 0.75f, 0.875f},
      {"QuadIn(0.5)", Ease::QuadIn, 0.5f, 0.25f},
      {"QuadOut(0.5)", Ease::QuadOut, 0.5f, 0.75f},
      {"CubeInOut(0.25)", Ease::CubeInOut, 0.25f, 0.0625f},
      {"BackIn(1)", Ease::BackIn, 1.0f, 1.0f},
      {"ElasticOut(0)", Ease::ElasticOut, 0.0f, 0.0f},
      {"ExpoIn(0)", Ease::ExpoIn, 0.0f, TWO_TO_MINUS_10},
      {"ExpoOut(1)", Ease::ExpoOut, 1.0f, 1.0f - TWO_TO_MINUS_10},
      {"ExpoIn(0.5)", Ease::ExpoIn, 0.5f, 1.0f / 32.0f},
      {"SineIn(1/3)", Ease::SineIn, 1.0f / 3.0f, 1.0f - std::sqrt(3.0f) / 2.0f},
      {"SineOut(1/3)", Ease::SineOut, 1.0f / 3.0f, 0.5f},
      {"SineInOut(0.25)", Ease::SineInOut, 0.25f, 0.5f - 0.5f * std::sqrt(0.5f)},
  };
  // CubeOut(0.5) is 1 - 0.5³ = 0.875, and ExpoIn(0.5) is 2^-5 = 1/32, halfway in the exponent
  // between 2^-10 and 2^0.
  for (const Point& p : points) EXPECT_NEAR(p.ease(p.t), p.expected, 1e-6f) << p.what;
  EXPECT_GT(Ease::ElasticOut(1.0f), 1.0f);
}

TEST(EaseTest, EveryCurveEndsWhereItShouldAndTheSmoothOnesNeverTurnBack) {
  for (const Curve& c : Curves()) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.ease(0.0f), c.at0, 1e-6f);
    EXPECT_NEAR(c.ease(1.0f), c.at1, 1e-6f);
    if (!c.monotonic) continue;
    float previous = c.ease(0.0f);
    for (int i = 1; i <= 1000; ++i) {
      const float v = c.ease(static_cast<float>(i) / 1000.0f);
      // The slack lets neighbouring samples on a flat stretch differ by rounding. ASSERT leaves
      // the whole test at the first step back, so the curves after a failing one are not checked.
      ASSERT_GE(v, previous - 1e-6f) << "at " << i;
      previous = v;
    }
  }
}

TEST(EaseTest, BackAndElasticCurvesOvershootBothWays) {
  struct Overshoot {
    const char* name;
    Easer ease;
    bool below0, above1;
  };
  const std::vector<Overshoot> rows = {
      {"BackIn", Ease::BackIn, true, false},         {"BackOut", Ease::BackOut, false, true},
      {"BackInOut", Ease::BackInOut, true, true},    {"ElasticIn", Ease::ElasticIn, true, false},
      {"ElasticOut", Ease::ElasticOut, false, true}, {"ElasticInOut", Ease::ElasticInOut, true, true},
  };
  for (const Overshoot& r : rows) {
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i <= 1000; ++i) {
      const float v = r.ease(static_cast<float>(i) / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // Passing an end by up to 0.001 does not count as overshoot. ElasticIn(0) is about -0.0005, so
    // it takes the deeper dip further along to set below0.
    EXPECT_EQ(lo < -1e-3f, r.below0) << r.name << " lowest " << lo;
    EXPECT_EQ(hi > 1.0f + 1e-3f, r.above1) << r.name << " highest " << hi;
  }
  // The dip of BackIn comes early on.
  EXPECT_LT(Ease::BackIn(0.2f), 0.0f);
  EXPECT_GT(Ease::BackIn(0.8f), 0.0f);
}

TEST(EaseTest, OutIsInBackwardsAndInOutIsPointSymmetricAndUnbroken) {
  struct Family {
    const char* name;
    Easer in, out, inOut;
  };
  const std::vector<Family> families = {
      {"Quad", Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut},
      {"Cube", Ease::CubeIn, Ease::CubeOut, Ease::CubeInOut},
      {"Back", Ease::BackIn, Ease::BackOut, Ease::BackInOut},
      {"Expo", Ease::ExpoIn, Ease::ExpoOut, Ease::ExpoInOut},
      {"Elastic", Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(f.name);
    for (int i = 0; i <= 100; ++i) {
      const float t = static_cast<float>(i) / 100.0f;
      // For Quad at t = 0.25, QuadOut gives 0.4375, the same as 1 - QuadIn(0.75) = 1 - 0.5625.
      EXPECT_NEAR(f.out(t), 1.0f - f.in(1.0f - t), 1e-6f) << t;
      EXPECT_NEAR(f.inOut(t) + f.inOut(1.0f - t), 1.0f, 1e-5f) << t;
      // The halves are the In and Out curves squeezed into half the time and half the way.
      if (t < 0.5f) {
        EXPECT_NEAR(f.inOut(t), f.in(2.0f * t) * 0.5f, 1e-6f) << t;
      }
    }
    // The two halves meet in the middle.
    EXPECT_NEAR(f.inOut(0.5f), f.inOut(0.5f + 1e-4f), 2e-3f);
  }
}

TEST(EaseTest, FromTypeFollowsTheListOrderAndFallsBackToLinear) {
  for (size_t i = 0; i < Curves().size(); ++i) {
    const Curve& c = Curves()[i];
    EXPECT_EQ(static_cast<int>(c.type), static_cast<int>(i)) << c.name;
    EXPECT_EQ(Ease::FromType(c.type), c.ease) << c.name;
    EXPECT_EQ(Ease::FromType(static_cast<int>(i)), c.ease) << c.name;
  }
  EXPECT_EQ(Curves().size(), static_cast<size_t>(Ease::TYPE_COUNT));
  // With 19 curves the last valid index is 18, so 19 is the first one outside and catches a range
  // check that is off by one.
  for (int outside : {25, 19, -1, 1000}) EXPECT_EQ(Ease::FromType(outside), Ease::Linear) << outside;
  EXPECT_EQ(Ease::FromType(25)(0.3f), 0.3f);
}

}  // namespace
}  // namespace fl
