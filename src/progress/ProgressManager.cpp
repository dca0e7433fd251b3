#include "progress/ProgressManager.h"

namespace fl {

// Nothing is recorded or saved until the saved progress exists: every result reads as neither a first
// completion nor a first gold.
void ProgressManager::FinishLevel(int /*levelNumber*/, bool /*APlus*/, float /*timeDiff*/,
                                  bool& firstComplete, bool& firstGold) {
  firstComplete = false;
  firstGold = false;
}

void ProgressManager::FinishChallengeLevel(int /*levelNumber*/, float /*time*/, bool& firstComplete,
                                           bool& firstGold) {
  firstComplete = false;
  firstGold = false;
}

void ProgressManager::FinishEndlessLevel(int /*distance*/, bool /*hard*/, bool& firstGold, bool& firstRed,
                                         bool& newBest) {
  firstGold = false;
  firstRed = false;
  newBest = false;
}

void ProgressManager::SaveEventData(const CharacterEvent* /*e*/) {}

void ProgressManager::GetMoney(int ammount) {
  currency += ammount;
}

int ProgressManager::GetRank() const {
  return 0;
}

float ProgressManager::GetRankBarFill() const {
  return 0.0f;
}

int ProgressManager::GetChallengeHighest() const {
  return 0;
}

bool ProgressManager::IsChallengeEasyComplete(int /*run*/) const {
  return false;
}

bool ProgressManager::IsChallengeHardComplete(int /*run*/) const {
  return false;
}

bool ProgressManager::IsAPlus(int /*run*/) const {
  return false;
}

}  // namespace fl
