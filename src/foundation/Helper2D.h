#pragma once
// Small 2D helpers the whole game uses: an unclamped range mapping, the world box an orthographic camera
// sees, and setters that change one coordinate of a transform and keep the others.

#include <glm/glm.hpp>

namespace fl {

class Camera;
class Transform;

// An axis-aligned box: a centre and half-sizes.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};
  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  bool Contains(const glm::vec3& p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
};

class Helper2D {
 public:
  // v's place in a..b carried over to x..y, without clamping; x when v is a (even if a equals b).
  static float Map(float v, float a, float b, float x, float y) {
    if (v == a) return x;
    return (v - a) * (y - x) / (b - a) + x;
  }

  // The box a camera sees: centred on it, orthographicSize high above and below, as wide as the screen's
  // proportions make it, flat in depth.
  static Bounds OrthographicBounds(const Camera& camera);
  static Bounds OrthographicBounds(const glm::vec3& cameraPosition, float orthographicSize, float screenWidth,
                                   float screenHeight);

  // Euler z in degrees; x and y keep their values.
  static void SetEulerZ(Transform& t, float angle);
  static void SetLocalEulerZ(Transform& t, float angle);

  static void SetPosX(Transform& t, float x);
  static void SetPosY(Transform& t, float y);
  static void SetPosZ(Transform& t, float z);
  static void SetLocalPosX(Transform& t, float x);
  static void SetLocalPosY(Transform& t, float y);
  static void SetLocalPosZ(Transform& t, float z);
  static void SetLocalScaleX(Transform& t, float x);
  static void SetLocalScaleY(Transform& t, float y);
  static void SetLocalScaleZ(Transform& t, float z);
};

}  // namespace fl
