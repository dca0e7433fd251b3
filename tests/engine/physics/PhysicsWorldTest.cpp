#include "engine/physics/PhysicsWorld.h"

#include <functional>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsFixture.h"

namespace fl::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::vector<std::string> ENTERED = {"tree enter skier", "skier enter tree"};
const std::vector<std::string> LEFT = {"tree exit skier", "skier exit tree"};

// ---------------------------------------------------------------------------
// Enter and exit for each pair of shapes the game uses. The tree is made
// first, so its side of each pair hears first. "near" is a hair away from
// touching, so a shape built too large (or not turned, scaled or mirrored)
// is caught.

struct ShapePairCase {
  std::string name;
  std::function<void(SceneObject&)> treeShape;
  std::function<void(SceneObject&)> skierShape;
  glm::vec2 near;
  glm::vec2 touching;
};

class ShapePairTest : public PhysicsFixture, public ::testing::WithParamInterface<ShapePairCase> {};

TEST_P(ShapePairTest, EntersOnTouchingAndExitsOnLeaving) {
  const ShapePairCase& c = GetParam();
  SceneObject& tree = Make("tree", 0.0f, 0.0f);
  c.treeShape(tree);
  SceneObject& skier = MakeMover("skier", c.near.x, c.near.y);
  c.skierShape(skier);

  EXPECT_THAT(Step(), IsEmpty());
  MoveTo(skier, c.touching.x, c.touching.y);
  EXPECT_EQ(Step(), ENTERED);
  EXPECT_TRUE(tree.GetComponent<Collider2D>()->IsTouching(*skier.GetComponent<Collider2D>()));
  EXPECT_THAT(Step(), IsEmpty()) << "staying inside raises nothing more";
  MoveTo(skier, c.near.x, c.near.y);
  EXPECT_EQ(Step(), LEFT);
  EXPECT_FALSE(tree.GetComponent<Collider2D>()->IsTouching(*skier.GetComponent<Collider2D>()));
  EXPECT_THAT(Step(), IsEmpty());
}

void Box(SceneObject& o, glm::vec2 size) {
  o.AddComponent<BoxCollider2D>().size = size;
}
void Circle(SceneObject& o, float radius) {
  o.AddComponent<CircleCollider2D>().radius = radius;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapePairTest,
    ::testing::Values(
        // Box edge at x = 0.5; the circle reaches 0.45 when touching, 0.55 when near.
        ShapePairCase{"CircleAgainstBox",
                      [](SceneObject& o) {
                        Box(o, {1.0f, 2.0f});
                      },
                      [](SceneObject& o) { Circle(o, 0.25f); },
                      {0.8f, 0.0f},
                      {0.7f, 0.0f}},
        ShapePairCase{
            "CircleAgainstPolygon",
            [](SceneObject& o) {
              o.AddComponent<PolygonCollider2D>().points = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 1.0f}};
            },
            [](SceneObject& o) { Circle(o, 0.2f); },
            {0.0f, -1.3f},
            {0.0f, -1.1f}},
        // The line dips from (0, 0.5) to (2, 0); above x = 1 it is at y = 0.25.
        ShapePairCase{"CircleAgainstChain",
                      [](SceneObject& o) {
                        o.AddComponent<EdgeCollider2D>().points = {{-2.0f, 0.0f}, {0.0f, 0.5f}, {2.0f, 0.0f}};
                      },
                      [](SceneObject& o) { Circle(o, 0.2f); },
                      {1.0f, 0.6f},
                      {1.0f, 0.35f}},
        ShapePairCase{"BoxAgainstBox",
                      [](SceneObject& o) {
                        Box(o, {1.0f, 1.0f});
                      },
                      [](SceneObject& o) {
                        Box(o, {0.5f, 0.5f});
                      },
                      {0.8f, 0.0f},
                      {0.7f, 0.0f}},
        // A bar turned upright: where the flat bar would be is "near".
        ShapePairCase{"BoxAgainstTurnedBox",
                      [](SceneObject& o) {
                        o.transform().SetRotation(EulerZ(90.0f));
                        Box(o, {2.0f, 0.2f});
                      },
                      [](SceneObject& o) {
                        Box(o, {0.2f, 0.2f});
                      },
                      {0.6f, 0.0f},
                      {0.0f, 0.8f}},
        // Three times as wide: reaches x = 1.5.
        ShapePairCase{"CircleAgainstScaledBox",
                      [](SceneObject& o) {
                        o.transform().SetLocalScale({3.0f, 1.0f, 1.0f});
                        Box(o, {1.0f, 1.0f});
                      },
                      [](SceneObject& o) { Circle(o, 0.25f); },
                      {1.8f, 0.0f},
                      {1.6f, 0.0f}},
        // A creature facing the other way (x scale -1): its offset box is on the left.
        ShapePairCase{"CircleAgainstMirroredOffsetBox",
                      [](SceneObject& o) {
                        o.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
                        auto& box = o.AddComponent<BoxCollider2D>();
                        box.size = {0.5f, 0.5f};
                        box.offset = {1.0f, 0.0f};
                      },
                      [](SceneObject& o) { Circle(o, 0.25f); },
                      {1.0f, 0.3f},
                      {-1.0f, 0.3f}}),
    [](const ::testing::TestParamInfo<ShapePairCase>& info) { return info.param.name; });

}  // namespace

