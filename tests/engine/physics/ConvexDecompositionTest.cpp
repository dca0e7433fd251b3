/*
 * Checks that an outline is cut into convex pieces that together cover just what the outline
 * covers. Helper functions generate the harder outlines, and the parameterised test runs each
 * through Split, comparing total area and then sampling a grid of points against both the outline
 * and the pieces. The point and distance helpers are written here independently of the code under
 * test, so an error in Split is not repeated in the check. Separate tests fix the results for
 * whole, empty and crossing outlines and the convexity rule that the main test relies on.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

namespace fl {
namespace {

using Outline = std::vector<glm::vec2>;

// Even-odd rule: inside a simple outline.
bool Inside(const Outline& poly, glm::vec2 q) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[i], b = poly[j];
    // The two y comparisons must differ, which rules out horizontal edges, so the division by b.y
    // - a.y never meets zero.
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

float DistanceToOutline(const Outline& poly, glm::vec2 q) {
  float best = 1e30f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const glm::vec2 ab = b - a;
    // The projection is clamped to the edge, so beyond either end the distance is measured to the
    // corner and not to the endless line.
    const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, glm::length(q - (a + ab * t)));
  }
  return best;
}

// Corners run counter-clockwise from (radius, 0).
Outline Regular(int corners, float radius) {
  Outline o;
  for (int i = 0; i < corners; ++i) {
    const double a = 2.0 * std::numbers::pi * i / corners;
    o.emplace_back(float(radius * std::cos(a)), float(radius * std::sin(a)));
  }
  return o;
}

// Even corners lie on the outer radius and odd ones on the inner, so 6 tips give 12 corners.
Outline Star(int tips, float outer, float inner) {
  Outline o;
  for (int i = 0; i < 2 * tips; ++i) {
    const double a = std::numbers::pi * i / tips;
    const float r = i % 2 == 0 ? outer : inner;
    o.emplace_back(float(r * std::cos(a)), float(r * std::sin(a)));
  }
  return o;
}

// A cliff body as the cliff builder lays it: a long strip whose top follows
// the tiles and whose bottom steps with the face height, 2 × 40 corners.
Outline CliffStrip() {
  Outline o;
  const int tiles = 46;
  // The rank runs from 2 to 6, and the strip is 0.33 * (rank - 2) high at each corner. At
  // multiples of 5 the rank is 2, so top and bottom share a point and the strip pinches shut
  // without crossing itself. Laying the top left to right and the bottom back again makes the
  // outline clockwise.
  auto rankAt = [](int i) { return 2 + (i * 7 % 5); };
  for (int i = 3; i <= tiles - 4; ++i) o.emplace_back(0.165f + 0.33f * i, 0.33f * (12 + 2 + (i / 9) % 3));
  for (int i = tiles - 4; i >= 3; --i)
    o.emplace_back(0.165f + 0.33f * i, 0.33f * (12 + (i / 9) % 3 + 4 - rankAt(i)));
  return o;
}

// A cliff band whose face dips below its lip here and there: the outline
// crosses itself at every dip.
Outline FoldedBand() {
  Outline o;
  for (int i = 0; i < 20; ++i) o.emplace_back(0.33f * i, 0.66f);
  // The lower line repeats the heights 0.1, 0.43, 0.76 and 1.09; the last two lie above the lip at
  // 0.66, which makes the crossings.
  for (int i = 19; i >= 0; --i) o.emplace_back(0.33f * i, 0.33f * (i % 4) + 0.1f);
  return o;
}

struct SplitCase {
  std::string name;
  Outline outline;
  // A lower bound only: a split into more pieces still passes.
  size_t minPieces;
  // A crossing outline's signed area cancels; only coverage is compared.
  bool simple = true;
};

class ConvexDecompositionCases : public ::testing::TestWithParam<SplitCase> {};

// Every piece is convex, counter-clockwise and small enough for Box2D, and
// the pieces tile the outline: no gaps, no overlaps.
TEST_P(ConvexDecompositionCases, PiecesAreConvexAndTileTheOutline) {
  const SplitCase& c = GetParam();
  const auto pieces = ConvexDecomposition::Split(c.outline);
  ASSERT_GE(pieces.size(), c.minPieces);
  float area = 0.0f;
  for (const Outline& piece : pieces) {
    EXPECT_GE(piece.size(), 3u);
    EXPECT_LE(piece.size(), size_t(ConvexDecomposition::kMaxVertices));
    EXPECT_TRUE(ConvexDecomposition::IsConvex(piece));
    EXPECT_GT(ConvexDecomposition::SignedArea(piece), 0.0f);
    area += ConvexDecomposition::SignedArea(piece);
  }
  if (c.simple) {
    const float outlineArea = std::abs(ConvexDecomposition::SignedArea(c.outline));
    EXPECT_NEAR(area, outlineArea, outlineArea * 1e-4f);
  }

  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (const glm::vec2& p : c.outline) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // Points this close to an edge are skipped below, because rounding could put them on either
  // side. The margin grows with the outline so that large and small cases are treated alike.
  const float margin = std::max(maxX - minX, maxY - minY) * 1e-3f;
  int checked = 0;
  for (int i = 0; i <= 60; ++i) {
    for (int j = 0; j <= 60; ++j) {
      // The uneven fractions 0.37 and 0.61 keep the samples off the round coordinates where many
      // of the outlines have their edges.
      const glm::vec2 q{minX + (maxX - minX) * (i + 0.37f) / 61.0f,
                        minY + (maxY - minY) * (j + 0.61f) / 61.0f};
      bool nearEdge = DistanceToOutline(c.outline, q) < margin;
      for (const Outline& piece : pieces) nearEdge = nearEdge || DistanceToOutline(piece, q) < margin;
      if (nearEdge) continue;
      // Inside the outline a count of 0 is a gap and 2 an overlap; outside, anything above 0 is a
      // piece sticking out. Equal area alone would miss a gap balanced by an overlap.
      int covering = 0;
      for (const Outline& piece : pieces) covering += Inside(piece, q) ? 1 : 0;
      EXPECT_EQ(covering, Inside(c.outline, q) ? 1 : 0) << "at (" << q.x << ", " << q.y << ")";
      ++checked;
    }
  }
  // Of 61 * 61 = 3721 samples enough must survive the edge filter, or the loop would pass without
  // testing much.
  EXPECT_GT(checked, 1000);
}

// The minimums for the convex outlines follow from the corner limit: k pieces of at most m corners
// cover k * (m - 2) + 2 corners. With Box2D's usual 8, four pieces reach 26 and five reach 32, so
// 30 corners need five.
INSTANTIATE_TEST_SUITE_P(
    Outlines, ConvexDecompositionCases,
    ::testing::Values(
        SplitCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        SplitCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        SplitCase{
            "RepeatedAndStraightCorners", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5f}}, 1},
        SplitCase{"ConvexWithTwelveCorners", Regular(12, 2.0f), 2},
        SplitCase{"ConvexWithThirtyCorners", Regular(30, 1.0f), 5},
        SplitCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        SplitCase{"TwelveCornerStar", Star(6, 2.0f, 0.8f), 3},
        SplitCase{
            "Comb",
            {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
            3},
        SplitCase{"CliffStrip", CliffStrip(), 2},
        SplitCase{"Bowtie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 2, false},
        SplitCase{"BandFoldedOverItsLip", FoldedBand(), 2, false}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(ConvexDecompositionTest, AConvexOutlineThatFitsStaysWholeAndCounterClockwise) {
  // Listed clockwise its signed area is -1; the +1 expected below shows that the winding was
  // reversed.
  const Outline clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const auto pieces = ConvexDecomposition::Split(clockwise);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].size(), 4u);
  EXPECT_FLOAT_EQ(ConvexDecomposition::SignedArea(pieces[0]), 1.0f);
}

TEST(ConvexDecompositionTest, OutlinesWithoutAreaGiveNoPieces) {
  EXPECT_TRUE(ConvexDecomposition::Split({}).empty());
  EXPECT_TRUE(ConvexDecomposition::Split({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(ConvexDecomposition::Split({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
  EXPECT_TRUE(ConvexDecomposition::Split({{1, 1}, {1, 1}, {1, 1}}).empty());
}

// A bowtie is two triangles meeting at a point: both are kept whole.
TEST(ConvexDecompositionTest, ACrossingOutlineIsCutIntoItsLobes) {
  // The diagonals cross at (1, 1), a corner the input does not contain. Each lobe has base 2 and
  // height 1, so its area is 1, while the signed area of the whole outline is 0.
  const auto pieces = ConvexDecomposition::Split({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  ASSERT_EQ(pieces.size(), 2u);
  for (const Outline& piece : pieces) {
    EXPECT_EQ(piece.size(), 3u);
    EXPECT_NEAR(ConvexDecomposition::SignedArea(piece), 1.0f, 1e-5f);
  }
}

TEST(ConvexDecompositionTest, ConvexityNeedsLeftTurnsAndOneWindingOnly) {
  EXPECT_TRUE(ConvexDecomposition::IsConvex({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_FALSE(ConvexDecomposition::IsConvex({{0, 0}, {0, 1}, {1, 1}, {1, 0}})) << "clockwise";
  EXPECT_FALSE(ConvexDecomposition::IsConvex({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}})) << "a notch";
  EXPECT_FALSE(ConvexDecomposition::IsConvex(Star(5, 1.0f, 1.0f / 2.618f * 0.0f + 0.3f))) << "a star";
  // A pentagram walked tip to tip turns left at every corner but winds round twice.
  Outline pentagram;
  for (int i = 0; i < 5; ++i) {
    // Each step skips a tip and turns 144 degrees; five steps make 720, two full rounds.
    const double a = 2.0 * std::numbers::pi * (2 * i) / 5.0;
    pentagram.emplace_back(float(std::cos(a)), float(std::sin(a)));
  }
  EXPECT_FALSE(ConvexDecomposition::IsConvex(pentagram));
}

}  // namespace
}  // namespace fl
