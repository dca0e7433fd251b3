/*
 * Compares the race's panels with their state one frame earlier and reports a panel in the frame
 * it turns on, so one that stays open gives one line.
 */
#include "frontend/ScreenWatch.h"

#include "engine/core/SceneObject.h"
#include "frontend/ScreenReport.h"
#include "race/GM.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {
bool IsOn(const SceneObject* o) {
  return o != nullptr && o->activeInHierarchy();
}
}  // namespace

void ScreenWatch::LateUpdate() {
  const bool paused = gm != nullptr && IsOn(gm->pausePanel);
  // The tutorial runs have a card of their own.
  const bool results = gm != nullptr && (IsOn(gm->options) || IsOn(gm->endRunPanelTutorial));
  // `paused` and `results` are true only with a non-null `gm`, so it can be read here without
  // another test.
  if (paused && !paused_) ScreenReport::Shown("pause", MapSpawner::Current(), gm->currentLevel);
  if (results && !results_) ScreenReport::Shown("results", MapSpawner::Current(), gm->currentLevel);
  // Stored after the comparisons; stored before them, no opening would be seen.
  paused_ = paused;
  results_ = results;
}

void ScreenWatch::RemapReferences(const CloneMap& map) {
  map.Remap(gm);
}

}  // namespace fl
