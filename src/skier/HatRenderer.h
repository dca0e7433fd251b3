#pragma once
// The skier's hat. Its material shows a front and a back detail texture through masks; sliding their
// offsets against each other turns the hat's shading with the way the skier faces.

#include "engine/core/Component.h"

namespace fl {

struct HatDefinition;
class SpriteRenderer;

class HatRenderer : public Component {
 public:
  // The renderer whose material carries the hat textures (authored).
  SpriteRenderer* hatRenderer = nullptr;

  // Turns the shading toward a heading angle in degrees (90 facing left, 180 down, 270 right), moving
  // the fraction lerpAmount (clamped to 0..1) of the way there.
  void SetDirection(float angle, float lerpAmount);
  // Puts a hat's pictures on the material: its shape and colours, the front and back details and the
  // masks they show through. A hat without details shows its main picture alone.
  void SetHat(const HatDefinition& h);

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
