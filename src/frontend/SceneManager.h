#pragma once
// The screen flow: which root is on (splash, map, game, overlays) and the way between them, and the
// platform's back key. For now the game opens straight onto a race: leaving for the map only logs, and
// the back key knows only the race's rules (pause, resume, close the rank-up screen, leave a finished
// run). The other roots, their rules and sequences come with the map screen.

#include "foundation/Singleton.h"

namespace fl {

class SceneObject;

class SceneManager : public Singleton<SceneManager> {
 public:
  static constexpr const char* TypeName = "SceneManager";

  // A back key acted on blocks the next ones for this long, so a held key does not repeat.
  static constexpr float BACK_BUTTON_GUARD = 0.2f;

  SceneObject* mapRoot = nullptr;   // authored
  SceneObject* gameRoot = nullptr;  // authored: the slope, the skier and the race interface
  // Show the steering hint at the next race start; the race shows it and clears the request.
  bool forceShowTutorial = false;
  // The return to the map is under way.
  bool changingScenes = false;
  // Centre the story map on `currLevel` at the next map build.
  bool setMenuPos = false;
  int currLevel = 0;
  // Seconds until the back key may act again; it acts only once this is below 0.
  float backButtonTimer = 0.0f;

  void LoadLevel(int levelNum);
  void LoadEndless(bool hard);
  void LoadDailyRace();
  // Leaves the race for the map.
  void LoadMap(bool switchMountain, int switchTarget);
  void ShowControlOptions();
  void SetSwipeMode(bool swipe);
  // The back key was released: the first rule that matches the screen acts.
  void ManageBackButton();

  // The game starts with the stored mute setting applied.
  void Start() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
