#pragma once
// Our own screens of the game services, since the platform's are not on this machine: the achievements
// screen (all 30 with their progress, the ones not yet earned greyed) and the leaderboards screen (one
// board at a time, the player's best scores with their dates, the arrows stepping through all 43 boards).
// They read what the local services keep (LocalGameServices), so they show the same after a restart.
// Opening them prints "SCREEN achievements" and "SCREEN leaderboard".

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class SceneObject;
class Text;
namespace ui {
class Image;
}

class ServicesScreen : public Component {
 public:
  // --- Authored ------------------------------------------------------------------------------------
  SceneObject* root = nullptr;
  Text* title = nullptr;
  Text* subtitle = nullptr;
  // One row a line: its name, its value and its backing.
  std::vector<Text*> rowNames;
  std::vector<Text*> rowValues;
  std::vector<ui::Image*> rowBackings;
  SceneObject* previousButton = nullptr;
  SceneObject* nextButton = nullptr;
  glm::vec4 earnedColour{1.0f, 0.84f, 0.3f, 1.0f};
  glm::vec4 lockedColour{0.3f, 0.32f, 0.38f, 1.0f};
  glm::vec4 rowColour{0.2f, 0.25f, 0.37f, 1.0f};
  glm::vec4 textColour{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 greyText{0.6f, 0.63f, 0.7f, 1.0f};

  // Every board in the order the arrows step through: the rank, the endless boards, the challenge runs.
  static std::vector<std::string> Boards();
  // "YOU ARE READY" for "achievement_you_are_ready", "1. POCKET ROCKET" for a challenge run's board.
  static std::string DisplayName(const std::string& id);

  void ShowAchievements();
  void ShowBoard(const std::string& board);
  void StepBoard(int step);
  void Close();

  bool open() const;
  bool showingAchievements() const { return achievements_; }
  const std::string& board() const { return board_; }

  void RemapReferences(const CloneMap& map) override;

 private:
  void ClearRows(size_t from);
  bool achievements_ = false;
  std::string board_;
};

}  // namespace fl
