#include "world/MapSpawner.h"

#include "engine/core/Scene.h"

namespace fl {

namespace {
// The remembered builder, so the per-step reads of the current mountain search the scene only once.
Handle<MapSpawner> current;
}  // namespace

Mountain MapSpawner::Current() {
  MapSpawner* spawner = current.Get();
  if (spawner == nullptr || spawner->gameObject().destroyed()) {
    const Scene* scene = Scene::Current();
    spawner = scene != nullptr ? scene->Find<MapSpawner>() : nullptr;
    current = Handle<MapSpawner>(spawner);
  }
  return spawner != nullptr ? spawner->currentMountain : Mountain::story;
}

// The map itself comes with the map screen; until then these build nothing.
void MapSpawner::GenerateMap() {}
void MapSpawner::LoadButtons(bool /*refresh*/) {}
void MapSpawner::LoadCliffs(bool /*refresh*/) {}
void MapSpawner::LoadTrees(bool /*refresh*/) {}
void MapSpawner::RefreshMap(bool /*refreshCameraPos*/) {}

void MapSpawner::SetZenMountain() {
  currentMountain = Mountain::story;
  SwitchMountain();
}

void MapSpawner::SetChallangeMountain() {
  currentMountain = Mountain::challenge;
  SwitchMountain();
}

void MapSpawner::SetInfiniteMountain() {
  currentMountain = Mountain::endless;
  SwitchMountain();
}

void MapSpawner::SwitchMountain() {
  LoadButtons(true);
  LoadCliffs(true);
  LoadTrees(true);
}

}  // namespace fl
