#pragma once
// The two switches of the settings: the sound (the "mute" preference, which sets the master volume) and
// the day and night cycle (the "lighting" preference, which switches the colour grading of the race and
// map cameras). Each shows its state with an icon and its words, when created, whenever it is shown and
// after every switch.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace fl {

class Sprite;
class Text;
namespace ui {
class Image;
}

class SoundButton : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;
  ui::Image* icon = nullptr;
  Text* text = nullptr;
  SpriteRef onSprite;
  SpriteRef offSprite;
  std::string onString = "SOUND ON";
  std::string offString = "SOUND OFF";

  void SwitchState();
  void Refresh();

  void Awake() override { Refresh(); }
  void OnEnable() override { Refresh(); }
  void RemapReferences(const CloneMap& map) override;
};

class LightingButton : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;
  static constexpr const char* TEXT_ON = "DAY/NIGHT CYCLE: ON";
  static constexpr const char* TEXT_OFF = "DAY/NIGHT CYCLE: OFF";
  static constexpr const char* TEXT_LINE_2 = "DISABLING IMPROVES PERFORMANCE";

  ui::Image* icon = nullptr;
  Text* text = nullptr;
  Text* line2 = nullptr;
  SpriteRef onSprite;
  SpriteRef offSprite;

  void SwitchState();
  void Refresh();

  void Awake() override { Refresh(); }
  void OnEnable() override { Refresh(); }
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
