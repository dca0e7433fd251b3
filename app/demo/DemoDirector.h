#pragma once
// Moves the demo's pieces each frame by game time: the skier's loop and pose,
// the circling rocks, the snow band's scroll, the particle bursts and the grade.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ColorCurves.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace fl::demo {

class DemoDirector : public Component {
 public:
  static constexpr int POSES = 8;

  Transform* skier = nullptr;
  SpriteRenderer* skierBody = nullptr;
  std::vector<Transform*> rocks;
  glm::vec2 rockCentre{0.0f, -2.5f};
  SpriteRenderer* snowBand = nullptr;
  ParticleSystem* burst = nullptr;
  ColorCurves* curves = nullptr;
  float burstEvery = 1.5f;

  void Update() override;

  // Where the skier is at game time t: a figure of eight across the slope.
  static glm::vec2 SkierPosition(float t);

  // The pose of the strip that faces `direction` (world, y up), and whether
  // it is drawn mirrored. The strip turns from facing up the slope (pose 0)
  // through facing right to facing down (the last pose); facing left is a
  // right-facing pose mirrored.
  static int PoseFacing(glm::vec2 direction, bool& mirrored);

 private:
  int burstsDone_ = 0;
};

}  // namespace fl::demo
