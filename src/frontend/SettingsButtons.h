#pragma once
// The two switches of the settings: the sound (the "mute" preference, which sets the master volume) and
// the day and night cycle (the "lighting" preference, which switches the colour grading of the race and
// map cameras). Each shows its state with an icon and its words, when created, whenever it is shown and
// after every switch.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fl {

class Sprite;
class Text;
class Transform;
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

// A setting of a few values kept as an integer preference (the comfort settings: "gateShapes", "leftHanded",
// "steerSensitivity", "frameCap", "reduceMotion", "highContrast"). A press steps to the next
// value, round to the first; its words read "LABEL: VALUE". A stored value that is none of the values
// reads as the default.
class SettingChoice : public Component {
 public:
  std::string key;
  std::string label;
  std::vector<int> values;
  std::vector<std::string> names;  // one for each value
  int defaultValue = 0;
  Text* text = nullptr;
  // Turned to show what the touch-and-hold slide does at the chosen sensitivity: a quarter of an inch of
  // thumb turns it as far as it turns the skier.
  Transform* preview = nullptr;
  // Called after every press (the left-handed layout applies itself, say).
  std::function<void()> onChange;

  int Value() const;
  void SwitchState();
  void Refresh();

  void Awake() override { Refresh(); }
  void OnEnable() override { Refresh(); }
  void RemapReferences(const CloneMap& map) override;

  // The preview's turn, degrees, at a sensitivity in percent.
  static float PreviewDegrees(int percent);
};

// The settings' save buttons: export the whole store to the shelf (SaveShelf), and import the newest save
// there, once the player has seen what it holds and confirmed. A refused file shows why and changes
// nothing.
class SaveButtons : public Component {
 public:
  Text* status = nullptr;          // what was done, or what went wrong
  SceneObject* confirm = nullptr;  // the confirmation box, hidden until an import is asked for
  Text* confirmText = nullptr;

  void Export();
  void AskImport();
  void ConfirmImport();
  void CancelImport();

  void OnEnable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  std::string pending_;  // the file waiting for the player's answer
};

}  // namespace fl
