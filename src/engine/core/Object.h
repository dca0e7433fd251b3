#pragma once
// Every scene object and component is an Object with a slot in one registry.
// A Handle is the slot index plus the slot's generation, so a handle to an
// object that has been destroyed reads as none — the game's "if it still
// exists" checks on pooled entries depend on it.

#include <cstdint>
#include <string>
#include <vector>

namespace fl {

class Object {
 public:
  Object();
  explicit Object(std::string name);
  // A copy is a new object: it gets its own slot and keeps only the name.
  Object(const Object& other);
  Object& operator=(const Object& other);
  virtual ~Object();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

 private:
  std::string name_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// The registry of live objects. Engine-internal; game code uses Handle.
class ObjectRegistry {
 public:
  static Object* Lookup(uint32_t slot, uint32_t generation);
  static size_t LiveCount();

 private:
  friend class Object;
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeSlots();
  static void Register(Object& o, uint32_t& slot, uint32_t& generation);
  static void Unregister(uint32_t slot);
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) {
    if (object != nullptr) {
      slot_ = object->slot();
      generation_ = object->generation();
    }
  }
  Handle(T& object) : Handle(&object) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(ObjectRegistry::Lookup(slot_, generation_));
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) {
    return a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 = none
};

}  // namespace fl
