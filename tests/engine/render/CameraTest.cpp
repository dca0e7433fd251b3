/*
 * Checks the conversions between screen pixels, viewport fractions and world positions for an
 * orthographic camera, and the choice of the main camera. The fixture places one camera in a scene
 * and sets the global Screen size, from which the camera takes its aspect. Tests then change the
 * zoom, the screen, the rotation or the active state and ask again.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"

namespace fl {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(540, 960);
    rig.transform().SetPosition({3.0f, -20.0f, -10.0f});
    camera.orthographicSize = 14.0f;
  }
  // The engine owns the scene that the two references below point into, so it must be declared
  // first.
  Engine engine;
  SceneObject& rig = engine.scene().CreateObject("rig");
  Camera& camera = rig.AddComponent<Camera>();
};

TEST_F(CameraTest, ScreenViewportAndWorldAgree) {
  // 14 units above and below the centre; 540/960 of that to either side.
  const float halfW = 14.0f * 540.0f / 960.0f;
  // Each row is one point in three spaces. The z of screen and viewport is the distance in front
  // of the camera, which stands at z = -10, so 10 lands on world z = 0 and 0 on the camera's own
  // plane.
  struct Case {
    glm::vec3 screen;
    glm::vec3 viewport;
    glm::vec3 world;
  } cases[] = {
      {{270, 480, 10}, {0.5f, 0.5f, 10}, {3.0f, -20.0f, 0.0f}},
      {{0, 0, 10}, {0, 0, 10}, {3.0f - halfW, -34.0f, 0.0f}},
      {{540, 960, 10}, {1, 1, 10}, {3.0f + halfW, -6.0f, 0.0f}},
      {{135, 720, 0}, {0.25f, 0.75f, 0}, {3.0f - halfW * 0.5f, -13.0f, -10.0f}},
  };
  for (const Case& c : cases) {
    glm::vec3 v = camera.ScreenToViewportPoint(c.screen);
    EXPECT_NEAR(glm::distance(v, c.viewport), 0.0f, 1e-5f);
    glm::vec3 w = camera.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(glm::distance(w, c.world), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(camera.ViewportToWorldPoint(c.viewport), c.world), 0.0f, 1e-4f);
    // Measured in pixels, about 34 to the unit, so the tolerance is wider than for world units.
    EXPECT_NEAR(glm::distance(camera.WorldToScreenPoint(c.world), c.screen), 0.0f, 1e-2f);
    EXPECT_NEAR(glm::distance(camera.WorldToViewportPoint(c.world), c.viewport), 0.0f, 1e-5f);
  }
  EXPECT_EQ(camera.pixelWidth(), 540);
  EXPECT_EQ(camera.pixelHeight(), 960);
}

TEST_F(CameraTest, ZoomAndAnotherScreenChangeTheView) {
  camera.orthographicSize = 7.0f;
  EXPECT_NEAR(camera.ScreenToWorldPoint({270, 960, 0}).y, -13.0f, 1e-4f);
  // Half the height is 7 units, and on a square screen half the width is too: the view runs from 3
  // - 7 = -4 to 3 + 7 = 10.
  Screen::Set(1080, 1080);
  EXPECT_NEAR(camera.ScreenToWorldPoint({1080, 540, 0}).x, 10.0f, 1e-4f)
      << "a square screen shows as much across";
  WorldRect r = camera.worldRect();
  EXPECT_NEAR(r.min.x, -4.0f, 1e-4f);
  EXPECT_NEAR(r.max.y, -13.0f, 1e-4f);
}

TEST_F(CameraTest, AQuarterTurnedCameraTurnsTheScreen) {
  // The right edge is 7.875 units from the centre. The turn swings that offset from +x to +y, so y
  // becomes -12.125 while x stays at 3.
  rig.transform().SetRotation(EulerZ(90.0f));
  glm::vec3 w = camera.ViewportToWorldPoint({1.0f, 0.5f, 0.0f});
  // The screen's right edge now looks along world +y.
  EXPECT_NEAR(w.x, 3.0f, 1e-4f);
  EXPECT_NEAR(w.y, -20.0f + 14.0f * 540.0f / 960.0f, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAmongActiveOnes) {
  SceneObject& other = engine.scene().CreateObject("map camera");
  Camera& mapCamera = other.AddComponent<Camera>();
  // A lower depth is drawn earlier, which puts this camera first until the tag outweighs the
  // order.
  mapCamera.depth = -1.0f;
  EXPECT_EQ(Camera::main(), &mapCamera) << "untagged: the first in drawing order";
  rig.tag = "MainCamera";
  EXPECT_EQ(Camera::main(), &camera);
  rig.SetActive(false);
  EXPECT_EQ(Camera::main(), &mapCamera);
  mapCamera.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace fl
