#include "progress/InventoryManager.h"

namespace fl {
namespace {

template <class T>
const T* At(const std::vector<T>& list, int id) {
  return id >= 0 && static_cast<size_t>(id) < list.size() ? &list[static_cast<size_t>(id)] : nullptr;
}

}  // namespace

const HatDefinition* InventoryManager::CurrentHat() const {
  return At(hats, currHat);
}
const BodyDefinition* InventoryManager::CurrentBody() const {
  return At(bodies, currBody);
}
const GearDefinition* InventoryManager::CurrentGear() const {
  return At(gear, currGear);
}

}  // namespace fl
