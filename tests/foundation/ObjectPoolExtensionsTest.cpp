/*
 * Exercises the short forms of CreatePool, Spawn, Recycle and RecycleAll and reads the result back
 * through ObjectPool, whose counts show whether an instance was made, reused or put back. The
 * template carries a Tree component, so one pool can be reached through the object or through the
 * component. Each test creates the pool before its first spawn; without one the copies would be
 * plain and untracked.
 */
#include "foundation/ObjectPoolExtensions.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace fl {
namespace {

class Tree : public Component {
 public:
  int kind = 0;
};

class ObjectPoolExtensionsTest : public ::testing::Test {
 protected:
  ObjectPoolExtensionsTest() {
    treeTemplate.kind = 3;
    slope.transform().SetPosition({0.0f, -100.0f, 0.0f});
  }
  // Members are built in this order, so the scene exists before the template and the template
  // before the component added to it. original and treeTemplate are one object, which is why pools
  // made through either are counted under original.
  Engine engine;
  Scene& scene = engine.scene();
  SceneObject& original = scene.CreateTemplate("tree");
  Tree& treeTemplate = original.AddComponent<Tree>();
  SceneObject& slope = scene.CreateObject("slope");
};

TEST_F(ObjectPoolExtensionsTest, EverySpawnFormFillsInTheMissingParentPositionAndRotation) {
  const glm::vec3 p{3.0f, 4.0f, 0.0f};
  const glm::quat r = EulerZ(45.0f);
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  Transform* parent = &slope.transform();
  struct Form {
    std::string name;
    std::function<SceneObject*()> spawn;
    Transform* parent;
    glm::vec3 position;
    glm::quat rotation;
  };
  const std::vector<Form> forms = {
      {"parent, position, rotation", [&] { return ObjectPoolExtensions::Spawn(original, parent, p, r); },
       parent, p, r},
      {"parent, position", [&] { return ObjectPoolExtensions::Spawn(original, parent, p); }, parent, p, none},
      {"position, rotation", [&] { return ObjectPoolExtensions::Spawn(original, p, r); }, nullptr, p, r},
      {"parent", [&] { return ObjectPoolExtensions::Spawn(original, parent); }, parent, glm::vec3(0.0f),
       none},
      {"position", [&] { return ObjectPoolExtensions::Spawn(original, p); }, nullptr, p, none},
      {"nothing", [&] { return ObjectPoolExtensions::Spawn(original); }, nullptr, glm::vec3(0.0f), none},
  };
  ObjectPoolExtensions::CreatePool(original);
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    SceneObject* o = f.spawn();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(ObjectPool::IsSpawned(*o));
    EXPECT_EQ(o->transform().parent(), f.parent);
    // The same instance is reused from form to form, so a value left out must be reset and not
    // merely skipped: the second form has to show no turn although the first left the instance at
    // 45°.
    EXPECT_EQ(o->transform().localPosition(), f.position);
    // The dot product of two unit quaternions is the cosine of half the angle between them: 1 for
    // the same rotation, about 0.924 when 45° apart.
    EXPECT_NEAR(glm::dot(o->transform().localRotation(), f.rotation), 1.0f, 1e-6f);
    ObjectPoolExtensions::Recycle(*o);
    EXPECT_FALSE(o->activeSelf());
  }
  // One instance went round through all six forms.
  EXPECT_EQ(ObjectPool::CountPooled(original), 1);
}

TEST_F(ObjectPoolExtensionsTest, ComponentFormsWorkOnTheComponentsObjectAndHandBackItsCopy) {
  ObjectPoolExtensions::CreatePool(treeTemplate, 2);
  EXPECT_EQ(ObjectPool::CountPooled(original), 2);
  // An existing pool is left as it is.
  ObjectPoolExtensions::CreatePool(treeTemplate);
  EXPECT_EQ(ObjectPool::CountPooled(original), 2);

  Tree* a = ObjectPoolExtensions::Spawn(treeTemplate, &slope.transform(), {1.0f, 0.0f, 0.0f});
  Tree* b = ObjectPoolExtensions::Spawn(treeTemplate, glm::vec3(2.0f, 0.0f, 0.0f));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, &treeTemplate);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->kind, 3);
  EXPECT_EQ(a->transform().position(), glm::vec3(1.0f, -100.0f, 0.0f));
  EXPECT_EQ(b->transform().position(), glm::vec3(2.0f, 0.0f, 0.0f));

  // Both ready-made copies are out by now, so the idle count goes from 0 to 1 with a, then to 2
  // when RecycleAll puts back b.
  ObjectPoolExtensions::Recycle(*a);
  EXPECT_EQ(ObjectPool::CountPooled(original), 1);
  ObjectPoolExtensions::RecycleAll(treeTemplate);
  EXPECT_EQ(ObjectPool::CountPooled(original), 2);
  EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(ObjectPoolExtensionsTest, TheSceneObjectFormsMatchThePool) {
  // One idle copy for two spawns: the second has to be made on the spot, and RecycleAll leaves the
  // pool one larger than it began.
  ObjectPoolExtensions::CreatePool(original, 1);
  SceneObject* a = ObjectPoolExtensions::Spawn(original);
  SceneObject* b = ObjectPoolExtensions::Spawn(original);
  EXPECT_EQ(ObjectPool::CountSpawned(original), 2);
  ObjectPoolExtensions::RecycleAll(original);
  EXPECT_EQ(ObjectPool::CountSpawned(original), 0);
  EXPECT_EQ(ObjectPool::CountPooled(original), 2);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

}  // namespace
}  // namespace fl
