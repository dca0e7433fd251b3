#pragma once
// The tutorial figures' motion: the hand flicks down the screen again and again, and the thumb slides
// from side to side, as the player's own finger should. Moves the widget's anchored position about the
// place it had when it was first shown, on real time.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class HintMotion : public Component {
 public:
  enum class Kind { Flick, Slide };

  Kind kind = Kind::Flick;
  // Seconds of one flick or one slide across and back.
  float period = 1.4f;
  // How far the figure travels, canvas units.
  float reach = 220.0f;

  void OnEnable() override;
  void Update() override;

  // Where the figure is `t` seconds into the motion, relative to its place.
  glm::vec2 OffsetAt(float t) const;

 private:
  bool haveHome_ = false;
  glm::vec2 home_{0.0f};
  float elapsed_ = 0.0f;
};

}  // namespace fl
