#pragma once
// Shows an object while one of an animator's bools is set, popping it in each time it appears: the
// run card's hard-run mark follows the card's "Diamond". It watches the bool rather than playing a clip
// for it, so setting the bool never interrupts the card's own animation.

#include <string>

#include "engine/core/Component.h"

namespace fl {

class Animator;
class SceneObject;

class ParameterSwitch : public Component {
 public:
  // Authored.
  Animator* source = nullptr;
  std::string parameter;
  SceneObject* target = nullptr;
  // Seconds the pop-in takes (real time).
  float popSeconds = 0.35f;

  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  bool shown_ = false;
  float elapsed_ = 0.0f;
};

}  // namespace fl
