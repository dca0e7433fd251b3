#pragma once
// The still skier of the wardrobe: a figure standing face down the slope, dressed as the lists are
// scrolled. It takes the same three items as the racing skier and paints them the same way, so what the
// player sees in the wardrobe is what the next run wears.

#include "engine/core/Component.h"

namespace fl {

struct BodyDefinition;
struct GearDefinition;
struct HatDefinition;
class HatRenderer;
class SpriteRenderer;

class MenuPlayer : public Component {
 public:
  // Authored: the figure's renderers.
  SpriteRenderer* bodyRenderer = nullptr;
  HatRenderer* hatRenderer = nullptr;
  SpriteRenderer* leftFoot = nullptr;
  SpriteRenderer* rightFoot = nullptr;
  SpriteRenderer* leftSkiSprite = nullptr;
  SpriteRenderer* rightSkiSprite = nullptr;
  SpriteRenderer* leftArmHand = nullptr;
  SpriteRenderer* rightArmHand = nullptr;
  SpriteRenderer* leftArmPole = nullptr;
  SpriteRenderer* rightArmPole = nullptr;

  void SetHat(const HatDefinition& h);
  void SetBody(const BodyDefinition& b);
  void SetGear(const GearDefinition& g);

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
