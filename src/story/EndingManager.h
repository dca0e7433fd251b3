#pragma once
// The story's endings on its final run, and the hunters of hard-core endless. For now no ending plays and
// no hunter is ever on the slope.

#include "engine/core/Object.h"
#include "foundation/Singleton.h"

namespace fl {

class SceneObject;

class EndingManager : public Singleton<EndingManager> {
 public:
  static constexpr const char* TypeName = "EndingManager";

  // The hunter on the slope now (a pooled object), or none.
  Handle<SceneObject> endingChaser;
  // The skier ran into a bear or yeti hunter on the endless mountain: the hunter goes after the body.
  bool crashedIntoBear = false;
  // Hard-core endless: seconds until the next hunter takes over; below 8 the hunter holds back.
  float crazyEndlessTimer = 0.0f;
  // The line marking the best endless run.
  Handle<SceneObject> endlessBestRunLine;

  void StartFinalLevel(bool nextLevel);
  // The hunter killed the skier on the final run.
  void EndFinalLevel();
  void StartCrazyEndless();
  void CrashedIntoBearYetiEndless();
};

}  // namespace fl
