#pragma once
// The roadside billboard a story event puts up beside the course: an advert of the mountain's own
// businesses, always as the locals have improved it with a spray can. The event places it and calls
// AssignSprite for its picture; the race parks it out of sight when it leaves for the map.
//
// The picture is drawn from the billboard's own generator, so putting one up never disturbs the game's
// random sequence that lays the courses.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace fl {

class Sprite;
class SpriteRenderer;

class Billboard : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  SpriteRenderer* sprite = nullptr;  // found on the billboard's object when it wakes
  // Authored: the adverts as printed, and the same adverts defaced, entry for entry.
  std::vector<SpriteRef> billboardSprites;
  std::vector<SpriteRef> defacedBillboardSprites;

  void Awake() override;
  // Shows one of the defaced adverts, chosen among as many as there are adverts.
  void AssignSprite();
  // The entry last shown by AssignSprite, or -1.
  int shownEntry() const { return shown_; }

 private:
  float Dice();
  uint32_t dice_ = 0xB111B0A7u;
  int shown_ = -1;
};

}  // namespace fl
