#pragma once
// The rank-up screen over the end of a run: the banner from the old rank to the new one and the reward of
// the new rank. Most ranks give a random item, unlocked for nothing and worn at once with "USE"; every
// sixth rank up to 60 opens four more challenge runs (rank 6 the challenge mountain itself), shown with
// "VIEW", which leaves for the challenge map at the new runs. The reward is given and saved when the
// screen opens, before the player presses anything; its buttons answer once the reveal has played.
//
// A run that gains several ranks shows the rank the player had before it and gives the new rank's
// reward; item rewards of the ranks passed over are made up at the next start of the game. The rank
// achievements (the challenge mountain, ranks 55 and 110) are reported for every such rank the run passed.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"

namespace fl {

class Animator;
class Button;
class RectTransform;
class SceneObject;
class Text;
class Transform;
class HatListElement;
class BodyListElement;
class GearListElement;
namespace ui {
class Image;
}

class RankRewardController : public Singleton<RankRewardController> {
 public:
  static constexpr const char* TypeName = "RankRewardController";

  // Ranks with an achievement of their own, and the achievements' numbers.
  static constexpr int CHALLENGE_RANK = 6;
  static constexpr int CHALLENGE_ACHIEVEMENT = 3;
  static constexpr int RANK_55 = 55;
  static constexpr int RANK_55_ACHIEVEMENT = 14;
  static constexpr int RANK_110 = 110;
  static constexpr int RANK_110_ACHIEVEMENT = 15;

  // --- Authored ------------------------------------------------------------------------------------
  Animator* rankUpAnimator = nullptr;
  Text* rankUpOldRankText = nullptr;
  Text* rankUpNewRankText = nullptr;
  Text* rankUpRewardText = nullptr;
  Transform* rankFill = nullptr;
  Text* rankText = nullptr;
  ui::Image* backing = nullptr;
  ui::Image* banner = nullptr;
  HatListElement* hatView = nullptr;
  BodyListElement* bodyView = nullptr;
  GearListElement* gearView = nullptr;
  SceneObject* challengeRoot = nullptr;
  Text* challengeText = nullptr;
  glm::vec4 challengeColor{0.86f, 0.3f, 0.26f, 1.0f};
  Text* useButtonText = nullptr;
  SceneObject* gearButton = nullptr;
  ui::Image* darkenLayer = nullptr;
  // The rank-up screen itself (the race's rank-up root), hidden once the player has closed it.
  SceneObject* rankUpScreen = nullptr;
  // The banner and the reward, shown when the rank-up starts (the screen itself comes up with the run's
  // results, while the rank bar fills).
  SceneObject* rankUpContent = nullptr;
  // The screen's two controls ("USE"/"VIEW" and the close), which answer once the reveal has played.
  Button* useButton = nullptr;
  Button* closeButton = nullptr;
  float answerDelay = 1.2f;
  glm::vec2 oldRankTextPosition{0.0f, -85.0f};
  float backingParkedX = 1400.0f;

  // --- State ---------------------------------------------------------------------------------------
  // (category, id) of the last item reward, category -1 when none was left to give.
  glm::ivec2 unlockID{-1, 0};
  // The last reward was a challenge unlock.
  bool challengeUnlock = false;
  // The reveal has played and the buttons answer.
  bool answering() const { return answering_; }
  // The rank the banner starts from.
  int shownOldRank() const { return shownOldRank_; }

  RankRewardController();

  // The run results have filled the rank bar: the banner and the reward of `rank`, the new rank.
  void RankUp(int rank);
  // The close control and the back key.
  void RankUpFinished();
  // "USE" wears the item reward; "VIEW" opens the challenge map at the new runs.
  void EquipUnlockItem();
  // Called from the rank-up's motion.
  void RewardChangeShoowsh();
  void RewardDing1();
  void RewardDing2();

  // The challenge runs a challenge reward of `rank` opens, numbered from 1 ("5-8" at rank 12).
  static std::string ChallengeRunsText(int rank);
  // The first challenge run (from 0) a challenge reward of `rank` opens.
  static int FirstNewChallengeRun(int rank);

  void Start() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void GiveItemReward();
  void GiveChallengeReward(int rank);
  void ReportRankAchievements(int oldRank, int rank);
  void DisableRankUpScreen();
  Sequence HoldButtons();
  void SetAnswering(bool answer);

  int rewardRank_ = 0;
  int shownOldRank_ = 0;
  // The rank of the last banner (or the rank at start): the next banner starts from it.
  int lastRank_ = -1;
  bool answering_ = true;
};

}  // namespace fl