// A skier whose collider sits on a child of its rigid body: the tree hears
// the collider, and the skier's own object hears through its rigid body.
TEST_F(PhysicsFixture, ARigidBodysObjectHearsContactsOfItsChildColliders) {
  SceneObject& tree = Make("tree", 0.0f, 0.0f);
  Box(tree, {1.0f, 1.0f});
  SceneObject& skier = MakeMover("skier", 0.0f, 1.1f);
  SceneObject& feet = scene().CreateObject("feet", &skier.transform());
  feet.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
  Circle(feet, 0.25f);
  EXPECT_THAT(Step(), ElementsAre("tree enter feet", "skier enter tree"));
}

namespace {

TEST_F(PhysicsFixture, AChainTouchedOnSeveralEdgesEntersOnceAndExitsOnce) {
  SceneObject& lip = Make("lip", 0.0f, 0.0f);
  lip.AddComponent<EdgeCollider2D>().points = {{-2.0f, 0.0f}, {0.0f, 1.0f}, {2.0f, 0.0f}, {4.0f, 1.0f}};
  SceneObject& skier = MakeMover("skier", 0.0f, 3.0f);
  Circle(skier, 0.3f);
  ASSERT_THAT(Step(), IsEmpty());

  MoveTo(skier, 0.0f, 0.9f);  // on the corner: two edges at once
  EXPECT_THAT(Step(), ElementsAre("lip enter skier", "skier enter lip"));
  MoveTo(skier, 1.0f, 0.5f);  // one edge only
  EXPECT_THAT(Step(), IsEmpty());
  MoveTo(skier, 2.0f, 0.1f);  // the next corner: two other edges
  EXPECT_THAT(Step(), IsEmpty());
  MoveTo(skier, 3.0f, 0.5f);  // the last edge
  EXPECT_THAT(Step(), IsEmpty());
  MoveTo(skier, 3.0f, 3.0f);
  EXPECT_THAT(Step(), ElementsAre("lip exit skier", "skier exit lip"));
}

// What holds for a fast mover: only where it stands at the end of the step
// counts. Skipping clean over a thin trigger in one step is not seen; ending
// the step on it is.
TEST_F(PhysicsFixture, AMoverCrossingAThinTriggerInOneStepReportsItOnlyWhenItEndsOnIt) {
  SceneObject& line = Make("line", 0.0f, 0.0f);
  Box(line, {4.0f, 0.05f});
  line.GetComponent<BoxCollider2D>()->isTrigger = true;
  SceneObject& skier = MakeMover("skier", 0.0f, 1.0f);
  Circle(skier, 0.1f);
  ASSERT_THAT(Step(), IsEmpty());

  MoveTo(skier, 0.0f, -1.0f);  // teleported across
  EXPECT_THAT(Step(), IsEmpty());
  skier.GetComponent<Rigidbody2D>()->velocity = {0.0f, 100.0f};  // 2 units in one step, back across
  EXPECT_THAT(Step(), IsEmpty());
  EXPECT_NEAR(skier.transform().position().y, 1.0f, 1e-4f);

  skier.GetComponent<Rigidbody2D>()->velocity = {0.0f, -50.0f};  // 1 unit: ends on the line
  EXPECT_THAT(Step(), ElementsAre("line enter skier", "skier enter line"));
}

// ---------------------------------------------------------------------------
// A collider that goes away while touching reports its exit: to the other
// side always, to its own side while that still hears hooks.

struct GoneCase {
  std::string name;
  std::function<void(Scene&, SceneObject& tree, SceneObject& skier)> action;
  std::vector<std::string> heard;
};

class GoneWhileTouching : public PhysicsFixture, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneWhileTouching, ReportsTheExitOnce) {
  SceneObject& tree = Make("tree", 0.0f, 0.0f);
  Box(tree, {1.0f, 1.0f});
  SceneObject& skier = MakeMover("skier", 0.3f, 0.0f);
  Circle(skier, 0.25f);
  ASSERT_EQ(Step(), ENTERED);

