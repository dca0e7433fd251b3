#pragma once
// The screen flow: which root is on (splash, map, game, overlays) and the way between them. For now the
// game opens straight onto a race, so leaving for the map only logs; the roots and their sequences come
// with the map screen.

#include "foundation/Singleton.h"

namespace fl {

class SceneManager : public Singleton<SceneManager> {
 public:
  static constexpr const char* TypeName = "SceneManager";

  // Show the steering hint at the next race start; the race shows it and clears the request.
  bool forceShowTutorial = false;
  // The return to the map is under way.
  bool changingScenes = false;
  // Centre the story map on `currLevel` at the next map build.
  bool setMenuPos = false;
  int currLevel = 0;

  void LoadLevel(int levelNum);
  void LoadEndless(bool hard);
  void LoadDailyRace();
  // Leaves the race for the map.
  void LoadMap(bool switchMountain, int switchTarget);
  void ShowControlOptions();
  void SetSwipeMode(bool swipe);
};

}  // namespace fl
