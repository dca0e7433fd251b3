#pragma once
// One line of the path between two run buttons on the map: lit up to the highest run reached, dim beyond,
// in the challenge mountain's own colours there.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class SpriteRenderer;

class MapLine : public Component {
 public:
  glm::vec4 activeColour{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 inactiveColour{1.0f, 1.0f, 1.0f, 0.4f};
  glm::vec4 challengeActiveColour{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 challengeInactiveColour{1.0f, 1.0f, 1.0f, 0.4f};
  // The line's own renderer (its material is its own); the one on the same object when not set.
  SpriteRenderer* mat = nullptr;

  void SetActive();
  void SetInactive();
  // Which of the two it shows now.
  bool lit() const { return lit_; }

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Show(bool lit);
  bool lit_ = false;
};

}  // namespace fl
