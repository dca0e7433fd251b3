#pragma once
// Settings for a whole branch of widgets: its alpha (a panel fading in),
// whether its buttons react, and whether it catches touches at all (a panel
// that is shown but must not keep touches from what lies under it).

#include "engine/core/Component.h"

namespace fl {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Ignore the groups above this one.
  bool ignoreParentGroups = false;

  // What the groups on `object` and above it add up to.
  static float AlphaOf(const SceneObject& object);
  static bool InteractableAt(const SceneObject& object);
  static bool BlocksRaycastsAt(const SceneObject& object);
};

}  // namespace fl