  log.clear();
  GetParam().action(scene(), tree, skier);
  scene().FlushDestroyed();  // where the frame loop carries out a Destroy
  std::vector<std::string> heard = log;
  const std::vector<std::string> later = Step();
  heard.insert(heard.end(), later.begin(), later.end());
  EXPECT_EQ(heard, GetParam().heard);
  EXPECT_THAT(Step(), IsEmpty()) << "no second exit";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GoneWhileTouching,
    ::testing::Values(GoneCase{"TreeColliderDisabled",
                               [](Scene&, SceneObject& tree, SceneObject&) {
                                 tree.GetComponent<BoxCollider2D>()->SetEnabled(false);
                               },
                               {"skier exit tree", "tree exit skier"}},
                      GoneCase{"TreeSwitchedOff",
                               [](Scene&, SceneObject& tree, SceneObject&) { tree.SetActive(false); },
                               {"skier exit tree"}},
                      GoneCase{"TreeDestroyed",
                               [](Scene& scene, SceneObject& tree, SceneObject&) { scene.Destroy(tree); },
                               {"skier exit tree"}},
                      GoneCase{"SkierColliderDestroyed",
                               [](Scene& scene, SceneObject&, SceneObject& skier) {
                                 scene.Destroy(*skier.GetComponent<CircleCollider2D>());
                               },
                               {"tree exit skier", "skier exit tree"}},
                      GoneCase{"SkierSwitchedOff",
                               [](Scene&, SceneObject&, SceneObject& skier) { skier.SetActive(false); },
                               {"tree exit skier"}},
                      // No longer a mover: two colliders without one never touch.
                      GoneCase{"SkierRigidBodyDisabled",
                               [](Scene&, SceneObject&, SceneObject& skier) {
                                 skier.GetComponent<Rigidbody2D>()->SetEnabled(false);
                               },
                               LEFT},
                      GoneCase{"SkierRigidBodyNotSimulated",
                               [](Scene&, SceneObject&, SceneObject& skier) {
                                 skier.GetComponent<Rigidbody2D>()->simulated = false;
                               },
                               LEFT}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return info.param.name; });

TEST_F(PhysicsFixture, AColliderSwitchedBackOnWhileOverlappingEntersAgain) {
  SceneObject& tree = Make("tree", 0.0f, 0.0f);
  Box(tree, {1.0f, 1.0f});
  SceneObject& skier = MakeMover("skier", 0.3f, 0.0f);
  Circle(skier, 0.25f);
  ASSERT_EQ(Step(), ENTERED);
  skier.GetComponent<CircleCollider2D>()->SetEnabled(false);
  EXPECT_THAT(Step(), IsEmpty());
  skier.GetComponent<CircleCollider2D>()->SetEnabled(true);
  EXPECT_EQ(Step(), ENTERED);
}

// A hook that switches the other side off in the middle of the enter: the
// other side hears its exit and never an enter after it.
class KnockOut : public Component {
 public:
  void OnTriggerEnter(Collider2D& other) override { other.SetEnabled(false); }
};

TEST_F(PhysicsFixture, AnEnterThatSwitchesTheOtherColliderOffEndsThePairAtOnce) {
  SceneObject& tree = Make("tree", 0.0f, 0.0f);
  Box(tree, {1.0f, 1.0f});
  tree.AddComponent<KnockOut>();
  SceneObject& skier = MakeMover("skier", 0.3f, 0.0f);
  Circle(skier, 0.25f);
  EXPECT_THAT(Step(), ElementsAre("tree enter skier", "tree exit skier", "skier exit tree"));
  EXPECT_THAT(Step(), IsEmpty());
}

// ---------------------------------------------------------------------------
// Order

