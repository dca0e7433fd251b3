#include "hazards/SkidMarks.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/ObjectPool.h"

namespace fl::SkidMarks {

bool Spawn(SceneObject* markTemplate, Transform* parent, glm::vec3 position,
           std::vector<SceneObject*>& marks) {
  if (markTemplate == nullptr) return false;
  // Beside the wreck on the slope, not on it: turning the wreck leaves the mark as it is.
  SceneObject* mark =
      ObjectPool::Spawn(markTemplate, parent, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (mark == nullptr) return true;
  mark->transform().SetPosition(position);
  mark->transform().SetLocalScale(MARK_SCALE);
  marks.push_back(mark);
  return true;
}

void RecycleAll(std::vector<SceneObject*>& marks) {
  for (SceneObject* mark : marks) {
    if (mark != nullptr && !mark->destroyed()) ObjectPool::Recycle(*mark);
  }
  marks.clear();
}

}  // namespace fl::SkidMarks
