#pragma once
// Sizes a card's backing to what the card shows: from the card's top down to the lowest of its widgets
// that is switched on and has something to show (a label with text, a picture, a button). The run card
// is short before the start, with just the run and its goal, and grows when the race fills in the results.

#include "engine/core/Component.h"

namespace fl {

class RectTransform;

class CardFit : public Component {
 public:
  // Authored: the card whose widgets are measured (the backing is one of its children and is skipped).
  RectTransform* card = nullptr;
  // Canvas units kept below the lowest widget.
  float padding = 40.0f;

  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
