#pragma once
// An orthographic camera looking down the z axis at the slope or the map: it
// shows orthographicSize world units above and below its position, and as much
// to the sides as the screen's proportions allow. The renderer draws each
// active camera in order of `depth`; a camera with a ColorCurves component
// grades its picture before the next camera and the screen widgets draw on top.
//
// Screen points are pixels from the bottom-left of the game's screen;
// viewport points run 0..1 across the camera's part of it; world points keep
// z as the camera's z plus the screen point's z.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/render/Drawable.h"

namespace fl {

class Camera : public Component {
 public:
  enum class ClearFlags { SolidColor, Nothing };

  Camera();
  Camera(const Camera& other);
  ~Camera() override;

  float orthographicSize = 5.0f;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  ClearFlags clearFlags = ClearFlags::SolidColor;
  // Cameras draw lowest depth first.
  float depth = 0.0f;
  // Bit n set: objects on layer n are drawn.
  uint32_t cullingMask = 0xffffffffu;
  // The camera's part of the screen: x, y, width, height in 0..1.
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

  // The screen's size (fl::Screen) times the camera's rect.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // Half the view's width and height in world units.
  glm::vec2 halfExtents() const;
  // The world rectangle the camera shows (its bounding box when turned).
  WorldRect worldRect() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

  // World to clip space (x, y in -1..1).
  glm::mat4 viewProjection() const;

  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  // The camera tagged "MainCamera" that is active and enabled, else the first
  // active and enabled camera; null when there is none.
  static Camera* main();
  // Every active and enabled camera of the running scenes, lowest depth first.
  static std::vector<Camera*> allCameras();
  // The same into `out` (cleared first), which keeps its memory from frame to frame.
  static void allCameras(std::vector<Camera*>& out);

 private:
  uint64_t creationOrder_ = 0;
  size_t registryIndex_ = 0;
  void Register();
  // World to camera space. The inverse is worked out once for each place and turn of the camera and
  // kept until the camera moves or turns: the game asks for many points a frame.
  const glm::mat4& WorldToCamera() const;
  mutable glm::vec3 inverseFor_{0.0f};
  mutable glm::quat inverseForRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::mat4 inverse_{1.0f};
  mutable bool inverseValid_ = false;
};

}  // namespace fl
