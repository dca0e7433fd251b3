#include "hazards/Corpse.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Helper2D.h"
#include "hazards/SkidMarks.h"
#include "story/Character.h"

namespace fl {

namespace {

// The wreck lies a little behind what stands on the slope, its skid mark behind it.
constexpr float CORPSE_DEPTH = 1.0f;
constexpr float MARK_DEPTH = 0.5f;
// The same long skid as the deer carcass: a pair of prints every MARK_STEP units either side.
constexpr float MARK_REACH = 40.0f;
constexpr float MARK_STEP = 1.8f;
constexpr glm::vec2 MARK_PAIR{0.4f, 0.17f};
// The skis and poles land anywhere within this distance of the wreck.
constexpr float SCATTER = 2.0f;
constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};

}  // namespace

void Corpse::Create(glm::vec3 point, const Character& victim) {
  transform().SetPosition({point.x, point.y, point.z + CORPSE_DEPTH});
  const glm::vec3 c = transform().position();
  for (float a = -MARK_REACH; a < MARK_REACH; a += MARK_STEP) {
    SpawnPrint({c.x + a + MARK_PAIR.x, c.y + MARK_PAIR.y, c.z + MARK_DEPTH});
    SpawnPrint({c.x + a - MARK_PAIR.x, c.y - MARK_PAIR.y, c.z + MARK_DEPTH});
  }
  glm::vec3 scale = transform().localScale();
  scale.x = Random::Range(0, 2) == 1 ? -1.0f : 1.0f;
  transform().SetLocalScale(scale);

  struct Part {
    SpriteRenderer* renderer;
    const SpriteRef* sprite;  // skis only
    glm::vec4 colour;
  };
  const GearDefinition& gear = victim.gear;
  const Part parts[] = {
      {leftSki, &gear.leftSki, gear.leftSkiColour},
      {rightSki, &gear.rightSki, gear.rightSkiColour},
      {leftPole, nullptr, gear.poleColour},
      {rightPole, nullptr, gear.poleColour},
  };
  for (const Part& part : parts) {
    if (part.renderer == nullptr) continue;
    if (part.sprite != nullptr && *part.sprite) part.renderer->sprite = *part.sprite;
    part.renderer->color = part.colour;
    Transform& t = part.renderer->transform();
    const glm::vec2 at = Random::InsideUnitCircle() * SCATTER;
    t.SetLocalPosition({at.x, at.y, t.localPosition().z});
    Helper2D::SetLocalEulerZ(t, static_cast<float>(Random::Range(0, 360)));
  }
}

void Corpse::CleanUp() {
  transform().SetPosition(PARKED);
  SkidMarks::RecycleAll(FPList);
}

void Corpse::RemapReferences(const CloneMap& map) {
  map.Remap(footPrintTemplate);
  map.Remap(leftSki);
  map.Remap(rightSki);
  map.Remap(leftPole);
  map.Remap(rightPole);
  FPList.clear();
}

void Corpse::SpawnPrint(glm::vec3 position) {
  if (!SkidMarks::Spawn(footPrintTemplate, transform().parent(), position, FPList))
    Log::Warning("The wreck has no skid mark to leave.");
}

}  // namespace fl
