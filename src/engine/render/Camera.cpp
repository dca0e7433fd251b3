/*
 * Maps points between screen, viewport and world space for an orthographic camera, and keeps a
 * registry of all living cameras. The conversions go through viewport space, where 0 to 1 spans
 * the camera's rectangle, and share halfExtents and the camera's position and rotation.
 * Constructors and the destructor keep the registry up to date, and allCameras and main pick the
 * active cameras from it in drawing order.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"

namespace fl {

namespace {
// A static inside the function is made on first use, so a camera constructed during static
// initialisation still finds a working list.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> all;
  return all;
}
uint64_t& NextOrder() {
  static uint64_t next = 1;
  return next;
}
}  // namespace

Camera::Camera() {
  Register();
}

// The registry index, creation order and cached inverse are left out on purpose: a copy is a
// camera of its own and takes a new slot and number in Register.
Camera::Camera(const Camera& o)
    : Component(o),
      orthographicSize(o.orthographicSize),
      backgroundColor(o.backgroundColor),
      clearFlags(o.clearFlags),
      depth(o.depth),
      cullingMask(o.cullingMask),
      rect(o.rect) {
  Register();
}

void Camera::Register() {
  creationOrder_ = NextOrder()++;
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

// Fills the gap with the last camera, so removal needs no search or shifting: with slots 0, 1 and
// 2, destroying 0 moves camera 2 into slot 0. The moved camera's index has to follow, or its own
// removal would hit the wrong slot. This shuffles the list, which is why drawing order relies on
// creationOrder_.
Camera::~Camera() {
  auto& all = Registry();
  Camera* last = all.back();
  all[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  all.pop_back();
}

// Fractions are cut off, and the minimum of 1 keeps aspect and the screen conversions from
// dividing by zero.
int Camera::pixelWidth() const {
  return std::max(1, static_cast<int>(static_cast<float>(Screen::width()) * rect.z));
}
int Camera::pixelHeight() const {
  return std::max(1, static_cast<int>(static_cast<float>(Screen::height()) * rect.w));
}
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::vec2 Camera::halfExtents() const {
  return {orthographicSize * aspect(), orthographicSize};
}

namespace {
// The camera's position and its turn about z; its scale never changes the view.
glm::mat4 CameraToWorld(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position());
  return m * glm::mat4_cast(t.rotation());
}
}  // namespace

// Takes 0..1 to -1..1 and scales by the half extents: x 0.75 with a half width of 8 is 4 units
// right of the centre. z is a distance along the camera's own z axis.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
  glm::vec2 h = halfExtents();
  glm::vec4 local((v.x * 2.0f - 1.0f) * h.x, (v.y * 2.0f - 1.0f) * h.y, v.z, 1.0f);
  return glm::vec3(CameraToWorld(transform()) * local);
}

// The reference is to the cached matrix, which a later call rewrites once the camera has moved;
// copy it to keep or alter it, as viewProjection does.
const glm::mat4& Camera::WorldToCamera() const {
  const Transform& t = transform();
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  // Compared bit for bit, so the cached inverse is exactly the one a fresh inversion would give.
  if (!inverseValid_ || std::memcmp(&position, &inverseFor_, sizeof position) != 0 ||
      std::memcmp(&rotation, &inverseForRotation_, sizeof rotation) != 0) {
    inverse_ = glm::inverse(CameraToWorld(t));
    inverseFor_ = position;
    inverseForRotation_ = rotation;
    inverseValid_ = true;
  }
  return inverse_;
}

// Undoes ViewportToWorldPoint: a local x of 4 with a half width of 8 gives (0.5 + 1) * 0.5 = 0.75.
// Points out of view fall outside 0..1 and are not clamped.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& w) const {
  glm::vec4 local = WorldToCamera() * glm::vec4(w, 1.0f);
  glm::vec2 h = halfExtents();
  return {(local.x / h.x + 1.0f) * 0.5f, (local.y / h.y + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
  float x0 = rect.x * static_cast<float>(Screen::width());
  float y0 = rect.y * static_cast<float>(Screen::height());
  return {(s.x - x0) / static_cast<float>(pixelWidth()), (s.y - y0) / static_cast<float>(pixelHeight()), s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
  float x0 = rect.x * static_cast<float>(Screen::width());
  float y0 = rect.y * static_cast<float>(Screen::height());
  return {x0 + v.x * static_cast<float>(pixelWidth()), y0 + v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const {
  return ViewportToScreenPoint(WorldToViewportPoint(w));
}

// Clearing the z row puts every point at clip depth 0, so the near and far planes never cut
// anything away, however far off the camera stands.
glm::mat4 Camera::viewProjection() const {
  glm::vec2 h = halfExtents();
  glm::mat4 proj = glm::ortho(-h.x, h.x, -h.y, h.y, -1.0f, 1.0f);
  glm::mat4 view = WorldToCamera();
  // Depth is sorted on the CPU; only x and y matter to GL.
  view[0][2] = view[1][2] = view[2][2] = view[3][2] = 0.0f;
  return proj * view;
}

// All four corners are needed because a turned camera sees a tilted rectangle; the result is the
// upright box around it. With half extents of 5 by 5 and a turn of 45 degrees, the box reaches
// about 7.07 each way.
WorldRect Camera::worldRect() const {
  WorldRect r;
  const glm::vec3 corners[4] = {ViewportToWorldPoint({0, 0, 0}), ViewportToWorldPoint({1, 0, 0}),
                                ViewportToWorldPoint({1, 1, 0}), ViewportToWorldPoint({0, 1, 0})};
  r.min = r.max = glm::vec2(corners[0]);
  for (const glm::vec3& c : corners) {
    r.min = glm::min(r.min, glm::vec2(c));
    r.max = glm::max(r.max, glm::vec2(c));
  }
  return r;
}

namespace {
// Drawing order: lowest depth first, then the order the cameras were made in.
bool DrawsBefore(float depthA, uint64_t orderA, float depthB, uint64_t orderB) {
  if (depthA != depthB) return depthA < depthB;
  return orderA < orderB;
}
}  // namespace

void Camera::allCameras(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : Registry())
    if (c->isActiveAndEnabled()) out.push_back(c);
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    return DrawsBefore(a->depth, a->creationOrder_, b->depth, b->creationOrder_);
  });
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  allCameras(out);
  return out;
}

// Null when no camera is active. A tagged camera wins even over an untagged one of lower depth;
// depth decides only among tagged cameras, or among all when none is tagged.
Camera* Camera::main() {
  // The first tagged camera in drawing order, else the first camera in drawing order; found in one
  // pass, as the game asks for it many times a frame.
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  for (Camera* c : Registry()) {
    if (!c->isActiveAndEnabled()) continue;
    if (first == nullptr || DrawsBefore(c->depth, c->creationOrder_, first->depth, first->creationOrder_))
      first = c;
    if (c->gameObject().CompareTag("MainCamera") &&
        (tagged == nullptr ||
         DrawsBefore(c->depth, c->creationOrder_, tagged->depth, tagged->creationOrder_)))
      tagged = c;
  }
  return tagged != nullptr ? tagged : first;
}

}  // namespace fl
