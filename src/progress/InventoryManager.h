#pragma once
// The wardrobe's catalogue of cosmetic items and what the skier wears. An item's id is its index in
// its kind's array, and the owned-item arrays of the saved progress are indexed by those ids, so a
// kind holds at most ProgressManager::ITEMS_PER_KIND items and item 0 of each kind is the look every
// player starts with.
//
// The worn items are saved under "currHat", "currBody" and "currGear". They are read when the manager
// wakes, after the saved progress is loaded: a saved id the player does not own, or one past the end
// of the catalogue, is replaced by the first item of that kind the player owns (item 0 for anyone, as
// every player owns it), or 0 when none is owned, and saved at once. An inventory whose catalogue is
// still empty checks nothing: it wears nothing until the catalogue is filled.

#include <vector>

#include <glm/vec3.hpp>

#include "foundation/Singleton.h"
#include "progress/ItemDefinitions.h"

namespace fl {

class InventoryManager : public Singleton<InventoryManager> {
 public:
  static constexpr const char* TypeName = "InventoryManager";

  // Item kinds as the progress counts them.
  static constexpr int HAT = 0;
  static constexpr int BODY = 1;
  static constexpr int GEAR = 2;

  std::vector<HatDefinition> hats;
  std::vector<BodyDefinition> bodies;
  std::vector<GearDefinition> gear;
  // Preset outfits: x = hat id, y = body id, z = gear id. A new player's first three unlocks give one.
  std::vector<glm::ivec3> gearSetArray;
  int currHat = 0;
  int currBody = 0;
  int currGear = 0;

  // Reads the worn items.
  void Awake() override;

  // Reads "currHat", "currBody" and "currGear" (0 when absent) and puts right any the player cannot
  // wear, saving the corrected ids at once.
  void LoadSelection();
  // Writes the three worn ids together.
  void SaveSelection() const;

  // Number of items of a kind in the catalogue (0 for an unknown kind).
  int CountOf(int kind) const;

  // The worn items, or none while the catalogue is empty or an id is out of range.
  const HatDefinition* CurrentHat() const;
  const BodyDefinition* CurrentBody() const;
  const GearDefinition* CurrentGear() const;

 private:
  // The id of `kind` to wear instead of `id`, or `id` itself when it can be worn.
  int Wearable(int kind, int id) const;
};

}  // namespace fl
