/*
 * Carries the three goal markers over to the copy when the panel is cloned.
 */
#include "progress/EndlessRewardPanel.h"

#include "engine/core/SceneObject.h"

namespace fl {

void EndlessRewardPanel::RemapReferences(const CloneMap& map) {
  map.Remap(goalBronze);
  map.Remap(goalSilver);
  map.Remap(goalGold);
}

}  // namespace fl
