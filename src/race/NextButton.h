#pragma once
// The run panel's next-run button: "NEXT", or "LOCKED" when the next run is not open yet.

#include <memory>

#include "engine/core/Component.h"

namespace fl {

class Button;
namespace ui {
class Image;
}
class Sprite;
class Text;

class NextButton : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  // Authored.
  ui::Image* icon = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
  SpriteRef nextIcon;
  SpriteRef lockedIcon;

  void Lock();
  void Unlock();

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
