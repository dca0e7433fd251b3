#pragma once
// The start-up splash. It covers every other screen for at least MIN_SECONDS and until the consent step
// has answered, then switches itself off, which opens the back key and the screens behind it. A failed
// consent step is logged and the splash still ends.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace fl {

class SceneObject;

class SplashController : public Component {
 public:
  static constexpr float MIN_SECONDS = 3.5f;

  // The settings' privacy-options button, offered only when the consent step says it is required.
  SceneObject* privacyButton = nullptr;

  bool waiting() const { return waiting_; }

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  Sequence Splash();
  bool waiting_ = false;
};

// The boot scene's loader: it starts loading the main scene "GameScene" in the background, looks once a
// frame whether it has loaded, and then logs "YOLO" and removes the boot camera and itself.
class SwitchScene : public Component {
 public:
  static constexpr const char* MAIN_SCENE = "GameScene";

  // Starts loading a scene by name; the function it returns says whether the load has finished.
  using Loader = std::function<std::function<bool()>(const char* name)>;
  static inline Loader loader;

  // The boot scene's camera.
  SceneObject* cam = nullptr;

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  Sequence Load();
};

}  // namespace fl
