/*
 * Gives each object a registry slot on construction and takes it back on destruction. Freed slots
 * are reused, last freed first, and the generation tells a slot's old tenant from its new one.
 */
#include "engine/core/Object.h"

namespace fl {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
  static std::vector<Slot> slots;
  return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

void ObjectRegistry::Register(Object& o, uint32_t& slot, uint32_t& generation) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[slot].object = &o;
  generation = slots[slot].generation;
}

void ObjectRegistry::Unregister(uint32_t slot) {
  auto& s = Slots()[slot];
  s.object = nullptr;
  // Makes handles to the old object stale: one holding slot 3, generation 1 finds nothing once the
  // slot is at 2.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // 0 is reserved for "none"
  FreeSlots().push_back(slot);
}

Object* ObjectRegistry::Lookup(uint32_t slot, uint32_t generation) {
  const auto& slots = Slots();
  if (slot >= slots.size()) return nullptr;
  const Slot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

// A slot is either occupied or on the free list, so the difference is the live count.
size_t ObjectRegistry::LiveCount() { return Slots().size() - FreeSlots().size(); }

Object::Object() { ObjectRegistry::Register(*this, slot_, generation_); }
Object::Object(std::string name) : name_(std::move(name)) { ObjectRegistry::Register(*this, slot_, generation_); }
Object::Object(const Object& other) : name_(other.name_) { ObjectRegistry::Register(*this, slot_, generation_); }
// Slot and generation stay as they were, so handles to the assigned object remain valid.
Object& Object::operator=(const Object& other) {
  name_ = other.name_;
  return *this;
}
Object::~Object() { ObjectRegistry::Unregister(slot_); }

}  // namespace fl
