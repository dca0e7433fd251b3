/*
 * Works out the world box of an orthographic camera and changes single coordinates of a transform.
 * Each setter reads the whole vector, replaces one member and writes the vector back. The read and
 * the write must stay in the same space, world or local, or the untouched coordinates would shift
 * under a parent that is moved or turned.
 */
#include "foundation/Helper2D.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace fl {

Bounds Helper2D::OrthographicBounds(const Camera& camera) {
  return OrthographicBounds(camera.transform().position(), camera.orthographicSize,
                            static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// Works from plain numbers, so a box can be computed for any screen size without a camera.
Bounds Helper2D::OrthographicBounds(const glm::vec3& cameraPosition, float orthographicSize,
                                    float screenWidth, float screenHeight) {
  Bounds b;
  b.center = cameraPosition;
  // Size 5 on a 1920 by 1080 screen gives a half-width of 5 * 1920 / 1080, about 8.89. The height
  // divides, so it must not be 0. With no depth, Bounds::Contains accepts only points at exactly
  // the camera's z.
  b.extents = glm::vec3(orthographicSize * screenWidth / screenHeight, orthographicSize, 0.0f);
  return b;
}

void Helper2D::SetEulerZ(Transform& t, float angle) {
  const glm::vec3 e = t.eulerAngles();
  t.SetEulerAngles({e.x, e.y, angle});
}

void Helper2D::SetLocalEulerZ(Transform& t, float angle) {
  const glm::vec3 e = t.localEulerAngles();
  t.SetLocalEulerAngles({e.x, e.y, angle});
}

void Helper2D::SetPosX(Transform& t, float x) {
  // A copy, so nothing moves until SetPosition: x = 9 on (1, 2, 3) writes (9, 2, 3).
  glm::vec3 p = t.position();
  p.x = x;
  t.SetPosition(p);
}

void Helper2D::SetPosY(Transform& t, float y) {
  glm::vec3 p = t.position();
  p.y = y;
  t.SetPosition(p);
}

void Helper2D::SetPosZ(Transform& t, float z) {
  glm::vec3 p = t.position();
  p.z = z;
  t.SetPosition(p);
}

void Helper2D::SetLocalPosX(Transform& t, float x) {
  glm::vec3 p = t.localPosition();
  p.x = x;
  t.SetLocalPosition(p);
}

void Helper2D::SetLocalPosY(Transform& t, float y) {
  glm::vec3 p = t.localPosition();
  p.y = y;
  t.SetLocalPosition(p);
}

void Helper2D::SetLocalPosZ(Transform& t, float z) {
  glm::vec3 p = t.localPosition();
  p.z = z;
  t.SetLocalPosition(p);
}

void Helper2D::SetLocalScaleX(Transform& t, float x) {
  glm::vec3 s = t.localScale();
  s.x = x;
  t.SetLocalScale(s);
}

void Helper2D::SetLocalScaleY(Transform& t, float y) {
  glm::vec3 s = t.localScale();
  s.y = y;
  t.SetLocalScale(s);
}

void Helper2D::SetLocalScaleZ(Transform& t, float z) {
  glm::vec3 s = t.localScale();
  s.z = z;
  t.SetLocalScale(s);
}

}  // namespace fl
