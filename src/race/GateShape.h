#pragma once
// The shape on a gate's flag for players who do not tell red from blue ("gateShapes"): a triangle
// pointing the way past the flag, left on a red flag and right on a blue one. Hidden with the setting
// off and while the flag lies knocked over.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace fl {

class Pole;
class SpriteRenderer;

class GateShape : public Component {
 public:
  Pole* pole = nullptr;                // authored: the flag it sits on
  SpriteRenderer* renderer = nullptr;  // authored: the shape's picture

  void OnEnable() override { Refresh(); }
  void LateUpdate() override {
    if (!Engine::NothingDrawn()) Refresh();  // a picture only
  }
  void Refresh();
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
