#pragma once
// The mountain map builder. For now it holds only which mountain is current: the map itself (trees, cliff
// tiles, run buttons and the lines between them, streamed around the last run played) comes with the map
// screen. The mountain switches set `currentMountain` and leave the map alone until then.

#include "foundation/Singleton.h"
#include "world/Mountain.h"

namespace fl {

class MapSpawner : public Singleton<MapSpawner> {
 public:
  static constexpr const char* TypeName = "MapSpawner";

  // The mountain shown on the map, and so the one whose runs are played.
  Mountain currentMountain = Mountain::story;

  // The current mountain, story when the scene has no map builder (a race on its own, in tests).
  static Mountain Current();

  void GenerateMap();
  void LoadButtons(bool refresh);
  void LoadCliffs(bool refresh);
  void LoadTrees(bool refresh);
  void RefreshMap(bool refreshCameraPos);
  void SetZenMountain();
  void SetChallangeMountain();
  void SetInfiniteMountain();
  void SwitchMountain();
};

}  // namespace fl
