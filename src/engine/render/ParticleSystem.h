#pragma once
// Snow spray, landing bursts, rain: many small quads that fly, slow, fade and
// die. The system emits `emissionRate` particles a second while playing and
// any number at once through Emit. Particles live in world space, so a spray
// stays where it was thrown while the skier moves on.
//
// Each system draws its random numbers from its own seeded generator, never
// from the game's course generator, so sprays never change a course and the
// same run always throws the same snow.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Drawable.h"

namespace fl {

class ParticleSystem : public Drawable {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec2 velocity;
    float age;
    float lifetime;
    float size;
    float rotation;  // degrees
    float angularVelocity;
  };

  // Particles a second while playing.
  float emissionRate = 10.0f;
  bool playOnAwake = true;
  int maxParticles = 1000;
  // Ranges (min, max); each particle draws its own value.
  glm::vec2 startLifetime{1.0f, 1.0f};
  glm::vec2 startSpeed{1.0f, 1.0f};
  glm::vec2 startSize{0.2f, 0.2f};
  glm::vec2 startRotation{0.0f, 0.0f};
  glm::vec2 angularVelocity{0.0f, 0.0f};
  // Size at the end of life as a factor of the start size.
  float endSizeFactor = 1.0f;
  // The colour fades from start to end over each particle's life.
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  // World units per second squared.
  glm::vec2 gravity{0.0f, 0.0f};
  // Fraction of speed lost per second.
  float damping = 0.0f;
  // Particles leave along the object's local up axis, turned by up to
  // spreadAngle degrees either way (180: all around), from a random point of a
  // disc of shapeRadius around the object.
  float spreadAngle = 25.0f;
  float shapeRadius = 0.0f;
  uint32_t seed = 1;

  void Awake() override;
  void Update() override;

  void Play();
  // Stops emitting; particles in flight live out their lives.
  void Stop();
  // Removes every particle at once.
  void Clear() { particles_.clear(); }
  // Emits n particles now, playing or not.
  void Emit(int n);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emissionRate > 0.0f; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the simulation by dt seconds (the frame's game time in Update).
  void Simulate(float dt);

  bool Prepare(WorldRect& bounds) override;
  void Draw(DrawList& list) override;

 private:
  float NextFloat();  // [0, 1)
  float Range(glm::vec2 r) { return r.x + (r.y - r.x) * NextFloat(); }

  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitDebt_ = 0.0f;
  uint32_t state_ = 0;
};

}  // namespace fl