std::vector<std::string> LandOnFivePatches(const std::vector<float>& xs) {
  std::vector<std::string> log;
  Engine engine;
  PhysicsWorld world(engine.scene());
  for (size_t i = 0; i < xs.size(); ++i) {
    SceneObject& patch = engine.scene().CreateObject("patch" + std::to_string(i));
    patch.transform().SetPosition({xs[i], 0.0f, 0.0f});
    patch.AddComponent<ContactRecorder>(&log);
    patch.AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
  }
  SceneObject& skier = engine.scene().CreateObject("skier");
  skier.transform().SetPosition({0.0f, 10.0f, 0.0f});
  skier.AddComponent<ContactRecorder>(&log);
  skier.AddComponent<Rigidbody2D>();
  skier.AddComponent<BoxCollider2D>().size = {6.0f, 1.0f};
  world.Step(0.02f);
  world.DispatchContacts();
  skier.transform().SetPosition({0.0f, 0.0f, 0.0f});
  world.Step(0.02f);
  world.DispatchContacts();
  skier.transform().SetPosition({0.0f, 10.0f, 0.0f});
  world.Step(0.02f);
  world.DispatchContacts();
  return log;
}

TEST(PhysicsWorldOrderTest, ContactsFireInTheOrderTheCollidersWereSwitchedOn) {
  // Laid out across the slope in a scrambled order.
  const std::vector<std::string> log = LandOnFivePatches({1.0f, -2.0f, 2.0f, 0.0f, -1.0f});
  std::vector<std::string> expected;
  for (const char* kind : {" enter ", " exit "}) {
    for (int i = 0; i < 5; ++i) {
      const std::string patch = "patch" + std::to_string(i);
      expected.push_back(patch + kind + "skier");
      expected.push_back("skier" + std::string(kind) + patch);
    }
  }
  EXPECT_EQ(log, expected);
  EXPECT_EQ(LandOnFivePatches({1.0f, -2.0f, 2.0f, 0.0f, -1.0f}), log) << "a second run hears the same";
}

TEST_F(PhysicsFixture, LeavingOnePatchForTheNextReportsTheExitFirst) {
  // Made first, so a plain id order would put its enter before the ice's exit.
  SceneObject& deep = Make("deep", 2.0f, 0.0f);
  Box(deep, {1.0f, 1.0f});
  SceneObject& ice = Make("ice", 0.0f, 0.0f);
  Box(ice, {1.0f, 1.0f});
  SceneObject& skier = MakeMover("skier", 0.0f, 0.0f);
  Circle(skier, 0.2f);
  ASSERT_THAT(Step(), ElementsAre("ice enter skier", "skier enter ice"));
  MoveTo(skier, 2.0f, 0.0f);
  EXPECT_THAT(Step(),
              ElementsAre("ice exit skier", "skier exit ice", "deep enter skier", "skier enter deep"));
}

// ---------------------------------------------------------------------------
// Who reports with whom

TEST_F(PhysicsFixture, CollidersWithoutAMoverOrOfTheSameMoverNeverReport) {
  SceneObject& a = Make("a", 0.0f, 0.0f);
  Box(a, {1.0f, 1.0f});
  SceneObject& b = Make("b", 0.2f, 0.0f);
  Box(b, {1.0f, 1.0f});
  SceneObject& skier = MakeMover("skier", 10.0f, 0.0f);
  SceneObject& skis = scene().CreateObject("skis", &skier.transform());
  Box(skier, {1.0f, 1.0f});
  Box(skis, {1.0f, 1.0f});
  EXPECT_THAT(Step(), IsEmpty());
  EXPECT_EQ(world.colliderCount(), 4);
}

TEST_F(PhysicsFixture, AStaticRigidBodyIsNoMoverUntilItBecomesKinematic) {
  SceneObject& tree = Make("tree", 0.0f, 0.0f);
  Box(tree, {1.0f, 1.0f});
  SceneObject& skier = MakeMover("skier", 0.3f, 0.0f);
  Circle(skier, 0.25f);
  auto& body = *skier.GetComponent<Rigidbody2D>();
  body.bodyType = RigidbodyType2D::Static;
  EXPECT_THAT(Step(), IsEmpty());
  body.SetKinematic(true);
  EXPECT_EQ(Step(), ENTERED);
}

