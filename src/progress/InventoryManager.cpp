/*
 * Keeps the worn hat, body and gear ids valid against the catalogue and the owned-item arrays.
 * Awake runs LoadSelection, which reads each id from the preferences, passes it through Wearable
 * and saves all three again if one had to change. The Current getters turn the ids into catalogue
 * entries and give null for an id out of range.
 */
#include "progress/InventoryManager.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "progress/ProgressManager.h"

namespace fl {
namespace {

template <class T>
const T* At(const std::vector<T>& list, int id) {
  return id >= 0 && static_cast<size_t>(id) < list.size() ? &list[static_cast<size_t>(id)] : nullptr;
}

// Indexed by kind, so the order must match HAT, BODY, GEAR, as must the array of worn ids in
// LoadSelection.
const char* const SELECTION_KEYS[] = {"currHat", "currBody", "currGear"};

// The owned-item array of a kind, or none when there is no saved progress to ask.
const std::vector<bool>* OwnedOf(int kind) {
  const ProgressManager* progress = ProgressManager::Instance();
  if (progress == nullptr) return nullptr;
  switch (kind) {
    case InventoryManager::HAT:
      return &progress->hatsUnlockedArray;
    case InventoryManager::BODY:
      return &progress->bodiesUnlockedArray;
    case InventoryManager::GEAR:
      return &progress->gearUnlockedArray;
    default:
      return nullptr;
  }
}

bool Owns(const std::vector<bool>* owned, int id) {
  // Without saved progress every item counts as owned. With it, an id past the end of the owned
  // array counts as not owned.
  if (owned == nullptr) return true;
  return id >= 0 && static_cast<std::size_t>(id) < owned->size() && (*owned)[static_cast<std::size_t>(id)];
}

}  // namespace

void InventoryManager::Awake() {
  LoadSelection();
}

int InventoryManager::CountOf(int kind) const {
  switch (kind) {
    case HAT:
      return static_cast<int>(hats.size());
    case BODY:
      return static_cast<int>(bodies.size());
    case GEAR:
      return static_cast<int>(gear.size());
    default:
      return 0;
  }
}

// With four items of which 1 and 2 are owned, id 2 stays 2, while 3, 9 and -1 all become 1.
int InventoryManager::Wearable(int kind, int id) const {
  const int count = CountOf(kind);
  // Nothing to check against yet: the catalogue comes with the scene.
  if (count == 0) return id;
  const std::vector<bool>* owned = OwnedOf(kind);
  if (id >= 0 && id < count && Owns(owned, id)) return id;
  for (int i = 0; i < count; ++i) {
    if (Owns(owned, i)) return i;
  }
  return 0;
}

void InventoryManager::LoadSelection() {
  int* worn[] = {&currHat, &currBody, &currGear};
  bool changed = false;
  for (int kind = HAT; kind <= GEAR; ++kind) {
    const int saved = Prefs::GetInt(SELECTION_KEYS[kind], 0);
    const int wearable = Wearable(kind, saved);
    if (wearable != saved) {
      Log::WarningF("The saved {} {} cannot be worn; wearing {} instead", SELECTION_KEYS[kind], saved,
                    wearable);
      changed = true;
    }
    *worn[kind] = wearable;
  }
  if (changed) SaveSelection();
}

void InventoryManager::SaveSelection() const {
  Prefs::Transaction transaction;
  Prefs::SetInt("currHat", currHat);
  Prefs::SetInt("currBody", currBody);
  Prefs::SetInt("currGear", currGear);
  transaction.Commit();
}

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
