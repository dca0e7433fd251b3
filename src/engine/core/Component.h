#pragma once
// The base of every behaviour in the game. A component sits on one scene
// object and receives the engine's hooks while it is enabled and its object is
// active in the hierarchy:
//
//   Awake       once, the first time its object is active (at creation if it is)
//   OnEnable    each time it becomes enabled and active
//   Start       once, just before the first frame in which it is enabled and active
//   FixedUpdate each physics step
//   Update      each frame
//   LateUpdate  each frame, after every Update and every frame sequence
//   OnDisable   each time it stops being enabled and active
//   OnDestroy   when it is destroyed (only if it had woken)
//   OnTriggerEnter / OnTriggerExit  contacts, after the physics step
//   OnApplicationFocus  the window gained or lost focus
//
// Within one pass components run in creation order, so runs are reproducible.
//
// Declaring one: derive from Component (directly or through a game base such
// as Singleton<T>) and keep the class copyable: templates are instantiated by
// copying their components. A component whose fields point into its own
// template (a child's renderer, say) overrides RemapReferences so the copy
// points into the copy.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace fl {

class SceneObject;
class Transform;
class Collider2D;
class CloneMap;

namespace detail {
// Each component type that is looked up gets a small number of its own: the index of the scene's list
// of that type, and the key of an object's remembered lookups.
size_t NextComponentTypeSlot();
template <class T>
size_t ComponentTypeSlot() {
  static const size_t slot = NextComponentTypeSlot();
  return slot;
}
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  virtual void OnTriggerExit(Collider2D& /*other*/) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void RemapReferences(const CloneMap& /*map*/) {}

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // Destroyed, waiting for the end of the frame to be freed.
  bool destroyed() const { return destroyed_; }

  // Timed sequences owned by this component. A sequence runs its first step at
  // once and ends when the component is switched off or destroyed.
  SequenceHandle StartSequence(Sequence sequence, std::string_view name = {});
  void StopSequence(std::string_view name);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  // Delayed calls by name, in game time. A name must have been registered.
  void Invoke(std::string_view name, float delaySeconds);
  void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;
  // Calls a registered method now; false when the name is unknown.
  bool CallByName(std::string_view name);

 protected:
  template <auto Method>
  void RegisterInvokable(std::string name);

 private:
  friend class SceneObject;
  friend class Scene;

  using Invoker = void (*)(Component&);
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  static constexpr uint8_t kHookFixedUpdate = 1;
  static constexpr uint8_t kHookUpdate = 2;
  static constexpr uint8_t kHookLateUpdate = 4;
  static constexpr uint8_t kAllHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate;
  // The per-frame hooks class T overrides, read from where name lookup finds them: a hook still
  // declared by Component itself is not overridden. (A hook that cannot be named from here, being
  // overloaded or private, counts as overridden.)
  template <class T>
  static constexpr uint8_t HooksOf();

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool liveEnabled_ = false;  // the last OnEnable has not been matched by an OnDisable
  bool destroyed_ = false;
  bool inScene_ = false;
  bool startQueued_ = false;
  int sequenceCount_ = 0;  // live timed sequences it owns, so switching off skips the search
  uint64_t serial_ = 0;    // registration order in the scene (0: not in one)
  // Which of the per-frame hooks its class overrides (kHook* bits), so the passes skip the rest.
  uint8_t hooks_ = kAllHooks;
  Cloner cloner_ = nullptr;
  std::vector<std::pair<std::string, Invoker>> invokables_;
};

template <class T>
constexpr uint8_t Component::HooksOf() {
  using Hook = void (Component::*)();
  uint8_t mask = 0;
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) mask |= kHookFixedUpdate;
  } else {
    mask |= kHookFixedUpdate;
  }
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) mask |= kHookUpdate;
  } else {
    mask |= kHookUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) mask |= kHookLateUpdate;
  } else {
    mask |= kHookLateUpdate;
  }
  return mask;
}

namespace detail {
template <class T>
struct MethodClass;
template <class C>
struct MethodClass<void (C::*)()> {
  using type = C;
};
}  // namespace detail

template <auto Method>
void Component::RegisterInvokable(std::string name) {
  using C = typename detail::MethodClass<decltype(Method)>::type;
  Invoker fn = [](Component& c) { (static_cast<C&>(c).*Method)(); };
  for (auto& [n, f] : invokables_) {
    if (n == name) {
      f = fn;
      return;
    }
  }
  invokables_.emplace_back(std::move(name), fn);
}

}  // namespace fl