TEST_F(PhysicsFixture, TheCollisionMatrixDecidesWhichLayersReport) {
  const int player = Layers::NameToLayer("Player");
  const int yeti = Layers::NameToLayer("Yeti");
  SceneObject& tree = Make("tree", 0.0f, 0.0f);
  Box(tree, {1.0f, 1.0f});
  SceneObject& skier = MakeMover("skier", 0.3f, 0.0f);
  skier.layer = player;
  Circle(skier, 0.25f);

  Physics2D::IgnoreLayerCollision(player, 0);
  EXPECT_THAT(Step(), IsEmpty());
  Physics2D::IgnoreLayerCollision(player, 0, false);
  EXPECT_EQ(Step(), ENTERED);
  Physics2D::IgnoreLayerCollision(yeti, 0);
  EXPECT_THAT(Step(), IsEmpty()) << "another layer's rule changes nothing here";
  skier.layer = yeti;  // the game moving an object to another layer
  EXPECT_EQ(Step(), LEFT);
}

// ---------------------------------------------------------------------------
// Following the scene

TEST_F(PhysicsFixture, ShapesAreBuiltAgainWhenScaleSizeOrOutlineChange) {
  SceneObject& tree = Make("tree", 0.0f, 0.0f);
  auto& box = tree.AddComponent<BoxCollider2D>();
  SceneObject& skier = MakeMover("skier", 1.0f, 0.0f);
  Circle(skier, 0.25f);
  ASSERT_THAT(Step(), IsEmpty());

  tree.transform().SetLocalScale({2.0f, 1.0f, 1.0f});  // reaches x = 1
  EXPECT_EQ(Step(), ENTERED);
  tree.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  EXPECT_EQ(Step(), LEFT);
  box.size = {2.0f, 1.0f};
  EXPECT_EQ(Step(), ENTERED);
  box.offset = {-2.0f, 0.0f};
  EXPECT_EQ(Step(), LEFT);

  SceneObject& cliff = Make("cliff", 0.0f, 5.0f);
  auto& body = cliff.AddComponent<PolygonCollider2D>();
  body.points = {{-3.0f, -0.5f}, {-2.0f, -0.5f}, {-2.0f, 0.5f}, {-3.0f, 0.5f}};
  MoveTo(skier, 0.0f, 5.0f);
  EXPECT_THAT(Step(), IsEmpty());
  body.points = {{-1.0f, -0.5f}, {1.0f, -0.5f}, {1.0f, 0.5f}, {-1.0f, 0.5f}};  // grown under the skier
  EXPECT_THAT(Step(), ElementsAre("skier enter cliff", "cliff enter skier")) << "the skier was made first";
}

TEST_F(PhysicsFixture, ABodyMovedByItsParentIsFollowed) {
  SceneObject& tree = Make("tree", 5.0f, 0.0f);
  Box(tree, {1.0f, 1.0f});
  SceneObject& rig = scene().CreateObject("rig");
  SceneObject& skier = MakeMover("skier", 0.0f, 0.0f);
  skier.transform().SetParent(&rig.transform());
  Circle(skier, 0.25f);
  ASSERT_THAT(Step(), IsEmpty());
  rig.transform().SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(Step(), ENTERED);
}

// The slope's still colliders are looked at again only when something tells: a move of theirs or of a
// parent (a pool handing a tree out again, a course moved), a shape or a layer set. Each must still be
// found on the very next step, however long the collider stood still before.
TEST_F(PhysicsFixture, AStillColliderIsFollowedWhateverMovesIt) {
  SceneObject& course = scene().CreateObject("course");
  SceneObject& tree = Make("tree", 5.0f, 0.0f);
  tree.transform().SetParent(&course.transform());
  auto& box = tree.AddComponent<BoxCollider2D>();
  SceneObject& skier = MakeMover("skier", 0.0f, 0.0f);
  Circle(skier, 0.25f);
  for (int i = 0; i < 3; ++i) ASSERT_THAT(Step(), IsEmpty());

  course.transform().SetPosition({-5.0f, 0.0f, 0.0f});  // the tree comes to the skier
  EXPECT_EQ(Step(), ENTERED);
  EXPECT_THAT(Step(), IsEmpty());
  tree.transform().SetLocalPosition({5.0f, 3.0f, 0.0f});  // handed out again elsewhere
  EXPECT_EQ(Step(), LEFT);
  box.size = {1.0f, 6.5f};  // grown down to the skier
  EXPECT_EQ(Step(), ENTERED);
  tree.layer = Layers::NameToLayer("Yeti");
  Physics2D::IgnoreLayerCollision(Layers::NameToLayer("Yeti"), 0);
  EXPECT_EQ(Step(), LEFT);
  tree.layer = 0;
  EXPECT_EQ(Step(), ENTERED);
  tree.transform().SetParent(nullptr, true);  // let go of the course where it stands
  EXPECT_THAT(Step(), IsEmpty());
  course.transform().SetPosition({50.0f, 0.0f, 0.0f});
  EXPECT_THAT(Step(), IsEmpty()) << "no longer under the course";
}

