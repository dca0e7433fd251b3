#pragma once
// The run panel's heading: the run's number and its time goal. For now it shows the story and endless
// headings; challenge names and "COMPLETE" come with the level tables and the saved progress.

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

  // Fills the panel for run num (shown as num + 1).
  void ShowLevel(int num);

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
