#pragma once
// A development aid for scenes built to try one piece of the game: when such a scene has no race of its
// own, the game's scene "GameScene" is loaded on top of it so the piece can be skied.

#include <functional>

#include "engine/core/Component.h"

namespace fl {

class Scene;

class TestLevel : public Component {
 public:
  static constexpr const char* GAME_SCENE = "GameScene";

  // Builds the game's scene into the given one. Set by the program that owns the scenes; while none is
  // set, the request is only logged.
  static inline std::function<void(Scene&)> loadGameScene;

  void Awake() override;
};

}  // namespace fl
