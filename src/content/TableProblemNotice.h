#pragma once
// What the player sees instead of a broken run when the level table of the mountain being played could
// not be read, or the row of the run being played was refused: the loader's message across the middle
// of the race screen, over a dark band. The label stays hidden while the current mountain has runs and
// the current run's row plays, so a missing challenge table never shows on a story run.

#include "engine/core/Component.h"

namespace fl {

class Scene;
class SceneObject;
class Text;
class Transform;

class TableProblemNotice : public Component {
 public:
  // The band and its label, switched on and off as a whole.
  SceneObject* panel = nullptr;
  Text* label = nullptr;

  // Whether the current mountain's runs could not be loaded: the loader has a problem to tell and no run of
  // this mountain to lay.
  static bool CurrentMountainHasNoRuns();
  // Whether the run being played is one whose row the loader refused.
  static bool CurrentRunRefused();

  void Update() override;

  // Builds the hidden notice on the race interface's canvas.
  static TableProblemNotice& Build(Scene& scene, Transform& canvas);
};

}  // namespace fl
