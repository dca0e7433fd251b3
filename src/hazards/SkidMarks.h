#pragma once
// The long skid mark a wreck lies in (the skier's and the deer's): marks taken from the pool beside the
// wreck on the slope, and all of them given back when the wreck is cleared away.

#include <vector>

#include <glm/glm.hpp>

namespace fl {

class SceneObject;
class Transform;

namespace SkidMarks {

// The marks' size on the slope.
constexpr glm::vec3 MARK_SCALE{2.0f, 2.2f, 0.0f};

// One mark from the pool at `position` under `parent`, kept in `marks`; false without a template.
bool Spawn(SceneObject* markTemplate, Transform* parent, glm::vec3 position,
           std::vector<SceneObject*>& marks);
// Every mark back to the pool.
void RecycleAll(std::vector<SceneObject*>& marks);

}  // namespace SkidMarks
}  // namespace fl
