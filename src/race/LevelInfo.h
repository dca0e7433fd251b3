#pragma once
// The run panel's heading: the run's number (and a challenge run's name), its goals or "COMPLETE" once
// they are reached, and on the endless mountain the best distance of the mode being skied.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

namespace ui {
class Image;
}
class Sprite;
class Text;

class LevelInfo : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  // Authored.
  Text* number = nullptr;
  Text* time = nullptr;
  Text* timeHard = nullptr;
  Text* endlessBest = nullptr;
  ui::Image* goldIcon = nullptr;
  ui::Image* hardIcon = nullptr;
  SpriteRef regular;
  SpriteRef hard;
  glm::vec4 regularColour{1.0f};
  glm::vec4 hardColour{1.0f};
  glm::vec4 goldColour{1.0f, 0.84f, 0.0f, 1.0f};
  // The challenge mountain's goal icon, shown by both goals of a challenge run.
  SpriteRef challengeNode;

  // Fills the panel for run num (shown as num + 1).
  void ShowLevel(int num);

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
