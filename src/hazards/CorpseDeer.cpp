#include "hazards/CorpseDeer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/ObjectPool.h"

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
constexpr glm::vec3 MARK_SCALE{2.0f, 2.2f, 0.0f};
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
  for (SceneObject* print : FPList) {
    if (print != nullptr && !print->destroyed()) ObjectPool::Recycle(*print);
  }
  FPList.clear();
}

void CorpseDeer::RemapReferences(const CloneMap& map) {
  map.Remap(footPrintTemplate);
  FPList.clear();
}

void CorpseDeer::SpawnPrint(glm::vec3 position) {
  if (footPrintTemplate == nullptr) {
    Log::Warning("The deer carcass has no skid mark to leave.");
    return;
  }
  // Beside the carcass on the slope, not on it: flipping the carcass leaves the mark as it is.
  SceneObject* print = ObjectPool::Spawn(footPrintTemplate, transform().parent(), glm::vec3(0.0f),
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (print == nullptr) return;
  print->transform().SetPosition(position);
  print->transform().SetLocalScale(MARK_SCALE);
  FPList.push_back(print);
}

}  // namespace fl
