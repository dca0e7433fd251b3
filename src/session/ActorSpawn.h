#pragma once
// --spawn NAME: puts an actor on a story or challenge run once it is laid, for scripts and tests.
//
//   yeti-charge         the yeti's cross charges
//   yeti-chase          the simple pursuer, heading straight for the skier
//   bear                the chaser in the bear's look
//   helicopter-flyover  the helicopter crossing the slope
//   helicopter-drop     the helicopter flying in and dropping Gary, who skis to the skier
//   gunship             the gunship of the final runs
//   ai-skier            the scripted skier skis to the skier, then down the run until the yeti eats it
//
// The entrances of the helicopter drop and the scripted skier are story moments: the run waits for them,
// as it waits for a conversation. Each notable moment of an actor is told to the listener (the headless
// session prints it as "ACTOR <name> <event> t=<seconds>").

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace fl {

class GameScene;

class ActorSpawn : public Component {
 public:
  static constexpr std::string_view NAMES[] = {
      "yeti-charge", "yeti-chase", "bear", "helicopter-flyover", "helicopter-drop", "gunship", "ai-skier"};
  static bool Known(std::string_view name);

  // Puts the actor on the laid run; false (with the reason logged) for an unknown name or the endless
  // mountain.
  bool Place(GameScene& game, const std::string& name);

  void FixedUpdate() override;

 private:
  void HoldStart(bool hold);
  std::string name_;
  bool waitingForEntrance_ = false;
  bool exitStarted_ = false;
};

}  // namespace fl
