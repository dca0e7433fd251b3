#pragma once
// One run button on the map: the run's number, its picture (a story run, a hard story run or a challenge
// run) and a tint for how far the player has got, and the tap that starts the run. The map sets
// `levelNum` when it places the button and again as it slides the button to other runs; each set
// refreshes the look.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class MapButton;
class Sprite;
class Text;
namespace ui {
class Image;
}

class MapLevelButton : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  // The latest run reached stands out this much larger.
  static constexpr float CURRENT_SCALE = 1.3f;
  // The story's last run, shown as perfect once the ending is done.
  static constexpr int FINAL_RUN = 840;

  // Looked up on the object when it is created when not set: the child label, the button, the image.
  Text* text = nullptr;
  MapButton* button = nullptr;
  ui::Image* image = nullptr;

  glm::vec4 challengeOpenColour{1.0f};
  glm::vec4 challengeEasyColour{1.0f};
  glm::vec4 challengeHardColour{1.0f};
  glm::vec4 challengeInactiveColour{1.0f};
  glm::vec4 activeColour{1.0f};
  glm::vec4 completeColour{1.0f};
  glm::vec4 inactiveColour{1.0f};
  glm::vec4 hardActiveColour{1.0f};
  glm::vec4 hardCompleteColour{1.0f};
  glm::vec4 hardInactiveColour{1.0f};
  glm::vec4 perfectColour{1.0f};
  SpriteRef normalSprite;
  SpriteRef hardSprite;
  SpriteRef skullSprite;

  int levelNum() const { return levelNum_; }
  // Stores the run and refreshes the look.
  void SetLevelNum(int n);
  void RefreshState() { SetLevelNum(levelNum_); }
  // The tap: starts the run unless the touch scrolled the map.
  void LoadLevel();

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void FindParts();
  void Inactive(bool challenge);

  int levelNum_ = 0;
  glm::vec4 currActiveColour_{1.0f};
  glm::vec4 currCompleteColour_{1.0f};
  glm::vec4 currInactiveColour_{1.0f};
};

}  // namespace fl
