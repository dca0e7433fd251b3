#pragma once
// Picks which picture an object shows, once, when it is created: a fixed one (SpriteNum set by the scene's
// authors) or one drawn from [min, max). The challenge mountain has its own set of pictures, so the same
// object looks windswept there.

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace fl {

class Sprite;
class SpriteRenderer;

class RandomSprite : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  // The story and endless mountains' pictures, and the challenge mountain's.
  std::vector<SpriteRef> spriteArray;
  std::vector<SpriteRef> challengeSpriteArray;
  // 1-based picture shown; 0 = none chosen yet, and then the authored picture stays.
  int SpriteNum = 0;
  // A draw from min to max - 1 when min is above 0 and nothing is chosen.
  int min = 0;
  int max = 0;
  // None: the renderer on the same object.
  SpriteRenderer* spriteRenderer = nullptr;

  // Shows picture num (1-based) of the current mountain's set.
  void SwitchSprite(int num);

  void Awake() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Show();
};

}  // namespace fl
