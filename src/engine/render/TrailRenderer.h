#pragma once
// A ribbon through the points its object passed in the last `time` seconds of
// game time: the ski trail on the snow. Width and colour run from the head
// (startWidth, startColor) to the tail (endWidth, endColor).
//
// A trail whose object is re-parented onto the slope with its world position
// kept stops growing where it stands and wears away from the tail, so the
// marks of a jump stay on the snow. A negative `time` wipes it: every point is
// older than that, so nothing is drawn until `time` is set back.
//
// While its object is drawn between physics steps (StepInterpolation), the
// renderer hands the trail the same shift for its head, so the ribbon ends
// under the drawn skier instead of running ahead of it to the step pose.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ReservedVector.h"
#include "engine/render/Drawable.h"

namespace fl {

class TrailRenderer : public Drawable {
 public:
  float time = 1.0f;
  float startWidth = 0.2f;
  float endWidth = 0.2f;
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 1.0f};
  // A new point is laid once the object has moved this far from the last one.
  float minVertexDistance = 0.1f;
  // While false the trail lays no new points; the old ones still wear away.
  bool emitting = true;

  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  glm::vec3 GetPosition(int index) const { return points_[static_cast<size_t>(index)].position; }

  // Lays a point where the object stands and drops the expired ones. The
  // engine calls it after every frame's updates.
  void LateUpdate() override;
  void OnEnable() override;

  // Where the head is drawn, relative to where the object stands; the renderer sets it around its
  // passes and clears it after.
  void SetHeadOffset(const glm::vec3& offset) { headOffset_ = offset; }

  bool Prepare(WorldRect& bounds) override;
  void Draw(DrawList& list) override;

 private:
  struct Point {
    glm::vec3 position;
    double time;
  };
  void Expire(double now);

  // Oldest first, with room for a ribbon of ordinary length from the moment the trail is made.
  ReservedVector<Point, 256> points_;
  double now_ = 0.0;
  bool headLive_ = false;
  glm::vec3 head_{0.0f};
  glm::vec3 headOffset_{0.0f};
  std::vector<glm::vec2> scratchPositions_;
  std::vector<float> scratchAges_;
};

}  // namespace fl
