/*
 * Casts rays through a small fixed scene and checks which collider is reported, at what point and
 * with which normal. The fixture places the objects, and each test then narrows the ray by mask,
 * distance or trigger setting, or moves things between casts without a physics step. The query and
 * layer settings are static and outlive a test, so the base fixture resets them when it is
 * destroyed. The two tests at the end use no fixture: one casts with no world, the other checks
 * the layer matrix.
 */
#include "engine/physics/Physics2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsFixture.h"

namespace fl::test {
namespace {

// The race view seen from the skier at the origin: screen-edge bars left
// and right, and between the skier and the right bar a patch of ice (a
// trigger on the skier's layer) and then a tree. Nothing here is a mover:
// rays need none.
class RaycastTest : public PhysicsFixture {
 public:
  RaycastTest() {
    // The base constructor has already named the layers, so this lookup finds 10. Bar reads
    // screenEdge, which is why it is set before the first bar is made.
    screenEdge = Layers::NameToLayer("ScreenEdge");
    left = &Bar("left", -5.0f);
    right = &Bar("right", 5.0f);
    ice = &Make("ice", 1.0f, 0.0f);
    ice->layer = Layers::NameToLayer("Player");
    auto& patch = ice->AddComponent<BoxCollider2D>();
    patch.isTrigger = true;
    tree = &Make("tree", 2.5f, 0.0f);
    tree->AddComponent<CircleCollider2D>().radius = 0.5f;
  }

  SceneObject& Bar(const std::string& name, float x) {
    SceneObject& bar = Make(name, x, 0.0f);
    bar.layer = screenEdge;
    // The bar is 0.2 wide, so the face towards the origin lies 0.1 before its centre: at 4.9 for
    // the right bar.
    bar.AddComponent<BoxCollider2D>().size = {0.2f, 20.0f};
    return bar;
  }

  // A miss converts to false and its collider is not read, so cases can compare plain strings.
  static std::string Name(const RaycastHit2D& hit) {
    return hit ? hit.collider->gameObject().name() : "nothing";
  }

  int screenEdge = -1;
  // These point at objects the scene owns.
  SceneObject* left = nullptr;
  SceneObject* right = nullptr;
  SceneObject* ice = nullptr;
  SceneObject* tree = nullptr;
};

TEST_F(RaycastTest, ARayAgainstALayerPassesEverythingElse) {
  const RaycastHit2D hit =
      Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 1000.0f, Layers::GetMask("ScreenEdge"));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, right->GetComponent<Collider2D>());
  EXPECT_NEAR(hit.point.x, 4.9f, 1e-4f);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
  // The fraction is the distance over the ray's full length, 4.9 / 1000 = 0.0049.
  EXPECT_NEAR(hit.fraction, 4.9f / 1000.0f, 1e-6f);

  const RaycastHit2D back =
      Physics2D::Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 1000.0f, Layers::GetMask("ScreenEdge"));
  EXPECT_EQ(Name(back), "left");
}

struct RayCase {
  const char* name;
  glm::vec2 direction;
  float distance;
  // One bit per layer. The cases are built without a fixture, so they spell out 1u << 10 for
  // ScreenEdge and 1u for Default.
  uint32_t mask;
  bool hitTriggers;
  std::string expected;
};

class RaycastCases : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, HitsTheNearestColliderItMaySee) {
  const RayCase& c = GetParam();
  Physics2D::SetQueriesHitTriggers(c.hitTriggers);
  EXPECT_EQ(Name(Physics2D::Raycast({0.0f, 0.0f}, c.direction, c.distance, c.mask)), c.expected);
}

// The bar's face is at 4.9, so a length of 4.8 misses and 4.95 hits. The direction {7, 0} gives
// only a heading; its length does not stretch the ray. A direction of zero length hits nothing.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastCases,
    ::testing::Values(
        RayCase{"EverythingSeesTheTriggerFirst", {1.0f, 0.0f}, 100.0f, Layers::kAll, true, "ice"},
        RayCase{"TriggersCanBeLeftOut", {1.0f, 0.0f}, 100.0f, Layers::kAll, false, "tree"},
        RayCase{"DefaultLayerOnly", {1.0f, 0.0f}, 100.0f, 1u, true, "tree"},
        RayCase{"TooShortToReachTheBar", {1.0f, 0.0f}, 4.8f, 1u << 10, true, "nothing"},
        RayCase{"LongerThanTheDirection", {7.0f, 0.0f}, 4.95f, 1u << 10, true, "right"},
        RayCase{"EndlessByDefault", {1.0f, 0.0f}, Physics2D::kInfinity, 1u << 10, true, "right"},
        RayCase{"NoDirection", {0.0f, 0.0f}, 100.0f, Layers::kAll, true, "nothing"},
        RayCase{"EmptyMask", {1.0f, 0.0f}, 100.0f, 0u, true, "nothing"},
        RayCase{"MissingEverything", {0.0f, 1.0f}, 100.0f, Layers::kAll, true, "nothing"}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

TEST_F(RaycastTest, ARayUsesWhereTheCollidersStandNowWithoutAStep) {
  ASSERT_EQ(Name(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, 1u << screenEdge)), "right");
  right->transform().SetPosition({3.0f, 0.0f, 0.0f});  // the camera moved this step
  const RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, 1u << screenEdge);
  EXPECT_NEAR(hit.point.x, 2.9f, 1e-4f);
  // The tree still stands in the ray's path, but it is on the default layer and the mask leaves it
  // out.
  right->SetActive(false);
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, 1u << screenEdge));
}

