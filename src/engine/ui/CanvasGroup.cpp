/*
 * Folds the groups on an object and its ancestors into one value, going upwards: alphas multiply
 * and flags are and-ed. Disabled groups are skipped, and with none at all the result is 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace fl {
namespace {

template <class Fn>
void ForEachGroup(const SceneObject& object, Fn&& fn) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    std::vector<CanvasGroup*> groups;
    t->gameObject().GetComponents(groups);
    bool stop = false;
    for (CanvasGroup* g : groups) {
      if (!g->enabled()) continue;
      fn(*g);
      // Ends the walk after this object's groups: 0.5 here under a parent's 0.8 gives 0.5, not
      // 0.4.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::AlphaOf(const SceneObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

}  // namespace fl
