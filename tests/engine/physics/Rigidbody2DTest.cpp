/*
 * Checks how a Rigidbody2D moves the transform of the object it sits on. The parameterised case
 * steps the physics world directly, while the Push case runs whole engine frames, so that
 * FixedUpdate, the move and the contact report happen in order. The last two cases call body
 * methods without any step and read the result at once. World, engine, log and the Make helpers
 * come from PhysicsFixture.
 */
#include "engine/physics/Rigidbody2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace fl::test {
namespace {

using ::testing::ElementsAre;

struct MotionCase {
  const char* name;
  RigidbodyType2D type;
  bool simulated;
  bool enabled;
  bool moves;
};

class RigidbodyMotion : public PhysicsFixture, public ::testing::WithParamInterface<MotionCase> {};

// Ten steps of 0.02 s at (3, −4) units per second and 90° per second.
TEST_P(RigidbodyMotion, VelocityAndSpinMoveTheTransformEachStep) {
  const MotionCase& c = GetParam();
  SceneObject& o = scene().CreateObject("deer");
  o.transform().SetPosition({1.0f, 2.0f, 0.5f});
  auto& body = o.AddComponent<Rigidbody2D>();
  body.bodyType = c.type;
  body.simulated = c.simulated;
  body.velocity = {3.0f, -4.0f};
  body.angularVelocity = 90.0f;
  body.SetEnabled(c.enabled);
  for (int i = 0; i < 10; ++i) world.Step(0.02f);

  const glm::vec3 p = o.transform().position();
  // Ten steps make 0.2 s: x is 1 + 3 * 0.2 = 1.6, y is 2 - 4 * 0.2 = 1.2 and the angle is 90 * 0.2
  // = 18. Any gravity acting on the body would pull y off 1.2.
  if (c.moves) {
    EXPECT_NEAR(p.x, 1.6f, 1e-5f);
    EXPECT_NEAR(p.y, 1.2f, 1e-5f);
    EXPECT_NEAR(o.transform().eulerZ(), 18.0f, 1e-3f);
  } else {
    // Compared exactly: a body that stays put may not even pick up rounding error.
    EXPECT_EQ(p, glm::vec3(1.0f, 2.0f, 0.5f));
    EXPECT_NEAR(o.transform().eulerZ(), 0.0f, 1e-6f);
  }
  EXPECT_EQ(p.z, 0.5f) << "depth is the game's, never the physics'";
}

// The case name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Bodies, RigidbodyMotion,
    ::testing::Values(MotionCase{"Dynamic", RigidbodyType2D::Dynamic, true, true, true},
                      MotionCase{"Kinematic", RigidbodyType2D::Kinematic, true, true, true},
                      MotionCase{"Static", RigidbodyType2D::Static, true, true, false},
                      MotionCase{"NotSimulated", RigidbodyType2D::Dynamic, false, true, false},
                      MotionCase{"Disabled", RigidbodyType2D::Dynamic, true, false, false}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return info.param.name; });

// What a velocity tween does: set the velocity in FixedUpdate; the same
// step moves the body and, if it then overlaps something, reports it.
class Push : public Component {
 public:
  glm::vec2 velocity{0.0f};
  // Must be set before the first frame, since FixedUpdate writes through it without a check.
  std::vector<std::string>* log = nullptr;
  void FixedUpdate() override {
    GetComponentOf<Rigidbody2D>().velocity = velocity;
    log->push_back("fixed update");
  }
  template <class T>
  T& GetComponentOf() {
    return *gameObject().GetComponent<T>();
  }
};

// At -15 * 0.02 = -0.3 a step, the circle's lowest point is at -0.4 after the first frame, short
// of the tree, and at -0.7 after the second. The second log therefore needs the update first and
// then both enter messages, the tree's before the skier's.
TEST_F(PhysicsFixture, AVelocitySetInFixedUpdateMovesTheBodyAndReportsInTheSameStep) {
  SceneObject& tree = Make("tree", 0.0f, -1.0f);
  tree.AddComponent<BoxCollider2D>();
  SceneObject& skier = MakeMover("skier", 0.0f, 0.0f);
  skier.AddComponent<CircleCollider2D>().radius = 0.1f;
  auto& push = skier.AddComponent<Push>();
  push.log = &log;
  push.velocity = {0.0f, -15.0f};  // 0.3 units a step: reaches the tree's top edge (y -0.5) in the second

  engine.Frame(0.02f);
  EXPECT_THAT(log, ElementsAre("fixed update"));
  log.clear();
  engine.Frame(0.02f);
  EXPECT_THAT(log, ElementsAre("fixed update", "tree enter skier", "skier enter tree"));
  EXPECT_NEAR(skier.transform().position().y, -0.6f, 1e-5f);
}

TEST_F(PhysicsFixture, KinematicIsItsOwnFlagOverTheBodyType) {
  SceneObject& o = scene().CreateObject("turret");
  auto& body = o.AddComponent<Rigidbody2D>();
  EXPECT_FALSE(body.isKinematic());
  body.SetKinematic(true);
  EXPECT_TRUE(body.isKinematic());
  EXPECT_TRUE(body.isMover());
  body.SetKinematic(false);
  EXPECT_EQ(body.bodyType, RigidbodyType2D::Dynamic);
  body.bodyType = RigidbodyType2D::Static;
  body.SetKinematic(false);
  EXPECT_EQ(body.bodyType, RigidbodyType2D::Static) << "clearing kinematic leaves a static body static";
  EXPECT_FALSE(body.isMover());
}

TEST_F(PhysicsFixture, MovePositionAndRotationTeleportInWorldSpace) {
  SceneObject& rig = scene().CreateObject("rig");
  rig.transform().SetPosition({10.0f, 0.0f, 0.0f});
  SceneObject& o = scene().CreateObject("heli", &rig.transform());
  o.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto& body = o.AddComponent<Rigidbody2D>();
  // The parent sits at x = 10, so world (3, 4) means local (-7, 4); writing (3, 4) as the local
  // position would read back as x = 13.
  body.MovePosition({3.0f, 4.0f});
  body.MoveRotation(270.0f);
  EXPECT_EQ(body.position(), glm::vec2(3.0f, 4.0f));
  EXPECT_NEAR(body.rotation(), 270.0f, 1e-3f);
  EXPECT_NEAR(o.transform().position().z, -10.0f, 1e-5f);
}

}  // namespace
}  // namespace fl::test
