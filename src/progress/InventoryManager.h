#pragma once
// The catalogue of cosmetic items and what the player wears. For now it holds the fields the race
// reads to dress the skier; the catalogue, the saved selection and the shop come with the wardrobe.

#include <vector>

#include <glm/vec3.hpp>

#include "foundation/Singleton.h"
#include "progress/ItemDefinitions.h"

namespace fl {

class InventoryManager : public Singleton<InventoryManager> {
 public:
  static constexpr const char* TypeName = "InventoryManager";

  std::vector<HatDefinition> hats;
  std::vector<BodyDefinition> bodies;
  std::vector<GearDefinition> gear;
  // Preset outfits: x = hat id, y = body id, z = gear id. A new player's first three unlocks give one.
  std::vector<glm::ivec3> gearSetArray;
  int currHat = 0;
  int currBody = 0;
  int currGear = 0;

  // The worn items, or none while the catalogue is empty or an id is out of range.
  const HatDefinition* CurrentHat() const;
  const BodyDefinition* CurrentBody() const;
  const GearDefinition* CurrentGear() const;
};

}  // namespace fl
