/*
 * Flies a pooled bird from switch-on to recycling. OnEnable redraws speeds, direction, timers and
 * picture, so a reused bird starts afresh, while its dice state and vertDir carry over. Update
 * then hands each frame's time to Fly, which moves, animates and finally recycles it.
 */
#include "hazards/Bird.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "skier/Player.h"

namespace fl {

float Bird::Dice() {
  dice_ ^= dice_ << 13;
  dice_ ^= dice_ >> 17;
  dice_ ^= dice_ << 5;
  // The top 24 bits fit a float exactly, so the result cannot round up to 1.
  return static_cast<float>(dice_ >> 8) / 16777216.0f;  // [0, 1)
}

void Bird::OnEnable() {
  // Each bird of a flock draws its own numbers: the dice are stirred by where it leaves from.
  const glm::vec3 p = transform().position();
  dice_ ^= static_cast<uint32_t>(static_cast<int>(p.y * 7.0f) * 2654435761u) ^ 0x9E37u;
  // The cast drops the fraction: a draw of 0.5 gives 3, plus 1 is 4, so a speed of 1.5 makes 6
  // units a second.
  xSpeed = speed * static_cast<float>(1 + static_cast<int>(Dice() * 6.0f));  // 1 to 6
  ySpeed = speed * static_cast<float>(1 + static_cast<int>(Dice() * 2.0f));  // 1 to 2
  const Player* player = Player::Instance();
  dir = player == nullptr || player->transform().position().x >= p.x ? 1 : -1;
  lifeSpan = LIFE_SPAN;
  flapTimer = Dice() * flapTimerBase;
  currentFrame = static_cast<int>(Dice() * 3.0f);
  if (shadow != nullptr) shadow->SetLocalPosition({0.0f, -SHADOW_DROP, 0.0f});
  ShowFrame();
}

void Bird::ShowFrame() {
  if (spriteRenderer == nullptr || spriteArray.empty()) return;
  spriteRenderer->sprite = spriteArray[static_cast<size_t>(currentFrame) % spriteArray.size()];
}

void Bird::Fly(float t) {
  glm::vec3 p = transform().position();
  p.x += xSpeed * t * static_cast<float>(dir);
  p.y += ySpeed * t * static_cast<float>(vertDir);
  if (shadow != nullptr) {
    glm::vec3 s = shadow->localPosition();
    s.y -= t;  // the bird climbs away from its shadow
    shadow->SetLocalPosition(s);
  }
  transform().SetPosition(p);
  // The shadow is a child, so its world height is right only once the bird has moved; the depth is
  // read from it then and set by a second SetPosition. A shadow at y -20 gives z -2.
  if (shadow != nullptr) {
    p.z = shadow->position().y * 0.1f;
    transform().SetPosition(p);
  }
  xSpeed += 2.0f * t * speed;
  ySpeed += 4.0f * t * speed;
  flapTimer -= t;
  if (flapTimer < 0.0f) {
    currentFrame = (currentFrame + 1) % 3;
    ShowFrame();
    flapTimer = flapTimerBase;
  }
  lifeSpan -= t;
  if (lifeSpan < 0.0f) ObjectPool::Recycle(gameObject());
}

void Bird::Update() {
  Fly(Time::deltaTime());
}

void Bird::RemapReferences(const CloneMap& map) {
  map.Remap(shadow);
  map.Remap(spriteRenderer);
}

}  // namespace fl
