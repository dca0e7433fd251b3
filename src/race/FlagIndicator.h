#pragma once
// The next-gate arrow. When the gate after the one the skier is about to pass lies off screen, the arrow
// sits at the screen edge on the line from the skier to that gate, tinted with the gate's colour, turned
// toward it and smaller the further away the gate is. It stays up half a second after the gate comes back
// into view (on the gate itself), and never points at a finish line. In touch-and-hold mode the part of
// the screen under the thumb does not count as visible.
//
// It runs in the physics step; the screen edge is the bars on the layer "ScreenEdge" that the race
// camera keeps around the view.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class Pole;
class SpriteRenderer;

class FlagIndicator : public Component {
 public:
  // Seconds the arrow stays up once it has been needed.
  static constexpr float SHOW_TIME = 0.5f;
  // The visible rectangle is stretched this far above and below before a gate counts as off screen.
  static constexpr float VERTICAL_MARGIN = 4.0f;
  // In touch mode the visible part starts this far above the thumb (and as far below the top).
  static constexpr float THUMB_MARGIN = 2.5f;
  static constexpr float RAY_LENGTH = 1000.0f;
  // Where a hidden arrow is parked.
  static constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};

  glm::vec4 redFlagColour{0.86f, 0.2f, 0.2f, 1.0f};    // authored
  glm::vec4 blueFlagColour{0.2f, 0.35f, 0.86f, 1.0f};  // authored
  float activeTimer = 0.0f;                            // seconds the arrow stays up
  Pole* currentPole = nullptr;
  SpriteRenderer* spriteRenderer = nullptr;  // found on the arrow when it wakes, unless authored
  // The gate's shape on the arrow ("gateShapes"): pointing left for a red gate, right for a blue one.
  SpriteRenderer* shapeRenderer = nullptr;  // authored, on a child of the arrow

  // Hidden at once, pointing at nothing.
  void SetToInactive();

  // The arrow's scale for a gate at this distance from it.
  static float ScaleFor(float distance);

  void Awake() override;
  void FixedUpdate() override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
