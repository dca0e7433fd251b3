#include "engine/core/Transform.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace fl {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
  Transform& skier = scene.CreateObject("skier").transform();
  Transform& ski = scene.CreateObject("ski", &skier).transform();
  skier.SetPosition({10, -5, 0});
  skier.SetRotation(EulerZ(90));
  skier.SetLocalScale({2, 2, 1});
  ski.SetLocalPosition({1, 0, 0});
  // One unit to the right, doubled, then turned a quarter turn anticlockwise.
  ExpectNear(ski.position(), {10, -3, 0});
  EXPECT_NEAR(ski.eulerZ(), 90.0f, 1e-3f);
  ExpectNear(ski.lossyScale(), {2, 2, 1});
  ExpectNear(skier.InverseTransformPoint(ski.position()), {1, 0, 0});

  // Moving the parent moves the cached world values of the child.
  skier.SetPosition({0, 0, 0});
  ExpectNear(ski.position(), {0, 2, 0});
  ski.SetPosition({4, 4, 0});
  ExpectNear(ski.localPosition(), {2, -2, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalValues) {
  Transform& skier = scene.CreateObject("skier").transform();
  skier.SetPosition({3, -20, 0});
  skier.SetRotation(EulerZ(200));
  Transform& trail = scene.CreateObject("trail", &skier).transform();
  trail.SetLocalPosition({0, -0.5f, 0.1f});
  const glm::vec3 onTheSnow = trail.position();

  // Detaching the trail leaves it lying where it is on the slope.
  trail.SetParent(nullptr);
  ExpectNear(trail.position(), onTheSnow);
  EXPECT_NEAR(trail.eulerZ(), 200.0f, 1e-3f);

  // The pool re-parents first and sets the local position after: local values survive.
  Transform& pool = scene.CreateObject("pool").transform();
  pool.SetPosition({100, 100, 0});
  trail.SetLocalPosition({1, 1, 0});
  trail.SetParent(&pool, false);
  ExpectNear(trail.localPosition(), {1, 1, 0});
  ExpectNear(trail.position(), {101, 101, 0});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCyclesAreRefused) {
  Transform& root = scene.CreateObject("root").transform();
  Transform& a = scene.CreateObject("a", &root).transform();
  Transform& b = scene.CreateObject("b", &root).transform();
  Transform& c = scene.CreateObject("c", &b).transform();
  EXPECT_EQ(root.GetChild(0), &a);
  EXPECT_EQ(root.GetChild(1), &b);
  b.SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), &b);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  EXPECT_EQ(root.Find("b/c"), &c);
  EXPECT_EQ(root.Find("b/missing"), nullptr);
  EXPECT_TRUE(c.IsChildOf(root));
  EXPECT_EQ(&c.root(), &root);

  root.SetParent(&c);  // would loop
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(c.parent(), &b);
}

struct EulerCase {
  glm::vec3 in;
  glm::vec3 out;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, AnglesComeBackInZeroTo360) {
  const auto& c = GetParam();
  ExpectNear(QuatToEuler(EulerToQuat(c.in)), c.out, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Headings, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 180}, {0, 0, 180}},  // straight downhill
                                           EulerCase{{0, 0, -95}, {0, 0, 265}},  // steering limits
                                           EulerCase{{0, 0, 455}, {0, 0, 95}},
                                           EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{30, 0, 90}, {30, 0, 90}},
                                           EulerCase{{0, 45, 10}, {0, 45, 10}}));

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform& t = scene.CreateObject("mover").transform();
  t.SetPosition({1, 1, 0});
  t.LookAt({1, 1, 5});
  ExpectNear(t.forward(), {0, 0, 1});
  t.LookAt({4, 5, 0});
  ExpectNear(t.forward(), {0.6f, 0.8f, 0});
}

// What follows many objects (the physics world) is told of every move that may change one's world values,
// through a parent and a change of parent too, and may look at the values once per telling.
class CountingWatch : public TransformWatch {
 public:
  void TransformMoved() override { ++told; }
  int told = 0;
};

TEST_F(TransformTest, AWatchHearsEveryMoveThatReachesItsTransform) {
  Transform& rig = scene.CreateObject("rig").transform();
  Transform& tree = scene.CreateObject("tree", &rig).transform();
  Transform& other = scene.CreateObject("other").transform();
  (void)tree.position();  // the world values as they stand are read
  CountingWatch watch;
  tree.AddWatch(watch);
  const auto heard = [&](const std::function<void()>& change) {
    (void)tree.position();  // the watcher reads the values it was told of
    const int before = watch.told;
    change();
    return watch.told - before;
  };
  EXPECT_EQ(heard([&] { tree.SetLocalPosition({1, 0, 0}); }), 1) << "its own move";
  EXPECT_EQ(heard([&] { rig.SetPosition({0, 5, 0}); }), 1) << "its parent's move";
  EXPECT_EQ(heard([&] { rig.SetLocalScale({2, 2, 1}); }), 1) << "its parent's scale";
  EXPECT_EQ(heard([&] { tree.SetParent(&other); }), 1) << "a new parent";
  EXPECT_EQ(heard([&] { other.SetRotation(EulerZ(30)); }), 1) << "the new parent's turn";
  EXPECT_EQ(heard([&] { rig.SetPosition({9, 9, 0}); }), 0) << "the old parent is nothing to it now";
  EXPECT_EQ(heard([&] {
              tree.SetLocalPosition({2, 0, 0});
              tree.SetLocalPosition({3, 0, 0});
            }),
            1)
      << "twice before the values are read again is one telling";
  const uint64_t revision = tree.worldRevision();
  EXPECT_EQ(heard([&] {
              tree.SetLocalPosition(tree.localPosition());
              tree.SetLocalRotation(tree.localRotation());
              tree.SetLocalScale(tree.localScale());
            }),
            0)
      << "the same values again move nothing";
  EXPECT_EQ(tree.worldRevision(), revision);
  tree.SetLocalPosition({0, 0, 0});
  EXPECT_EQ(heard([&] { tree.SetLocalPosition({-0.0f, 0, 0}); }), 1) << "a value that differs in its bits";

  // A second watch on the same transform, and one that lets go.
  CountingWatch second;
  tree.AddWatch(second);
  (void)tree.position();
  tree.SetLocalPosition({4, 0, 0});
  EXPECT_EQ(second.told, 1);
  Transform::RemoveWatch(watch);
  const int before = watch.told;
  (void)tree.position();
  tree.SetLocalPosition({5, 0, 0});
  EXPECT_EQ(watch.told, before);
  EXPECT_EQ(second.told, 2);

  // A transform that goes lets its watches go: the watch can be dropped or used again afterwards.
  {
    Engine other_engine;
    Transform& gone = other_engine.scene().CreateObject("gone").transform();
    gone.AddWatch(watch);
  }
  Transform::RemoveWatch(watch);
  tree.AddWatch(watch);
  (void)tree.position();
  tree.SetLocalPosition({6, 0, 0});
  EXPECT_EQ(watch.told, before + 1);
}

}  // namespace
}  // namespace fl
