#pragma once
// The backdrop of the map: the mountain's name, three layers of mountains and a sky dressed for the
// current mountain (clouds over the story mountain, the volcano's lip and smoke on the challenge one),
// moved at different rates as the map scrolls so the ranges behind the summit drift apart, and scaled
// to fit the screen's proportions once the window has settled.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "foundation/Singleton.h"

namespace fl {

class ParticleSystem;
class SceneObject;
class Sprite;
class SpriteRenderer;
class Transform;
namespace ui {
class Image;
}

class MountainController : public Singleton<MountainController> {
 public:
  static constexpr const char* TypeName = "MountainController";
  using SpriteRef = std::shared_ptr<const Sprite>;

  // Seconds after the controller is made that the layers are fitted to the screen.
  static constexpr float SETUP_DELAY = 0.5f;
  // How far each layer follows the view (0 keeps to the map, 1 would keep to the screen).
  static constexpr float LAYER2_FOLLOW = 0.05f;
  static constexpr float LAYER3_FOLLOW = 0.1f;
  static constexpr float LAYER4_FOLLOW = 0.15f;
  static constexpr float LAYER4_RAISE = 38.0f;
  static constexpr float SKY_FOLLOW = 0.3f;
  static constexpr float SKY_DROP = -200.0f;
  // Far down the mountain the sky goes back behind the snow.
  static constexpr float SKY_NEAR_Z = 6.0f;
  static constexpr float SKY_FAR_Z = 20.0f;
  static constexpr float SKY_FAR_BELOW = -300.0f;
  // The proportions the layers are authored for: a 9:16 portrait screen.
  static constexpr float AUTHORED_RATIO = 16.0f / 9.0f;

  // --- Authored ----------------------------------------------------------------------------------------
  ui::Image* logoTextImage = nullptr;
  SpriteRef nameText, challengeText, endlessText;
  SpriteRenderer* mountainLayer1Image = nullptr;
  SpriteRenderer* mountainLayer2Image = nullptr;
  SpriteRenderer* mountainLayer3Image = nullptr;
  SpriteRef zenLayer1, challengeLayer1, endlessLayer1;
  SpriteRef zenLayer2, challengeLayer2, endlessLayer2;
  SpriteRef zenLayer3, challengeLayer3, endlessLayer3;
  SpriteRenderer* skyImage = nullptr;
  SpriteRef zenSky, challengeSky, endlessSky;
  SceneObject* volcanoBackLip = nullptr;
  ParticleSystem* volcanoEmitter = nullptr;
  Transform* mountainLayer1 = nullptr;
  Transform* mountainLayer2 = nullptr;
  Transform* mountainLayer3 = nullptr;
  Transform* mountainLayer4 = nullptr;
  Transform* sky = nullptr;
  Transform* cameraTarget = nullptr;
  std::vector<SpriteRenderer*> clouds;

  MountainController();

  void SetMountainImages();
  // Fits the layers to the screen's proportions.
  void SetupMountainTop();
  // For a screen of x by y pixels, r = x / y: the smallest whole m >= 1 for which r * m is a whole number
  // to two decimals, with r * m rounded to two decimals (halves to even): (r * m, m).
  static glm::vec2 GetAspectRatio(int x, int y);
  // The layers' scale factor for a screen `height` by `width` pixels: 1 on a 9:16 portrait screen.
  static float LayerScaleFor(int height, int width);

  void Awake() override;
  void FixedUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // The layers' authored scales, multiplied afresh at each fitting.
  glm::vec3 authoredScale_[4]{};
  bool scalesKept_ = false;
};

}  // namespace fl
