#pragma once
// The settings switch of the control mode: "S" for swipe (flick to ski), "T" for touch and hold. It
// reads the stored choice when it is first shown and writes the choice back whenever it shows a state;
// the skier takes it up at the next run start.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class Text;
namespace ui {
class Image;
}

class InputButton : public Component {
 public:
  static constexpr const char* PREF_KEY = "SwipeMode";

  // Authored.
  glm::vec4 trueColour{1.0f, 1.0f, 1.0f, 1.0f};   // the image's tint in swipe mode
  glm::vec4 falseColour{1.0f, 1.0f, 1.0f, 1.0f};  // the image's tint in touch mode
  ui::Image* buttonImage = nullptr;
  Text* buttonText = nullptr;

  // Flips the stored mode and shows it (the button's press handler).
  void SwitchInput();
  // Shows a mode and stores it.
  void ShowMode(bool swipe);
  // The stored mode: swipe only when the preference holds true (absent reads as touch mode).
  static bool StoredSwipeMode();

  void Start() override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
