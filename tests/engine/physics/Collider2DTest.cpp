/*
 * Builds each kind of 2D collider on a scene object and compares the shapes its BuildShapes
 * returns for a given scale with numbers worked out by hand. Negative scale factors stand for
 * mirrored objects, so the expected points also fix how mirroring affects order, radius and
 * centre. The last two tests leave the geometry: one walks up the parents to find the attached
 * rigid body, the other steps the fixture's world to see which copies of a template take part in
 * contacts.
 */
#include "engine/physics/Collider2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/PhysicsFixture.h"

namespace fl::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pointwise;

// Pointwise hands over one actual and one expected point as a pair. Comparing in sequence means
// the order of the corners is checked too, not just their positions.
MATCHER(NearPoint, "") {
  const glm::vec2& a = std::get<0>(arg);
  const glm::vec2& b = std::get<1>(arg);
  return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f;
}

class Collider2DTest : public PhysicsFixture {};

TEST_F(Collider2DTest, ABoxIsItsSizeTimesTheScaleAboutItsScaledOffset) {
  auto& box = scene().CreateObject("trap").AddComponent<BoxCollider2D>();
  box.size = {2.0f, 1.0f};
  box.offset = {1.0f, 0.5f};
  const auto shapes = box.BuildShapes({-2.0f, 3.0f});  // facing the other way, stretched
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, ColliderShape::Kind::Polygon);
  // Half extents (2, 1.5) about (-2, 1.5).
  EXPECT_THAT(shapes[0].points,
              Pointwise(NearPoint(),
                        std::vector<glm::vec2>{{-4.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 3.0f}, {-4.0f, 3.0f}}));
}

TEST_F(Collider2DTest, ACircleTakesTheLargerScale) {
  auto& circle = scene().CreateObject("snowball").AddComponent<CircleCollider2D>();
  circle.radius = 0.5f;
  circle.offset = {0.0f, 1.0f};
  const auto shapes = circle.BuildShapes({0.5f, -3.0f});
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, ColliderShape::Kind::Circle);
  EXPECT_FLOAT_EQ(shapes[0].radius, 1.5f);
  EXPECT_FLOAT_EQ(shapes[0].center.y, -3.0f);
}

// The offset is added before scaling, so the first x is (0 + 0.5) * 2 = 1 and the last is (2 +
// 0.5) * 2 = 5.
TEST_F(Collider2DTest, AnEdgeKeepsItsPointsInOrderScaledAndShifted) {
  auto& edge = scene().CreateObject("lip").AddComponent<EdgeCollider2D>();
  edge.points = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}};
  edge.offset = {0.5f, 0.0f};
  const auto shapes = edge.BuildShapes({2.0f, 1.0f});
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, ColliderShape::Kind::Chain);
  EXPECT_THAT(shapes[0].points,
              Pointwise(NearPoint(), std::vector<glm::vec2>{{1.0f, 0.0f}, {3.0f, 1.0f}, {5.0f, 0.0f}}));
  EXPECT_EQ(edge.edgeCount(), 2);
}

TEST_F(Collider2DTest, APolygonIsBuiltFromItsConvexPiecesScaled) {
  auto& polygon = scene().CreateObject("rock").AddComponent<PolygonCollider2D>();
  polygon.points = {{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f},
                    {1.0f, 1.0f}, {1.0f, 2.0f}, {0.0f, 2.0f}};  // an L
  const auto shapes = polygon.BuildShapes({1.0f, -1.0f});
  ASSERT_EQ(shapes.size(), polygon.pieces().size());
  ASSERT_GE(shapes.size(), 2u);
  float area = 0.0f;
  // The L covers 2 * 1 + 1 * 1 = 3. The absolute value keeps a piece's winding out of this sum.
  for (const auto& s : shapes) area += std::abs(ConvexDecomposition::SignedArea(s.points));
  EXPECT_NEAR(area, 3.0f, 1e-5f);
  for (const auto& s : shapes)
    for (const glm::vec2& p : s.points) EXPECT_LE(p.y, 0.0f) << "mirrored below the axis";
}

TEST_F(Collider2DTest, TheAttachedRigidBodyIsTheNearestSwitchedOnOneAbove) {
  SceneObject& chaser = scene().CreateObject("chaser");
  auto& outer = chaser.AddComponent<Rigidbody2D>();
  SceneObject& body = scene().CreateObject("body", &chaser.transform());
  auto& inner = body.AddComponent<Rigidbody2D>();
  SceneObject& finder = scene().CreateObject("treeFinder", &body.transform());
  auto& collider = finder.AddComponent<CircleCollider2D>();
  EXPECT_EQ(collider.attachedRigidbody(), &inner);
  inner.SetEnabled(false);
  EXPECT_EQ(collider.attachedRigidbody(), &outer);
  chaser.GetComponent<Rigidbody2D>()->SetEnabled(false);
  EXPECT_EQ(collider.attachedRigidbody(), nullptr);
}

// Templates hold authored colliders; their copies register on their own.
TEST_F(Collider2DTest, ACopyOfATemplateColliderTouchesOnItsOwn) {
  SceneObject& prototype = scene().CreateTemplate("tree");
  prototype.AddComponent<ContactRecorder>(&log);
  prototype.AddComponent<BoxCollider2D>().size = {1.0f, 2.0f};
  SceneObject& first = scene().Instantiate(prototype, {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  SceneObject& second = scene().Instantiate(prototype, {10.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  // The second copy's box is 2 high, so its top is at y = 1; the skier's circle reaches down to
  // 0.9 - 0.2 = 0.7 and overlaps it. The first copy stands 10 units away.
  SceneObject& skier = MakeMover("skier", 10.0f, 0.9f);
  skier.AddComponent<CircleCollider2D>().radius = 0.2f;
  EXPECT_THAT(Step(), ElementsAre("tree enter skier", "skier enter tree"));
  EXPECT_TRUE(second.GetComponent<Collider2D>()->IsTouching(*skier.GetComponent<Collider2D>()));
  EXPECT_FALSE(first.GetComponent<Collider2D>()->IsTouching(*skier.GetComponent<Collider2D>()));
  EXPECT_EQ(world.colliderCount(), 3) << "the template itself is not in the world";
}

}  // namespace
}  // namespace fl::test
