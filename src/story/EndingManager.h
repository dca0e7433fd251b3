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
  // The line marking the best endless run.
  Handle<SceneObject> endlessBestRunLine;

  void StartFinalLevel(bool nextLevel);
  // The hunter killed the skier on the final run.
  void EndFinalLevel();
  void StartCrazyEndless();
  void CrashedIntoBearYetiEndless();
};

}  // namespace fl
