#pragma once
// A one-sided control (the pause button, the distance counter, the tutorial's hand and thumb) laid out
// for the player's hand. It is authored for the right hand; with "leftHanded" on it mirrors to the other
// side of the screen: its anchors, pivot and place across the parent's middle, its words' alignment, and
// (for a picture of a hand) the picture itself. The layout is applied whenever the control is shown and,
// through ApplyAll, when the setting changes.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class Scene;

class HandedLayout : public Component {
 public:
  // Also turn the picture over (a hand or a thumb, which has a side of its own).
  bool flipPicture = false;

  void Awake() override { Remember(); }
  void OnEnable() override { Apply(); }

  // Lays the control out for the hand the setting names now.
  void Apply();
  // Lays it out for the left (true) or the right hand.
  void ApplyFor(bool leftHanded);
  // Where the control sits for the hand the setting names now (a moving figure moves about it).
  glm::vec2 Position() const;
  // Every handed control in the scene, shown or not.
  static void ApplyAll(Scene& scene);

  struct Layout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
  };
  // The right-handed layout mirrored across the parent's middle.
  static Layout Mirrored(const Layout& right);

 private:
  void Remember();
  bool remembered_ = false;
  Layout right_;
  int alignment_ = -1;  // the words' authored alignment, or -1 when there are none
  float scaleX_ = 1.0f;
};

}  // namespace fl
