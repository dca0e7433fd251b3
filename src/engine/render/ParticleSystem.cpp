/*
 * Throws, moves and draws small square particles. Each Update passes the frame time to Simulate,
 * which ages and moves the living particles, removes the expired ones and then emits new ones at
 * the set rate; Emit can also be called directly for a burst, even while stopped. Prepare bounds
 * the positions left by the last step and Draw appends one quad per particle, all under the same
 * key. All random choices come from NextFloat, so the order of its calls decides the result for a
 * given seed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace fl {

namespace {

constexpr float DEG = 3.14159265358979323846f / 180.0f;

// A soft round flake, the look of a particle with no texture of its own.
const SpriteRef& DefaultFlake() {
  // Built on first use and shared by every system that has no texture.
  static const SpriteRef flake = [] {
    const int n = 16;
    Image img(n, n);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Maps pixel centres to -1..1: of 16 columns, the first lies at -0.9375 and the last at
        // 0.9375.
        float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
        float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
        float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // Doubling the falloff keeps the flake opaque out to half its radius, then fades it to
        // nothing at the rim.
        img.SetStraight(x, y, {1.0f, 1.0f, 1.0f, std::min(1.0f, a * 2.0f)});
      }
    }
    return Sprite::FromTexture(Texture::Create("particle", std::move(img)), {0.5f, 0.5f},
                               static_cast<float>(n));
  }();
  return flake;
}

}  // namespace

float ParticleSystem::NextFloat() {
  // xorshift32: small, fast and the same everywhere.
  if (state_ == 0) state_ = seed != 0 ? seed : 0x9e3779b9u;
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
  return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Awake() {
  // Room for every particle it may hold, taken when it is made rather than when it first throws snow.
  if (maxParticles > 0) particles_.reserve(static_cast<size_t>(maxParticles));
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
}

void ParticleSystem::Stop() {
  playing_ = false;
  // Living particles carry on until they expire; only the unpaid fraction is dropped, so a later
  // Play starts from zero.
  emitDebt_ = 0.0f;
}

void ParticleSystem::Emit(int n) {
  if (n <= 0) return;
  const Transform& t = transform();
  glm::vec3 origin = t.position();
  glm::vec3 up3 = t.up();
  glm::vec2 up(up3.x, up3.y);
  // When up points along z nothing is left in the plane, and normalising a zero vector would give
  // NaN.
  if (glm::length(up) < 1e-6f) up = {0.0f, 1.0f};
  up = glm::normalize(up);
  for (int i = 0; i < n; ++i) {
    // Particles over the limit are dropped, not owed to a later step.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p{};
    float turn = (NextFloat() * 2.0f - 1.0f) * spreadAngle * DEG;
    float c = std::cos(turn), s = std::sin(turn);
    glm::vec2 dir(up.x * c - up.y * s, up.x * s + up.y * c);
    glm::vec2 at(0.0f);
    if (shapeRadius > 0.0f) {
      // The square root spreads particles evenly over the disc: a quarter of them fall within half
      // the radius, which is a quarter of the area. Without it they would crowd the centre.
      float r = shapeRadius * std::sqrt(NextFloat());
      float a = NextFloat() * 360.0f * DEG;
      at = {r * std::cos(a), r * std::sin(a)};
    }
    p.position = origin + glm::vec3(at, 0.0f);
    p.velocity = dir * Range(startSpeed);
    // The floor keeps Draw from dividing by a zero lifetime.
    p.lifetime = std::max(Range(startLifetime), 1e-3f);
    p.size = Range(startSize);
    p.rotation = Range(startRotation);
    p.angularVelocity = Range(angularVelocity);
    p.age = 0.0f;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  if (Engine::NothingDrawn()) return;
  Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Clamped so that strong damping or a long step halts a particle instead of reversing it:
  // damping 2 keeps 0.8 of the speed at dt 0.1, and none at dt 1.
  float keep = std::max(0.0f, 1.0f - damping * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.velocity *= keep;
    p.position += glm::vec3(p.velocity * dt, 0.0f);
    p.rotation += p.angularVelocity * dt;
  }
  // Expired particles go before new ones are emitted, which frees room under maxParticles. The new
  // ones first move in the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (playing_ && emissionRate > 0.0f) {
    emitDebt_ += emissionRate * dt;
    // Whole particles are emitted and the fraction is carried over: rate 10 at dt 0.25 owes 2.5,
    // so 2 appear now and 3 in the next equal step.
    auto n = static_cast<int>(std::floor(emitDebt_));
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
}

bool ParticleSystem::Prepare(WorldRect& bounds) {
  if (particles_.empty()) return false;
  glm::vec2 lo(particles_.front().position), hi = lo;
  float biggest = 0.0f;
  for (const Particle& p : particles_) {
    lo = glm::min(lo, glm::vec2(p.position));
    hi = glm::max(hi, glm::vec2(p.position));
    // Size runs linearly from start to end, so the larger of the two covers any age.
    biggest = std::max(biggest, p.size * std::max(1.0f, endSizeFactor));
  }
  // A rotated square reaches sqrt(2)/2 of its side from its centre.
  bounds.min = lo - biggest * 0.7072f;
  bounds.max = hi + biggest * 0.7072f;
  return true;
}

void ParticleSystem::Draw(DrawList& list) {
  const Material::Slot* main = material_.Find(Material::MAIN_TEX);
  const Sprite* tex = main && main->sprite ? main->sprite.get() : DefaultFlake().get();
  // The hat shader needs a material in the key, which is null here, so such a system draws as a
  // plain sprite.
  ShaderKind shader = material_.shader() == ShaderKind::Hat ? ShaderKind::Sprite : material_.shader();
  BatchKey key{shader, tex->texture().get(), nullptr};
  glm::vec4 rect = tex->uvRect();
  auto layer = static_cast<float>(tex->layer());
  static const glm::vec2 UNIT[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  static const glm::vec2 CORNER[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (const Particle& p : particles_) {
    float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = p.size * (1.0f + (endSizeFactor - 1.0f) * f);
    glm::u8vec4 c = DrawList::PackColour(startColor + (endColor - startColor) * f);
    float a = p.rotation * DEG;
    // Folding the size into the sine and cosine turns and scales each corner in one step.
    float cs = std::cos(a) * size, sn = std::sin(a) * size;
    DrawVertex* v = list.AddQuad(key);
    for (int i = 0; i < 4; ++i) {
      glm::vec2 k = CORNER[i];
      glm::vec2 at(p.position.x + k.x * cs - k.y * sn, p.position.y + k.x * sn + k.y * cs);
      v[i] = DrawVertex{at, UNIT[i], rect, layer, c};
    }
  }
}

}  // namespace fl
