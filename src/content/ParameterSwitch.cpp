/*
 * Polls an animator's bool each late update, toggling the target on a change and then easing its
 * scale up.
 */
#include "content/ParameterSwitch.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "foundation/Ease.h"

namespace fl {

void ParameterSwitch::LateUpdate() {
  if (source == nullptr || target == nullptr) return;
  const bool on = source->GetBool(parameter);
  // Since shown_ starts false, the target must start inactive: a bool that is false from the
  // outset never hides it.
  if (on != shown_) {
    shown_ = on;
    elapsed_ = 0.0f;
    target->SetActive(on);
  }
  if (!on || elapsed_ >= popSeconds) return;
  // The clamp makes the last step ease at exactly 1, after which the check above stops the
  // scaling.
  elapsed_ = std::min(elapsed_ + Time::unscaledDeltaTime(), popSeconds);
  const float s = popSeconds > 0.0f ? Ease::BackOut(elapsed_ / popSeconds) : 1.0f;
  target->transform().SetLocalScale({s, s, 1.0f});
}

void ParameterSwitch::RemapReferences(const CloneMap& map) {
  map.Remap(source);
  map.Remap(target);
}

}  // namespace fl