// A 12-corner concave outline (a fir with three tiers of branches): split
// into pieces, it must not abort, and a skier in a notch between two tiers
// (inside the outline's hull, outside the outline) touches nothing.
TEST_F(PhysicsFixture, AConcaveTwelveCornerPolygonIsSplitAndTouchesOnlyWhereItIs) {
  SceneObject& fir = Make("fir", 0.0f, 0.0f);
  auto& outline = fir.AddComponent<PolygonCollider2D>();
  outline.points = {{0.0f, 3.0f}, {1.0f, 2.0f},  {0.4f, 2.0f},   {1.5f, 1.0f},  {0.6f, 1.0f},  {2.0f, 0.0f},
                    {0.2f, 0.0f}, {0.2f, -1.0f}, {-0.2f, -1.0f}, {-0.2f, 0.0f}, {-2.0f, 0.0f}, {-0.6f, 1.0f}};
  ASSERT_EQ(outline.points.size(), 12u);
  EXPECT_GE(outline.pieces().size(), 2u);
  SceneObject& skier = MakeMover("skier", 1.1f, 1.6f);  // in the notch under the top tier's right branch
  Circle(skier, 0.1f);
  EXPECT_THAT(Step(), IsEmpty());
  MoveTo(skier, 1.4f, 0.3f);  // on the lowest tier
  EXPECT_THAT(Step(), ElementsAre("fir enter skier", "skier enter fir"));
  MoveTo(skier, 0.0f, -0.8f);  // down the trunk: another piece, same collider
  EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(PhysicsFixture, AnOutlineWithTooFewPointsIsLoggedAndTouchesNothing) {
  LogCapture capture;
  SceneObject& bad = Make("bad", 0.0f, 0.0f);
  bad.AddComponent<PolygonCollider2D>().points = {{0.0f, 0.0f}, {1.0f, 0.0f}};
  SceneObject& skier = MakeMover("skier", 0.5f, 0.0f);
  Circle(skier, 0.5f);
  EXPECT_THAT(Step(), IsEmpty());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "PolygonCollider2D on \"bad\" has 2 points"));
}

TEST_F(PhysicsFixture, AColliderTooSmallToTestIsLoggedButOneScaledFlatIsNot) {
  LogCapture capture;
  SceneObject& speck = Make("speck", 0.0f, 0.0f);
  Box(speck, {0.001f, 0.001f});
  SceneObject& squashed = Make("squashed", 0.0f, 0.0f);
  squashed.transform().SetLocalScale({0.0f, 1.0f, 1.0f});
  Box(squashed, {1.0f, 1.0f});
  SceneObject& skier = MakeMover("skier", 0.0f, 0.0f);
  Circle(skier, 0.5f);
  EXPECT_THAT(Step(), IsEmpty());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "the collider on \"speck\" is too small to test"));
  EXPECT_FALSE(capture.Contains("\"squashed\""));
  squashed.transform().SetLocalScale({1.0f, 1.0f, 1.0f});  // grown back
  EXPECT_THAT(Step(), ElementsAre("squashed enter skier", "skier enter squashed"));
}

// A cliff's body outline can fold back on itself along a straight run of tiles; the pieces it is cut
// into may then include slivers whose corners lie on one line. Box2D stops the game on such a piece, so
// it is left out and the rest of the outline still touches.
TEST_F(PhysicsFixture, ASliverPieceOnOneLineIsLeftOutAndTheRestStillTouches) {
  LogCapture capture;
  SceneObject& sliver = Make("sliver", 0.0f, 0.0f);
  // Three corners a third of a tile apart along a 1-in-3 slope, as a cliff band's steps lie.
  sliver.AddComponent<PolygonCollider2D>().points = {
      {20.9550018f, 5.61000061f}, {24.9150028f, 6.92999268f}, {25.9050026f, 7.25999451f}};
  SceneObject& wedge = Make("wedge", 0.0f, 0.0f);
  wedge.AddComponent<PolygonCollider2D>().points = {
      {8.08500004f, 4.94999695f}, {4.78500032f, 4.28999329f}, {16.335001f, 6.6000061f}, {10.0f, 1.0f}};
  SceneObject& skier = MakeMover("skier", 10.0f, 2.0f);
  Circle(skier, 0.5f);
  EXPECT_THAT(Step(), ElementsAre("wedge enter skier", "skier enter wedge"));
  MoveTo(skier, 23.0f, 6.3f);  // on the sliver's line
  EXPECT_THAT(Step(), ElementsAre("wedge exit skier", "skier exit wedge"));
}

