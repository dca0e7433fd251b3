#pragma once
// Depth by height for things that move on the slope (birds, creatures): each frame the object's z follows
// the height of a source transform, so lower things draw in front of higher ones as they go. It follows in
// the physics step too, so what moves in steps (the skier) carries its depth into the pose it is drawn
// from between steps.

#include "engine/core/Component.h"

namespace fl {

class Transform;

class ZDepth : public Component {
 public:
  // World z per unit of height, as for the things that stand still.
  static constexpr float DEPTH_PER_HEIGHT = 0.1f;

  // Whose height sets the depth (a bird's ground shadow, say); none: the object itself.
  Transform* zDepthSource = nullptr;

  void FixedUpdate() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
