#pragma once
// A clue of the hunt lying on the snow: only a picture, seen or missed.

#include "engine/core/Component.h"

namespace fl {

class SpriteRenderer;

class QuillmoorClue : public Component {
 public:
  SpriteRenderer* spriteRenderer = nullptr;  // shows the clue's picture (authored)

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
