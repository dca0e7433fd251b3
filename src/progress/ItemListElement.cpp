#include "progress/ItemListElement.h"

#include "engine/core/SceneObject.h"
#include "foundation/Auto.h"

namespace fl {

void ItemListElement::SetFocus(bool setup) {
  Transform* target = FocusTarget();
  if (target == nullptr) return;
  const glm::vec3 focus{FOCUS_SCALE, FOCUS_SCALE, 1.0f};
  StopAllSequences();
  // A switched-off list cannot play the tween: the element takes its size at once instead.
  if (setup || !gameObject().activeInHierarchy()) {
    target->SetLocalScale(focus);
  } else {
    StartSequence(Auto::ScaleTo(*target, focus, FOCUS_SECONDS), "Focus");
  }
}

void ItemListElement::RemoveFocus() {
  StopAllSequences();
  if (Transform* target = FocusTarget()) target->SetLocalScale({REST_SCALE, REST_SCALE, 1.0f});
}

}  // namespace fl
