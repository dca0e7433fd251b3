#pragma once
// The story's endings on its final run, and the hunters of hard-core endless.
//
// On the final run the player's own ending (`myEnding`: the bear, the helicopter gunship or the yeti) is
// put on the slope. When it kills the skier the ending plays: the kill (or the helicopter's conversation),
// the last conversation at the grave, the fade to black and the return to the map on the endless mountain
// with the credits open. Only then is the story completed ("endingCompleted"), which opens hard-core
// endless. A later start of the final run plays only the grave and the end.
//
// The final run's hunter is relentless until the story is completed: the bear's and the yeti's charges
// hold the skier's line and outrun any skier, the gunship's crosshair leads the skier, and a skier who
// comes near the finish line is taken there. The final run is never finished: it always ends in the
// ending.
//
// On hard-core endless the three hunters take turns: the yeti first, the next one after 8 seconds, then a
// change every 22 seconds (28 after the helicopter), never the same hunter twice in a row.

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"
#include "story/CharacterEvent.h"

namespace fl {

class SceneObject;
namespace ui {
class Image;
}

enum class EndingEnum { Bear = 0, Heli = 1, Yeti = 2 };

class EndingManager : public Singleton<EndingManager> {
 public:
  static constexpr const char* TypeName = "EndingManager";

  // The first hunter's turn on hard-core endless, a turn, and the helicopter's turn.
  static constexpr float CRAZY_FIRST_TURN = 8.0f;
  static constexpr float CRAZY_TURN = 22.0f;
  static constexpr float CRAZY_HELI_TURN = 28.0f;
  // Seconds of the helicopter's turn left when its sound starts fading, and the fade.
  static constexpr float HELI_FADE_LEFT = 8.0f;
  static constexpr float HELI_FADE = 4.0f;
  // The fade to black at the end of the game.
  static constexpr float FADE_SECONDS = 2.0f;
  // A skier this far above the final run's finish line is taken by its hunter there and then.
  static constexpr float LAST_STRETCH = 35.0f;

  // The hunters (authored templates): two chasers and the helicopter turret.
  SceneObject* bearTemplate = nullptr;
  SceneObject* yetiTemplate = nullptr;
  SceneObject* heliTemplate = nullptr;
  // The grave conversation of each ending (by EndingEnum), and the helicopter's before it.
  std::vector<CharacterEvent> endingEvents;
  CharacterEvent heliEvent;
  // The hunter on the slope now (a pooled object), or none.
  Handle<SceneObject> endingChaser;
  // The full-screen images of the fade to black.
  ui::Image* fadeOut = nullptr;
  ui::Image* fadeIn = nullptr;
  // The skier ran into a bear or yeti hunter on the endless mountain: the hunter goes after the body.
  bool crashedIntoBear = false;
  // Hard-core endless: seconds until the next hunter takes over; below 8 the hunter holds back.
  float crazyEndlessTimer = CRAZY_FIRST_TURN;
  // The skier's headstone (authored), put at the body for the grave's conversation.
  SceneObject* gravestone = nullptr;
  // The line marking the best endless run.
  Handle<SceneObject> endlessBestRunLine;
  // Set by tests: the ending this manager plays instead of the stored one; never saved.
  int endingOverride = -1;
  // The ending every manager plays instead of the stored one, for scripts (--ending); -1 for none.
  static void SetForcedEnding(int ending) { forcedEnding_ = ending; }
  // "bear", "heli" or "yeti" as an EndingEnum value, or -1.
  static int EndingNamed(std::string_view name);

  void StartFinalLevel(bool nextLevel);
  // The hunter killed the skier on the final run.
  void EndFinalLevel();
  void StartCrazyEndless();
  void CrashedIntoBearYetiEndless();

  // The ending played: the override, or the stored one.
  int ending() const;
  // Which hunter came last on hard-core endless: 0 the bear, 1 the yeti, 2 the helicopter.
  int lastCrazyChaser() const { return lastCrazyChaser_; }
  bool heliSoundActive() const { return heliSoundActive_; }
  // An ending is being played now.
  bool endingPlaying() const { return playing_; }
  // This hunter is the final run's own, hunting a skier whose story is not completed yet: it does not
  // miss (the charges and the gunship read it).
  bool FinalHunt(const SceneObject& hunter) const;

  void FixedUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  SceneObject* SpawnHunter(SceneObject* hunter, float offset);
  void RecycleHunter();
  void GuardTheFinish();
  Sequence KillSteps();
  Sequence KillSequence();
  Sequence HeliSequence();
  Sequence GraveScene();
  Sequence LaterGrave();
  Sequence EndOfGame();
  Sequence Playing(Sequence body);

  bool heliSoundActive_ = false;
  int lastCrazyChaser_ = 1;
  bool playing_ = false;
  // The hunter on the slope was put there by the final run (not by hard-core endless).
  bool finalHunt_ = false;
  static inline int forcedEnding_ = -1;
};

}  // namespace fl
