#include "hazards/CorpseDeer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "hazards/SkidMarks.h"

namespace fl {

namespace {

// The carcass lies a little behind what stands on the slope, its skid mark behind it.
constexpr float CORPSE_DEPTH = 1.0f;
constexpr float MARK_DEPTH = 0.5f;
// The skid mark runs this far either side of the carcass, a pair of prints every MARK_STEP units.
constexpr float MARK_REACH = 40.0f;
constexpr float MARK_STEP = 1.8f;
// Each pair: one print a little right and above, one a little left and below.
constexpr glm::vec2 MARK_PAIR{0.4f, 0.17f};
// Out of sight between stories.
constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};

}  // namespace

void CorpseDeer::Create(glm::vec3 point) {
  CleanUp();
  transform().SetPosition({point.x, point.y, point.z + CORPSE_DEPTH});
  const glm::vec3 c = transform().position();
  for (float a = -MARK_REACH; a < MARK_REACH; a += MARK_STEP) {
    SpawnPrint({c.x + a + MARK_PAIR.x, c.y + MARK_PAIR.y, c.z + MARK_DEPTH});
    SpawnPrint({c.x + a - MARK_PAIR.x, c.y - MARK_PAIR.y, c.z + MARK_DEPTH});
  }
  // It came down from either side.
  glm::vec3 scale = transform().localScale();
  scale.x = Random::Range(0, 2) == 1 ? -1.0f : 1.0f;
  transform().SetLocalScale(scale);
}

void CorpseDeer::CleanUp() {
  transform().SetPosition(PARKED);
  SkidMarks::RecycleAll(FPList);
}

void CorpseDeer::RemapReferences(const CloneMap& map) {
  map.Remap(footPrintTemplate);
  FPList.clear();
}

void CorpseDeer::SpawnPrint(glm::vec3 position) {
  if (!SkidMarks::Spawn(footPrintTemplate, transform().parent(), position, FPList))
    Log::Warning("The deer carcass has no skid mark to leave.");
}

}  // namespace fl
