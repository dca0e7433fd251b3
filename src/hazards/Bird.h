#pragma once
// A bird that bursts out of a tree when the skier or a yeti comes near and flies off: away across the
// slope to the skier's side, up or down it as its flock goes, faster and faster, climbing away from its
// shadow on the snow (its depth follows the shadow, so it sorts with what it flies over), flapping through
// three wing pictures. After eight seconds it goes back to its pool.
//
// The speeds and the first wing picture are drawn from the bird's own generator, so a flush never
// disturbs the game's random sequence.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace fl {

class Sprite;
class SpriteRenderer;
class Transform;

class Bird : public Component {
 public:
  static constexpr float LIFE_SPAN = 8.0f;
  static constexpr float SHADOW_DROP = 3.0f;

  std::vector<std::shared_ptr<const Sprite>> spriteArray;  // authored: the three wing pictures
  Transform* shadow = nullptr;                             // authored: the ground shadow, a child
  SpriteRenderer* spriteRenderer = nullptr;                // authored
  float xSpeed = 0.0f;
  float ySpeed = 0.0f;
  int dir = 1;      // +1 flies right
  int vertDir = 1;  // +1 up the screen, -1 down; the tree gives the whole flock the same direction
  float lifeSpan = LIFE_SPAN;
  float flapTimerBase = 0.08f;  // authored: seconds per wing picture
  float speed = 1.5f;           // authored: base speed, units a second
  float flapTimer = 0.05f;
  int currentFrame = 1;

  void Init(int direction) { vertDir = direction; }
  // One frame of flight of t seconds.
  void Fly(float t);

  void OnEnable() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void ShowFrame();
  float Dice();
  uint32_t dice_ = 0xB1D5u;
};

}  // namespace fl
