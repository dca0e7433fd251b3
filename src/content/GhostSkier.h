#pragma once
// The ghost of a run skied before: a translucent skier that follows a stored track beside the player, one
// pose a racing step in lockstep with the race. It starts with the race (the step the player sets off in
// is the track's first), and vanishes at the end of its track, at its own finish. Between tries (the race
// not started) it is not shown, and a retry starts it again from the top.
//
// The track is given by whatever makes it (the session's ghost runs); it may come while a race is under
// way, and the ghost then joins at the step the race has reached. The race's steps are counted whether or
// not there is a track, so posing the ghost allocates nothing.

#include <memory>

#include <glm/glm.hpp>

#include "content/GhostTrack.h"
#include "engine/core/Component.h"

namespace fl {

class ArtLibrary;
class Scene;
class SpriteRenderer;
class StepInterpolation;
class Transform;

class GhostSkier : public Component {
 public:
  // The ghost's look: the skier's own pictures, washed pale blue and seen through.
  static constexpr glm::vec4 TINT{0.62f, 0.78f, 1.0f, 0.55f};
  static constexpr int PARTS = 5;

  // Builds the ghost under `parent` (the game root); it shows nothing until it is given a track.
  static GhostSkier& Build(Scene& scene, const ArtLibrary& art, Transform& parent);

  // The track to ski, from the run's start point `origin`; none takes the ghost away.
  void SetTrack(std::shared_ptr<const GhostTrack> track, glm::vec2 origin);
  const GhostTrack* track() const { return track_.get(); }
  // Racing steps since the race started (0 before it starts).
  size_t step() const { return step_; }
  // The ghost is on the slope now.
  bool shown() const { return shown_; }

  // The parts posed each step (set by Build).
  Transform* skis = nullptr;
  SpriteRenderer* body = nullptr;
  SpriteRenderer* parts[PARTS] = {};
  StepInterpolation* interpolation = nullptr;

  void FixedUpdate() override;

 private:
  void Show(bool on);

  std::shared_ptr<const GhostTrack> track_;
  glm::vec2 origin_{0.0f, 0.0f};
  size_t step_ = 0;
  bool shown_ = true;  // the first Show(false) hides the freshly built parts
};

}  // namespace fl
