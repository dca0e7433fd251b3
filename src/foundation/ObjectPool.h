#pragma once
// The object pool: everything that exists in numbers (gate flags, trees, snow patches, cliff tiles, ski
// trails, footprints, path tiles, clues, yetis, deer, turrets, explosions) is spawned from here and
// recycled back instead of being destroyed, so a warm pool creates and frees nothing during play.
//
// A pool is keyed on its template (any scene object, usually one made with Scene::CreateTemplate). Idle
// instances belong to the pool: they are switched off and sit under the pool's own scene object. A live
// instance belongs to whoever spawned it until it is recycled. Recycling leaves everything but the
// parent and the active flag as it was; pooled classes reset themselves when they are switched on again.
//
// Every operation is static and goes through `instance()`, which finds the scene's pool or makes one.
// Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace fl {

// When the pools listed in `startupPools` are built.
enum class StartupPoolMode {
  Awake = 0,         // as soon as the pool component is created
  Start = 1,         // just before the pool's first frame
  CallManually = 2,  // only when CreateStartupPools is called
};

// A pool the scene's authors ask to have filled ahead of play.
struct StartupPool {
  int size = 0;
  Handle<SceneObject> original;
};

class ObjectPool : public Component {
 public:
  ObjectPool() = default;
  ObjectPool(StartupPoolMode mode, std::vector<StartupPool> pools);
  // A copy carries the authored settings only; its pools start empty.
  ObjectPool(const ObjectPool& other);

  // Authored.
  StartupPoolMode startupPoolMode = StartupPoolMode::Awake;
  std::vector<StartupPool> startupPools;

  void Awake() override;
  void Start() override;

  // The pool component in use: the remembered one while it lives, else the first active one in the
  // scene, else a new object "ObjectPool" at the origin carrying a fresh pool. None only when no scene runs.
  static ObjectPool* instance();

  // Builds the startup pools once, in the listed order.
  static void CreateStartupPools();
  // Registers a pool for the template and fills it with initialPoolSize switched-off copies. A template
  // that already has a pool is left as it is, whatever the size asked for.
  static void CreatePool(SceneObject* original, int initialPoolSize);

  // A live instance of the template under parent (none: at the root) with the given local position and
  // rotation. From a template without a pool this is a plain copy that the pool does not track.
  static SceneObject* Spawn(SceneObject* original, Transform* parent, const glm::vec3& position,
                            const glm::quat& rotation);
  // Back to its pool; an object that did not come out of a pool is destroyed instead.
  static void Recycle(SceneObject& object);
  // Into the template's idle list, whatever it was.
  static void Recycle(SceneObject& object, SceneObject& original);
  // Every live instance of the template, oldest spawn first.
  static void RecycleAll(SceneObject& original);
  // Every live instance of every template, oldest spawn first.
  static void RecycleAll();

  // What the pool holds, for the game's bookkeeping and for tests.
  static bool HasPool(const SceneObject& original);
  // Idle entries, oldest first; an entry whose object was destroyed meanwhile reads as none until a
  // spawn drops it.
  static std::vector<SceneObject*> GetPooled(const SceneObject& original);
  static int CountPooled(const SceneObject& original);
  // Live instances that came out of the template's pool, oldest spawn first.
  static std::vector<SceneObject*> GetSpawned(const SceneObject& original);
  static int CountSpawned(const SceneObject& original);
  static bool IsSpawned(const SceneObject& object);

  bool startupPoolsCreated() const { return startupPoolsCreated_; }

 private:
  // The idle instances of one template, oldest first. Taking from the front moves `head` instead of
  // shifting the list, and the storage is only ever reused, so a warm pool allocates nothing.
  struct IdleList {
    std::vector<Handle<SceneObject>> items;
    size_t head = 0;
    bool empty() const { return head == items.size(); }
    size_t size() const { return items.size() - head; }
    void PushBack(Handle<SceneObject> h);
    Handle<SceneObject> PopFront();
  };
  struct Pool {
    Handle<SceneObject> original;
    IdleList idle;
  };
  // A live instance and the pool it came from, threaded into a list in spawn order. Entries sit at the
  // index of the instance's registry slot, so finding one is a lookup and adding one allocates nothing
  // once the table has grown to the scene's size.
  struct Spawned {
    Handle<SceneObject> instance;
    Pool* pool = nullptr;  // none: the slot holds no entry
    uint32_t prev = NONE;
    uint32_t next = NONE;
  };
  static constexpr uint32_t NONE = 0xffffffffu;

  static uint64_t KeyOf(const SceneObject& o) { return (uint64_t{o.slot()} << 32) | o.generation(); }
  Pool* FindPool(const SceneObject& original);
  const Pool* FindPool(const SceneObject& original) const;
  Pool& AddPool(SceneObject& original);
  Spawned* FindSpawned(const SceneObject& object);
  void Track(SceneObject& object, Pool& pool);
  void Untrack(uint32_t slot);
  void RecycleInto(SceneObject& object, Pool& pool);
  template <class Fn>
  void CollectSpawned(Fn&& wanted);

  // Keyed by the template's identity; the order is only used for lookups.
  std::map<uint64_t, Pool> pooledObjects;
  std::vector<Spawned> spawnedObjects;
  uint32_t spawnedHead_ = NONE;
  uint32_t spawnedTail_ = NONE;
  bool startupPoolsCreated_ = false;

  inline static Handle<ObjectPool> instance_;
  // Scratch list of a RecycleAll; empty between calls (kept to reuse its storage).
  inline static std::vector<Handle<SceneObject>> tempList;
};

}  // namespace fl
