#include "foundation/Helper2D.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace fl {
namespace {

TEST(Helper2DTest, MapCarriesAPlaceInOneRangeOverToAnotherWithoutClamping) {
  struct Row {
    float v, a, b, x, y, expected;
  };
  const std::vector<Row> rows = {
      {5, 0, 10, 100, 200, 150},   // the middle
      {0, 0, 10, 100, 200, 100},   // v equal to a
      {10, 0, 10, 100, 200, 200},  // v equal to b
      {15, 0, 10, 100, 200, 250},  // past b: carries on
      {-5, 0, 10, 100, 200, 50},   // before a: carries on
      {2, 0, 10, 1, -1, 0.6f},     // a falling range
      {7, 10, 0, 0, 1, 0.3f},      // a reversed source range
      {3, 3, 3, 7, 9, 7},          // v equal to a when a equals b: x, no division
      {-2, -2, -2, -4, 4, -4},
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(Helper2D::Map(r.v, r.a, r.b, r.x, r.y), r.expected, 1e-5f)
        << "Map(" << r.v << ", " << r.a << ", " << r.b << ", " << r.x << ", " << r.y << ")";
  }
}

TEST(Helper2DTest, OrthographicBoundsOfAPortraitScreen) {
  const Bounds b = Helper2D::OrthographicBounds({4.0f, -30.0f, -10.0f}, 10.0f, 1080.0f, 1920.0f);
  EXPECT_EQ(b.center, glm::vec3(4.0f, -30.0f, -10.0f));
  EXPECT_FLOAT_EQ(b.extents.x, 5.625f);
  EXPECT_FLOAT_EQ(b.extents.y, 10.0f);
  EXPECT_EQ(b.extents.z, 0.0f);
  EXPECT_TRUE(b.Contains({4.0f + 5.625f, -20.0f, -10.0f}));
  EXPECT_FALSE(b.Contains({4.0f + 5.7f, -30.0f, -10.0f}));
}

TEST(Helper2DTest, OrthographicBoundsOfACameraUseItsWorldPositionAndTheScreen) {
  Engine engine;
  Screen::Set(1080, 1920);
  SceneObject& rig = engine.scene().CreateObject("rig");
  rig.transform().SetPosition({0.0f, -100.0f, 0.0f});
  SceneObject& eye = engine.scene().CreateObject("camera", &rig.transform());
  eye.transform().SetLocalPosition({2.0f, 3.0f, -10.0f});
  Camera& camera = eye.AddComponent<Camera>();
  camera.orthographicSize = 10.0f;
  // The camera's own part of the screen does not narrow the box: the whole screen's proportions count.
  camera.rect = {0.0f, 0.0f, 0.5f, 1.0f};
  const Bounds b = Helper2D::OrthographicBounds(camera);
  EXPECT_EQ(b.center, glm::vec3(2.0f, -97.0f, -10.0f));
  EXPECT_FLOAT_EQ(b.extents.x, 5.625f);
  EXPECT_FLOAT_EQ(b.extents.y, 10.0f);
  EXPECT_EQ(b.extents.z, 0.0f);
  Screen::Set(540, 960);
}

// A child under a moved, turned and scaled parent, so world and local values differ on every axis.
class Helper2DTransformTest : public ::testing::Test {
 protected:
  Helper2DTransformTest() {
    parent.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    parent.transform().SetLocalRotation(EulerZ(30.0f));
    parent.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    child.transform().SetLocalPosition({4.0f, 5.0f, 6.0f});
    child.transform().SetLocalScale({0.5f, 1.5f, 2.5f});
  }
  Engine engine;
  SceneObject& parent = engine.scene().CreateObject("parent");
  SceneObject& child = engine.scene().CreateObject("child", &parent.transform());
};

TEST_F(Helper2DTransformTest, EachSetterReplacesOneCoordinateAndKeepsTheOthers) {
  enum Space { World, Local, Scale };
  struct Row {
    const char* name;
    std::function<void(Transform&, float)> set;
    Space space;
    int axis;
  };
  const std::vector<Row> rows = {
      {"SetPosX", Helper2D::SetPosX, World, 0},
      {"SetPosY", Helper2D::SetPosY, World, 1},
      {"SetPosZ", Helper2D::SetPosZ, World, 2},
      {"SetLocalPosX", Helper2D::SetLocalPosX, Local, 0},
      {"SetLocalPosY", Helper2D::SetLocalPosY, Local, 1},
      {"SetLocalPosZ", Helper2D::SetLocalPosZ, Local, 2},
      {"SetLocalScaleX", Helper2D::SetLocalScaleX, Scale, 0},
      {"SetLocalScaleY", Helper2D::SetLocalScaleY, Scale, 1},
      {"SetLocalScaleZ", Helper2D::SetLocalScaleZ, Scale, 2},
  };
  Transform& t = child.transform();
  auto read = [&t](Space s) {
    return s == World ? t.position() : s == Local ? t.localPosition() : t.localScale();
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    t.SetLocalPosition({4.0f, 5.0f, 6.0f});
    t.SetLocalScale({0.5f, 1.5f, 2.5f});
    const glm::vec3 before = read(r.space);
    const glm::vec3 worldBefore = t.position();
    r.set(t, -7.0f);
    const glm::vec3 after = read(r.space);
    for (int a = 0; a < 3; ++a) {
      if (a == r.axis) {
        EXPECT_NEAR(after[a], -7.0f, 1e-4f);
      } else {
        EXPECT_NEAR(after[a], before[a], 1e-4f) << "axis " << a;
      }
    }
    // Under a turned parent the world and local frames disagree, so the right one must have been used.
    if (r.space == Local) {
      EXPECT_GT(glm::length(t.position() - worldBefore), 1.0f);
    }
  }
}

TEST_F(Helper2DTransformTest, EulerZSettersTurnInTheirOwnFrameAndKeepXAndY) {
  Transform& t = child.transform();
  t.SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
  const glm::vec3 worldBefore = t.eulerAngles();
  Helper2D::SetEulerZ(t, 75.0f);
  EXPECT_NEAR(t.eulerAngles().x, worldBefore.x, 1e-3f);
  EXPECT_NEAR(t.eulerAngles().y, worldBefore.y, 1e-3f);
  EXPECT_NEAR(t.eulerAngles().z, 75.0f, 1e-3f);

  t.SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
  Helper2D::SetLocalEulerZ(t, 75.0f);
  EXPECT_NEAR(t.localEulerAngles().x, 10.0f, 1e-3f);
  EXPECT_NEAR(t.localEulerAngles().y, 20.0f, 1e-3f);
  EXPECT_NEAR(t.localEulerAngles().z, 75.0f, 1e-3f);

  // Only about z, as the game turns things: the parent's 30° shows between the two.
  t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  Helper2D::SetEulerZ(t, 100.0f);
  EXPECT_NEAR(t.localEulerZ(), 70.0f, 1e-3f);
  Helper2D::SetLocalEulerZ(t, 100.0f);
  EXPECT_NEAR(t.eulerZ(), 130.0f, 1e-3f);
}

}  // namespace
}  // namespace fl
