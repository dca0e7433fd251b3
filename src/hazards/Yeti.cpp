#include "hazards/Yeti.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Animator.h"
#include "foundation/Helper2D.h"
#include "hazards/ActorLog.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "world/MapSpawner.h"

namespace fl {

void Yeti::Start() {
  if (Player* p = Player::Instance()) player = &p->transform();
  startPos = transform().position();
}

void Yeti::FixedUpdate() {
  const GM* gm = GM::Instance();
  if (player == nullptr || gm == nullptr || !gm->raceStarted) return;
  const glm::vec2 to = glm::vec2(player->position()) - glm::vec2(transform().position());
  const float length = glm::length(to);
  const glm::vec2 d = length < 0.00001f ? glm::vec2(0.0f) : to / length;
  // A fixed pull each step: it turns hard and is soon at its top speed.
  velocity += d * acceleration;
  if (glm::length(velocity) > maxSpeed) velocity = glm::normalize(velocity) * maxSpeed;
  const float dt = Time::fixedDeltaTime();
  transform().Translate({velocity.x * dt, velocity.y * dt, 0.0f});
  if (anim != nullptr) anim->SetFloat("Speed", glm::length(velocity));
  // The picture faces left; mirrored it faces right.
  if (velocity.x != 0.0f) Helper2D::SetLocalScaleX(transform(), velocity.x > 0.0f ? -1.0f : 1.0f);
}

void Yeti::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject().tag != "Player") return;
  GM* gm = GM::Instance();
  if (gm == nullptr || gm->raceComplete) return;
  ActorLog::Tell("yeti", "caught");
  // Caught is a crash, never a finish: on the story and challenge mountains a finished run would be
  // saved as won. The endless run ends with its results, as every crash there does.
  if (MapSpawner::Current() == Mountain::endless) gm->FinishRace();
  if (Player* p = Player::Instance(); p != nullptr && !p->hitObstacle)
    p->HitObstacle(transform().position(), false);
}

void Yeti::RemapReferences(const CloneMap& map) {
  map.Remap(player);
  map.Remap(anim);
}

void Yeti::ResetLevel() {
  transform().SetPosition(startPos);
  velocity = glm::vec2(0.0f);
}

}  // namespace fl
