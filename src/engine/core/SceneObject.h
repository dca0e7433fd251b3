#pragma once
// A scene object: a name, a layer, a tag, an active flag, a transform and its
// components. Objects are made by the Scene (CreateObject, CreateTemplate,
// Instantiate) and owned by it. A template is an authored prototype held
// outside the running scene: it receives no hooks and is only copied.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Noted.h"
#include "engine/core/Transform.h"

namespace fl {

class Scene;

// Counts the changes of every object's layer.
struct LayerChanges {
  static void Note() { ++count; }
  inline static uint64_t count = 0;
};

class SceneObject final : public Object {
 public:
  SceneObject(Scene& scene, std::string name, bool isTemplate);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  bool isTemplate() const { return isTemplate_; }
  bool destroyed() const { return destroyed_; }

  Noted<int, LayerChanges> layer = 0;
  std::string tag = "Untagged";
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent is active; templates never are.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // Searches this object, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same appended to `out`, which keeps its memory from call to call.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    CollectInChildren(*this, includeInactive, out);
  }
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  Component& Attach(std::unique_ptr<Component> c, Component::Cloner cloner);
  void OnParentChanged();
  // Wakes a component of an active object: Awake once, then OnEnable if it is
  // enabled, and queues its Start.
  void ActivateComponent(Component& c);
  // OnDisable if the component had been switched on, and its sequences end.
  void DeactivateComponent(Component& c);
  // Brings activeInHierarchy up to date below this object and runs the
  // enable/disable hooks that follow from it.
  void RefreshActive();

  template <class T>
  static void CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<T*>& out);

  // Forgets the remembered lookups: a component was added or destroyed.
  void ForgetLookups() {
    for (Lookup& l : lookups_) l.key = 0;
    transform_.NoteComponentsChanged();
  }

  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // The last few GetComponent answers by type (key 0: empty), so the interface's layout and the game's
  // per-frame lookups of an object's own parts skip the search; forgotten whenever the list changes.
  struct Lookup {
    uint32_t key = 0;
    void* found = nullptr;
  };
  mutable Lookup lookups_[4];
  mutable uint8_t nextLookup_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroyed_ = false;
  bool suspendActivation_ = false;  // while Instantiate is still building the copy
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from fl::Component");
  Component::Cloner cloner = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
  }
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->hooks_ = Component::HooksOf<T>();
  return static_cast<T&>(Attach(std::move(component), cloner));
}

template <class T>
T* SceneObject::GetComponent() const {
  const uint32_t key = static_cast<uint32_t>(detail::ComponentTypeSlot<T>()) + 1;
  for (const Lookup& l : lookups_)
    if (l.key == key) return static_cast<T*>(l.found);
  T* found = nullptr;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      found = t;
      break;
    }
  }
  Lookup& l = lookups_[nextLookup_];
  nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % std::size(lookups_));
  l = {key, found};
  return found;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
void SceneObject::CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<T*>& out) {
  if (!includeInactive && !o.isTemplate_ && !o.activeInHierarchy_) return;
  if (!includeInactive && o.isTemplate_ && !o.activeSelf_) return;
  o.GetComponents(out);
  for (Transform* child : o.transform_.children())
    CollectInChildren(child->gameObject(), includeInactive, out);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  // The first that CollectInChildren would list, found without making the list.
  if (!includeInactive && !isTemplate_ && !activeInHierarchy_) return nullptr;
  if (!includeInactive && isTemplate_ && !activeSelf_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_.children())
    if (T* found = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> all;
  CollectInChildren(*this, includeInactive, all);
  return all;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

// Maps each object of a template to its copy while Instantiate runs, so a
// copied component can point at the copy's own children.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
  Object* Find(const Object* original) const {
    for (const auto& [o, c] : pairs_)
      if (o == original) return c;
    return nullptr;
  }
  template <class T>
  void Remap(T*& field) const {
    if (field == nullptr) return;
    if (Object* c = Find(field)) field = static_cast<T*>(c);
  }
  template <class T>
  void Remap(Handle<T>& field) const {
    if (T* p = field.Get()) {
      if (Object* c = Find(p)) field = Handle<T>(static_cast<T*>(c));
    }
  }
  // A transform is remapped through its scene object.
  void Remap(Transform*& field) const;

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

}  // namespace fl
