#pragma once
// The one message box of the game: the characters' word when the player reaches for something still
// locked. It shows its message over whatever screen is up until it is closed (its button, a tap on the
// dimmed screen around it, or the back key).

#include <string>

#include "foundation/Singleton.h"

namespace fl {

class SceneObject;
class Text;

class Prompt : public Singleton<Prompt> {
 public:
  static constexpr const char* TypeName = "Prompt";

  Text* message = nullptr;
  SceneObject* promptRoot = nullptr;

  void DisplayPrompt(const std::string& s);
  void ClosePrompt();
  bool open() const;

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
