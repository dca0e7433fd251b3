#pragma once
// The challenge mountain's camera blimp: high over the slope it follows the racer down the run, holding
// near the top of the view, crabbing slowly from side to side in the wind and bobbing a little, while its
// shadow slides over the snow far below and behind it. On the other mountains it stays parked out of
// sight at (100, 100, 0), where the race and the story events put it.
//
// It comes in from the left edge of the view whenever a challenge run finds it parked (or left far
// behind by a jump to another run), then keeps its place in the view, easing after it: it drifts up the
// view a little behind a fast skier and catches up when the skier slows. It touches nothing and draws from no
// random sequence: it is scenery only.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class Transform;

class Blimp : public Component {
 public:
  static constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};

  // Authored: the envelope (a child, drawn above everything) and its shadow on the snow (a child).
  Transform* body = nullptr;
  Transform* shadow = nullptr;
  // Where it holds in the view, from the camera's centre: high on the left, clear of the skier.
  glm::vec2 viewOffset{-3.0f, 8.5f};
  // How far it crabs to each side of its place, and the seconds of one sway there and back.
  float sway = 1.5f;
  float swayPeriod = 16.0f;
  // The bob of the envelope and its period.
  float bob = 0.12f;
  float bobPeriod = 3.2f;
  // The share of the way to its place it makes up each second.
  float followRate = 0.8f;
  // How far up the view it falls behind for each unit a second the view moves down the slope.
  float lagPerSpeed = 0.1f;
  // Where it comes in from, to the left of its place, and how far from the view it may find itself
  // before it comes in again.
  float entryDistance = 12.0f;
  float lostDistance = 40.0f;
  // Its shadow on the snow, from the blimp's place: the sun is high on the left.
  glm::vec2 shadowOffset{2.5f, -6.0f};

  // True while it is over the slope (not parked).
  bool flying() const { return flying_; }
  // Brings it in from the side of its place in the view of a camera at `view`.
  void Launch(const glm::vec3& view);
  void Park();
  // One frame of `seconds` with the camera at `view`.
  void Fly(const glm::vec3& view, float seconds);

  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Place(const glm::vec3& view);
  float time_ = 0.0f;
  bool flying_ = false;
  // Where it is in the view now, the view it last saw and how fast the view has been moving.
  glm::vec2 inView_{0.0f};
  glm::vec2 lastView_{0.0f};
  float viewSpeed_ = 0.0f;
};

}  // namespace fl
