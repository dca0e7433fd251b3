/*
 * Forwards to ObjectPool's static operations and fills in the arguments a caller leaves out: no
 * parent, zero position, no rotation, an empty pool. A component overload takes the component's
 * scene object, calls the matching scene-object overload and, for Spawn, looks up the component on
 * the result. No state is kept here, so pooling rules and tracking stay with ObjectPool.
 */
#pragma once
// Short forms of the pool's operations, called on a template or an instance. Each comes for a scene object
// and for any component type C, where the component stands for its scene object; the component forms of
// Spawn hand back the C found on the spawned object.
//
//   ObjectPoolExtensions::CreatePool(flagTemplate, 10);
//   Flag* flag = ObjectPoolExtensions::Spawn(flagTemplate, gates, position);
//   ObjectPoolExtensions::Recycle(*flag);

#include <concepts>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "foundation/ObjectPool.h"

namespace fl {

// Takes the templates out of overload resolution for arguments that are not components; Component
// itself also qualifies.
template <class C>
concept PooledComponent = std::derived_from<C, Component>;

class ObjectPoolExtensions {
 public:
  // Size 0 registers the template without making copies. Spawn then creates instances on demand
  // and tracks them, so Recycle keeps them for reuse; without a pool they would be untracked and
  // destroyed.
  static void CreatePool(SceneObject& original) { ObjectPool::CreatePool(&original, 0); }
  static void CreatePool(SceneObject& original, int initialPoolSize) {
    ObjectPool::CreatePool(&original, initialPoolSize);
  }

  static SceneObject* Spawn(SceneObject& original, Transform* parent, const glm::vec3& position,
                            const glm::quat& rotation) {
    return ObjectPool::Spawn(&original, parent, position, rotation);
  }
  static SceneObject* Spawn(SceneObject& original, Transform* parent, const glm::vec3& position) {
    return ObjectPool::Spawn(&original, parent, position, Identity());
  }
  // With no parent the object sits at the scene's root, so its local position is also its world
  // position.
  static SceneObject* Spawn(SceneObject& original, const glm::vec3& position, const glm::quat& rotation) {
    return ObjectPool::Spawn(&original, nullptr, position, rotation);
  }
  // Zero and identity are local values, so the object lands on the parent's own origin and turns
  // with it.
  static SceneObject* Spawn(SceneObject& original, Transform* parent) {
    return ObjectPool::Spawn(&original, parent, glm::vec3(0.0f), Identity());
  }
  static SceneObject* Spawn(SceneObject& original, const glm::vec3& position) {
    return ObjectPool::Spawn(&original, nullptr, position, Identity());
  }
  static SceneObject* Spawn(SceneObject& original) {
    return ObjectPool::Spawn(&original, nullptr, glm::vec3(0.0f), Identity());
  }

  // Takes a live instance, not the template: an object the pool does not list as spawned is
  // destroyed.
  static void Recycle(SceneObject& object) { ObjectPool::Recycle(object); }
  static void RecycleAll(SceneObject& original) { ObjectPool::RecycleAll(original); }

  template <PooledComponent C>
  static void CreatePool(C& original) {
    CreatePool(original.gameObject());
  }
  template <PooledComponent C>
  static void CreatePool(C& original, int initialPoolSize) {
    CreatePool(original.gameObject(), initialPoolSize);
  }

  template <PooledComponent C>
  static C* Spawn(C& original, Transform* parent, const glm::vec3& position, const glm::quat& rotation) {
    // The whole scene object is spawned, with its other components, and the caller gets a pointer
    // to the C on it.
    return ComponentOf<C>(Spawn(original.gameObject(), parent, position, rotation));
  }
  template <PooledComponent C>
  static C* Spawn(C& original, Transform* parent, const glm::vec3& position) {
    return ComponentOf<C>(Spawn(original.gameObject(), parent, position));
  }
  template <PooledComponent C>
  static C* Spawn(C& original, const glm::vec3& position, const glm::quat& rotation) {
    return ComponentOf<C>(Spawn(original.gameObject(), position, rotation));
  }
  template <PooledComponent C>
  static C* Spawn(C& original, Transform* parent) {
    return ComponentOf<C>(Spawn(original.gameObject(), parent));
  }
  template <PooledComponent C>
  static C* Spawn(C& original, const glm::vec3& position) {
    return ComponentOf<C>(Spawn(original.gameObject(), position));
  }
  template <PooledComponent C>
  static C* Spawn(C& original) {
    return ComponentOf<C>(Spawn(original.gameObject()));
  }

  template <PooledComponent C>
  static void Recycle(C& object) {
    // Switches off and takes back the component's entire scene object, not just the component.
    Recycle(object.gameObject());
  }
  template <PooledComponent C>
  static void RecycleAll(C& original) {
    // The component must sit on the template itself. A spawned instance has its own identity, so
    // passing one normally finds no pool and recycles nothing.
    RecycleAll(original.gameObject());
  }

 private:
  // The quaternion's w comes first in this constructor, so these values mean no rotation.
  static glm::quat Identity() { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
  template <class C>
  static C* ComponentOf(SceneObject* object) {
    // The lookup goes by type alone, so if a template carries two C components, the one passed to
    // Spawn does not decide which is returned.
    return object != nullptr ? object->GetComponent<C>() : nullptr;
  }
};

}  // namespace fl
