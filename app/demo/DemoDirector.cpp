/*
 * Places the demo's moving pieces afresh each frame from the current game time, through pointers
 * set from outside. Only the burst count carries over between frames. A null pointer to a single
 * piece skips that piece.
 */
#include "demo/DemoDirector.h"

#include <algorithm>
#include <cmath>

#include "demo/DemoScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace fl::demo {

// Height swings at twice the sideways rate, so the path crosses itself; y stays between -0.5 and
// 2.5.
glm::vec2 DemoDirector::SkierPosition(float t) {
  return {2.6f * std::sin(0.9f * t), 1.0f + 1.5f * std::sin(1.8f * t)};
}

int DemoDirector::PoseFacing(glm::vec2 direction, bool& mirrored) {
  mirrored = direction.x < 0.0f;
  // Heading from -90° (up) through 0° (right) to 90° (down), clockwise on screen.
  float heading = std::atan2(-direction.y, std::abs(direction.x));
  float f = std::clamp(heading / 3.14159265f + 0.5f, 0.0f, 1.0f);
  // Straight right gives f = 0.5, so 3.5 rounds away from zero to pose 4.
  return std::clamp(static_cast<int>(std::lround(f * (POSES - 1))), 0, POSES - 1);
}

void DemoDirector::Update() {
  float t = Time::time();
  if (skier != nullptr) {
    glm::vec2 p = SkierPosition(t);
    glm::vec2 ahead = SkierPosition(t + 0.05f);
    skier->SetPosition({p, p.y * 0.1f});
    if (skierBody != nullptr) {
      bool mirrored = false;
      int pose = PoseFacing(ahead - p, mirrored);
      skierBody->flipX = mirrored;
      skierBody->SetTextureOffset("_MainTex", {static_cast<float>(pose) / POSES, 0.0f});
    }
  }
  for (size_t i = 0; i < rocks.size(); ++i) {
    // Neighbouring rocks are half a turn apart.
    float a = 0.7f * t + static_cast<float>(i) * 3.14159265f;
    glm::vec2 p = rockCentre + glm::vec2(1.3f * std::cos(a), 0.6f * std::sin(a));
    // Lower on the slope is nearer: the rocks pass in front of and behind the tree.
    rocks[i]->SetPosition({p, p.y * 0.1f});
    rocks[i]->SetRotation(EulerZ(40.0f * t + 90.0f * static_cast<float>(i)));
  }
  if (snowBand != nullptr) snowBand->SetTextureOffset("_MainTex", {std::fmod(t * 0.1f, 1.0f), 0.0f});
  if (burst != nullptr) {
    auto due = static_cast<int>(std::floor(t / burstEvery));
    // At 1.5 s apart, t = 3.2 gives 2. A long frame that passes several intervals still emits one
    // burst.
    if (due > burstsDone_) {
      burstsDone_ = due;
      burst->Emit(40);
    }
  }
  if (curves != nullptr) {
    DemoScene::CurvesAt(t, *curves);
    curves->UpdateParameters();
  }
}

}  // namespace fl::demo
