#include "world/RecycleOnLeaveScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/ObjectPool.h"

namespace fl {

void RecycleOnLeaveScreen::Update() {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return;
  if (transform().position().y - camera->transform().position().y <= LEAVE_DISTANCE) return;
  // A trail taken out of the pool again must not draw a ribbon back to where it was left.
  if (TrailRenderer* trail = gameObject().GetComponent<TrailRenderer>()) trail->time = -1.0f;
  ObjectPool::Recycle(gameObject());
}

}  // namespace fl
