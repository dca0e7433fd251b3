#include "race/GameStats.h"

namespace fl {

void GameStats::Awake() {
  DontDestroyOnLoad(gameObject());
}

void GameStats::OnEnable() {
  DontDestroyOnLoad(gameObject());
}

// Nothing is sent: the events are accepted and dropped.
void GameStats::InitialControlChoiceSend(bool /*isFinger*/) {}
void GameStats::ControlChoiceChangeSend(bool /*isFinger*/) {}
void GameStats::LevelFailed(int /*levelNumber*/) {}
void GameStats::LevelCompleted(int /*levelNumber*/, bool /*APlus*/, bool /*alreadyAPlussed*/,
                               float /*timeDiff*/) {}
void GameStats::ChallengeLevelCompleted(int /*levelNumber*/, float /*time*/, float /*prevTime*/,
                                        float /*yellowTime*/, float /*redTime*/) {}
void GameStats::AdShown() {}
void GameStats::RewardedAdShown(bool /*larry*/) {}

}  // namespace fl