// ---------------------------------------------------------------------------
// Set-up

TEST(PhysicsWorldSetUpTest, CollidersSwitchedOnBeforeTheWorldExistedAreFoundOnItsFirstStep) {
  std::vector<std::string> log;
  Engine engine;
  SceneObject& tree = engine.scene().CreateObject("tree");
  tree.AddComponent<ContactRecorder>(&log);
  tree.AddComponent<BoxCollider2D>();
  SceneObject& stump = engine.scene().CreateObject("stump");
  stump.AddComponent<ContactRecorder>(&log);
  stump.AddComponent<BoxCollider2D>().SetEnabled(false);
  SceneObject& skier = engine.scene().CreateObject("skier");
  skier.AddComponent<ContactRecorder>(&log);
  skier.AddComponent<Rigidbody2D>().velocity = {0.0f, -1.0f};
  skier.AddComponent<CircleCollider2D>();
  engine.Frame(0.02f);  // no physics yet: nothing moves, nothing is heard
  EXPECT_EQ(skier.transform().position(), glm::vec3(0.0f));

  PhysicsWorld world(engine.scene());
  engine.SetPhysics(&world);
  engine.Frame(0.02f);
  EXPECT_THAT(log, ElementsAre("tree enter skier", "skier enter tree"));
  EXPECT_EQ(world.colliderCount(), 2) << "the switched-off stump stays out";
  EXPECT_NEAR(skier.transform().position().y, -0.02f, 1e-6f);
  engine.SetPhysics(nullptr);
}

TEST(PhysicsWorldSetUpTest, AWorldGoneFirstLeavesItsCollidersUsable) {
  Engine engine;
  SceneObject& tree = engine.scene().CreateObject("tree");
  auto& box = tree.AddComponent<BoxCollider2D>();
  {
    PhysicsWorld world(engine.scene());
    world.Step(0.02f);
    EXPECT_EQ(PhysicsWorld::Current(), &world);
  }
  EXPECT_EQ(PhysicsWorld::Current(), nullptr);
  box.SetEnabled(false);  // must not reach the world that is gone
  box.SetEnabled(true);
  PhysicsWorld again(engine.scene());
  again.Step(0.02f);
  EXPECT_EQ(again.colliderCount(), 1);
}

}  // namespace
}  // namespace fl::test

namespace fl::test {
namespace {

TEST(PhysicsQuitTest, QuittingTellsNobodyTheyStoppedTouching) {
  std::vector<std::string> log;
  // The world outlives the scene here, so it is still there while the scene's objects go.
  auto engine = std::make_unique<Engine>();
  auto world = std::make_unique<PhysicsWorld>(engine->scene());
  engine->SetPhysics(world.get());
  Scene& scene = engine->scene();
  SceneObject& skier = scene.CreateObject("skier");
  skier.AddComponent<ContactRecorder>(&log);
  skier.AddComponent<Rigidbody2D>();
  skier.AddComponent<CircleCollider2D>().radius = 0.5f;
  SceneObject& tree = scene.CreateObject("tree");
  tree.AddComponent<ContactRecorder>(&log);
  tree.AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
  SceneObject& rock = scene.CreateObject("rock");
  rock.AddComponent<ContactRecorder>(&log);
  rock.AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
  engine->Frame(1.0f / 50.0f);
  ASSERT_EQ(log.size(), 4u);  // skier and tree, skier and rock
  log.clear();
  scene.Destroy(tree);
  engine->Frame(1.0f / 50.0f);
  EXPECT_EQ(log, std::vector<std::string>{"skier exit tree"});  // a destroy during play is an exit
  log.clear();
  engine.reset();
  EXPECT_TRUE(log.empty());
  world.reset();
}

}  // namespace
}  // namespace fl::test
