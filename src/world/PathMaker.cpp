/*
 * Lays the trail by moving a cursor, currentYVal and currentXVal, down the slope one unit at a
 * time. Update hands the camera's height to Step, which asks LineX for the gate line, adds Jitter,
 * spawns a mark and lowers the cursor. The same call then recycles marks from the front of
 * tileList, which works because marks are appended from top to bottom. ResetPath reads the run's
 * start point, so that must be set before it is called.
 */
#include "world/PathMaker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "frontend/SceneManager.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "world/MapSpawner.h"

namespace fl {

void PathMaker::Awake() {
  // Room for every mark of the pool, so laying them never grows the list.
  tileList.reserve(POOL_SIZE * 2);
  if (pathTileTemplate != nullptr) ObjectPool::CreatePool(pathTileTemplate, POOL_SIZE);
}

void PathMaker::ResetPath() {
  for (SceneObject* tile : tileList) {
    if (tile != nullptr && !tile->destroyed()) ObjectPool::Recycle(*tile);
  }
  tileList.clear();
  if (pathTileTemplate != nullptr) ObjectPool::RecycleAll(*pathTileTemplate);
  const GM* gm = GM::Instance();
  const glm::vec2 start = gm != nullptr ? gm->currentLevelStartPoint : glm::vec2(0.0f);
  currentYVal = start.y + REACH;
  currentXVal = start.x;
}

int PathMaker::Jitter() {
  // These shifts keep a nonzero state nonzero, so the sequence cannot stick at zero. Bit 16 then
  // picks -1 or 0.
  dice_ ^= dice_ << 13;
  dice_ ^= dice_ >> 17;
  dice_ ^= dice_ << 5;
  return (dice_ >> 16) % 2 == 0 ? -1 : 0;
}

float PathMaker::LineX(float y) const {
  const GM* gm = GM::Instance();
  if (gm == nullptr || gm->poleList.empty()) return currentXVal;
  const std::vector<Pole*>& poles = gm->poleList;
  size_t i = 0;
  while (i + 1 < poles.size() && poles[i]->transform().position().y > y) ++i;
  const glm::vec3 b = poles[i]->transform().position();
  // Above the first gate the line runs from the last mark, one unit higher than the cursor. With
  // the cursor at 15, the last x at 0 and the gate at x 21, y -5, the result is 1/21 of the way, x
  // 1.
  if (i == 0) return Helper2D::Map(y, currentYVal + 1.0f, b.y, currentXVal, b.x);
  const Pole& a = *poles[i - 1];
  const glm::vec3 ap = a.transform().position();
  float from = ap.x, to = b.x;
  // The upper gate's colour shifts both ends: a red gate at x 4 followed by a gate at x -2 gives a
  // line from 3 to -1.
  if (a.colour == FlagColour::red) {
    from -= 1.0f;
    to += 1.0f;
  } else if (a.colour == FlagColour::blue) {
    from += 1.0f;
    to -= 1.0f;
  }
  return Helper2D::Map(y, ap.y, b.y, from, to);
}

void PathMaker::Step(float cameraY) {
  // Stepped on the map too, where the race's manager is put away.
  const GM* gm = GM::IfPresent();
  if (gm != nullptr && !gm->poleList.empty() && pathTileTemplate != nullptr) {
    const Pole& last = *gm->poleList.back();
    const bool endless = MapSpawner::Current() == Mountain::endless;
    // With the cursor at 15 and the camera at 0, marks are laid at heights 15 down to -14, thirty
    // in all.
    while (currentYVal > cameraY - REACH) {
      const glm::vec3 lastAt = last.transform().position();
      float x;
      if (currentYVal > lastAt.y) {
        x = LineX(currentYVal);
      } else if (!endless) {
        x = lastAt.x;
      } else {
        break;  // the next batch of gates will carry the trail on
      }
      const glm::vec3 at{x + static_cast<float>(Jitter()), currentYVal, MARK_Z};
      SceneObject* tile =
          ObjectPool::Spawn(pathTileTemplate, gameRoot, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      // Kept without the jitter, so the sideways shifts do not add up from mark to mark.
      currentXVal = x;
      if (tile != nullptr) tileList.push_back(tile);
      currentYVal -= 1.0f;
    }
  }
  size_t gone = 0;
  while (gone < tileList.size() && (tileList[gone] == nullptr || tileList[gone]->destroyed() ||
                                    tileList[gone]->transform().position().y > cameraY + REACH)) {
    if (tileList[gone] != nullptr && !tileList[gone]->destroyed()) ObjectPool::Recycle(*tileList[gone]);
    ++gone;
  }
  if (gone > 0) tileList.erase(tileList.begin(), tileList.begin() + static_cast<std::ptrdiff_t>(gone));
}

void PathMaker::Update() {
  if (const SceneManager* scenes = SceneManager::Instance(); scenes != nullptr && scenes->changingScenes)
    return;
  const Camera* camera = Camera::main();
  if (camera == nullptr) return;
  Step(camera->transform().position().y);
}

void PathMaker::RemapReferences(const CloneMap& map) {
  map.Remap(gameRoot);
  map.Remap(pathTileTemplate);
  tileList.clear();
}

void PathTile::Start() {
  if (spriteArray.empty()) return;
  SpriteRenderer* renderer = gameObject().GetComponent<SpriteRenderer>();
  if (renderer == nullptr) return;
  // Which picture follows from where the mark was first laid, so a run looks the same every time.
  const glm::vec3 p = transform().position();
  // The casts to unsigned make negative coordinates and large products wrap in a defined way.
  const uint32_t h = static_cast<uint32_t>(static_cast<int>(p.y)) * 73856093u ^
                     static_cast<uint32_t>(static_cast<int>(p.x)) * 19349663u;
  renderer->sprite = spriteArray[h % spriteArray.size()];
}

}  // namespace fl
