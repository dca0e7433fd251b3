#pragma once
// The sink for the game's run statistics: the race, the control chooser and the adverts report events here.
// The game sends no statistics anywhere, so every event is accepted and dropped; the calls stay so that a
// statistics service could be attached in one place. The manager's object is marked to outlive a scene
// change.

#include <string>

#include "foundation/Singleton.h"

namespace fl {

class GameStats : public Singleton<GameStats> {
 public:
  static constexpr const char* TypeName = "GameStats";

  // Authored; no event reads them while nothing is sent.
  bool analyticsActive = false;
  std::string dataSet;

  void Awake() override;
  void OnEnable() override;

  void InitialControlChoiceSend(bool isFinger);
  void ControlChoiceChangeSend(bool isFinger);
  void LevelFailed(int levelNumber);
  void LevelCompleted(int levelNumber, bool APlus, bool alreadyAPlussed, float timeDiff);
  void ChallengeLevelCompleted(int levelNumber, float time, float prevTime, float yellowTime, float redTime);
  void AdShown();
  void RewardedAdShown(bool larry);
};

}  // namespace fl
