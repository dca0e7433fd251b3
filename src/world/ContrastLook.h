#pragma once
// A snow patch's picture for the player's contrast setting: with "highContrast" on, ice and deep snow
// wear their high-contrast pictures (dark striped ice, grey spotted powder), plainly apart from the snow
// and from each other in brightness and texture. The picture is chosen each time the patch is laid.

#include <memory>

#include "engine/core/Component.h"

namespace fl {

class Sprite;
class SpriteRenderer;

class ContrastLook : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;
  SpriteRenderer* renderer = nullptr;  // authored
  SpriteRef usual;                     // authored
  SpriteRef contrast;                  // authored

  void OnEnable() override { Refresh(); }
  void Refresh();
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