// The race's screen-edge bars meet no layer; they are there only for rays. Rays must find them as before,
// moved or not, nearest first among everything else, and a bar whose layer meets something again must
// touch again.
TEST_F(RaycastTest, BarsOnALayerThatMeetsNothingAreStillSeenAndTouchAgainOnceTheyMeetSomething) {
  // Switches off each pair that includes the bars' layer, its pair with itself too.
  for (int layer = 0; layer < Layers::kCount; ++layer) Physics2D::IgnoreLayerCollision(screenEdge, layer);
  const int player = Layers::NameToLayer("Player");
  // The skier overlaps the right bar, which spans x 4.9 to 5.1 and y -10 to 10, so only the layer
  // rule keeps Step silent. At y = 6 it stays clear of the rays along the x axis.
  SceneObject& skier = MakeMover("skier", 4.9f, 6.0f);
  skier.layer = player;
  skier.AddComponent<CircleCollider2D>().radius = 0.25f;
  ASSERT_THAT(Step(), ::testing::IsEmpty());

  const uint32_t bars = 1u << screenEdge;
  EXPECT_EQ(Name(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, bars)), "right");
  right->transform().SetPosition({2.0f, 0.0f, 0.0f});  // the camera moved, no step since
  const RaycastHit2D moved = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, bars);
  EXPECT_NEAR(moved.point.x, 1.9f, 1e-4f);
  // With the ice left out, the bar's face at 1.9 comes just before the tree's edge at 2.5 - 0.5 =
  // 2.0.
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Name(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, Layers::kAll)), "right")
      << "nearer than the tree";
  Physics2D::SetQueriesHitTriggers(true);
  EXPECT_EQ(Name(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, Layers::kAll)), "ice");
  SceneObject& late = Bar("late", -1.0f);  // made after the last step
  EXPECT_EQ(Name(Physics2D::Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 100.0f, bars)), "late");

  right->transform().SetPosition({5.0f, 0.0f, 0.0f});  // under the skier
  EXPECT_THAT(Step(), ::testing::IsEmpty()) << "the bars touch nothing";
  // Nothing moves between the two steps, so the enter comes from the changed rule alone.
  Physics2D::IgnoreLayerCollision(screenEdge, player, false);
  EXPECT_THAT(Step(), ::testing::ElementsAre("right enter skier", "skier enter right"));
  late.SetActive(false);
  EXPECT_EQ(Name(Physics2D::Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 100.0f, bars)), "left");
}

// The start is the tree's centre, so the tree itself is not reported and the ray goes on to the
// bar.
TEST_F(RaycastTest, ARayStartingInsideAColliderSeesOnlyWhatIsBeyondIt) {
  EXPECT_EQ(Name(Physics2D::Raycast({2.5f, 0.0f}, {1.0f, 0.0f}, 100.0f, Layers::kAll)), "right");
}

TEST_F(RaycastTest, AnEdgeIsHitFromEitherSide) {
  SceneObject& rail = Make("rail", 0.0f, 3.0f);
  rail.layer = screenEdge;
  // At x = 1 the right-hand edge has dropped a quarter of the way from 0.5 to 0, to 0.375; with
  // the rail at y = 3 that makes 3.375. The normal faces the side the ray comes from, so its sign
  // differs between the two casts.
  rail.AddComponent<EdgeCollider2D>().points = {{-4.0f, 0.0f}, {0.0f, 0.5f}, {4.0f, 0.0f}};
  const RaycastHit2D fromBelow = Physics2D::Raycast({1.0f, 0.0f}, {0.0f, 1.0f}, 100.0f, 1u << screenEdge);
  const RaycastHit2D fromAbove = Physics2D::Raycast({1.0f, 6.0f}, {0.0f, -1.0f}, 100.0f, 1u << screenEdge);
  ASSERT_EQ(Name(fromBelow), "rail");
  ASSERT_EQ(Name(fromAbove), "rail");
  EXPECT_NEAR(fromBelow.point.y, 3.375f, 1e-4f);
  EXPECT_NEAR(fromAbove.point.y, 3.375f, 1e-4f);
  EXPECT_LT(fromBelow.normal.y, 0.0f);
  EXPECT_GT(fromAbove.normal.y, 0.0f);
  EXPECT_NEAR(fromAbove.distance, 6.0f - 3.375f, 1e-3f);
}

TEST(Physics2DTest, WithNoWorldNothingIsHit) {
  // An engine alone makes no physics world, so the ray misses although the bar's collider lies
  // across its path.
  Engine engine;
  SceneObject& bar = engine.scene().CreateObject("bar");
  bar.AddComponent<BoxCollider2D>();
  ASSERT_EQ(PhysicsWorld::Current(), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({-5.0f, 0.0f}, {1.0f, 0.0f}));
}

TEST(Physics2DTest, TheCollisionMatrixIsSymmetricAndResets) {
  Physics2D::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  // One call clears a bit in both rows: layer 8 loses bit 9 and layer 9 loses bit 8.
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(8), Layers::kAll & ~(1u << 9));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(9), Layers::kAll & ~(1u << 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  Physics2D::ResetSettings();
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
  // An index past the last layer meets nothing, so its mask is 0 even after the reset.
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(40), 0u);
}

}  // namespace
}  // namespace fl::test
