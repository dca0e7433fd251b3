#include "foundation/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace fl {

void ObjectPool::IdleList::PushBack(Handle<SceneObject> h) {
  if (head == items.size()) {
    items.clear();
    head = 0;
  } else if (head > 0 && items.size() == items.capacity()) {
    // Reuse the taken front instead of growing the storage.
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
    head = 0;
  }
  items.push_back(h);
}

Handle<SceneObject> ObjectPool::IdleList::PopFront() {
  Handle<SceneObject> h = items[head++];
  if (head == items.size()) {
    items.clear();
    head = 0;
  }
  return h;
}

ObjectPool::ObjectPool(StartupPoolMode mode, std::vector<StartupPool> pools)
    : startupPoolMode(mode), startupPools(std::move(pools)) {}

ObjectPool::ObjectPool(const ObjectPool& other)
    : Component(other), startupPoolMode(other.startupPoolMode), startupPools(other.startupPools) {}

void ObjectPool::Awake() {
  instance_ = Handle<ObjectPool>(this);
  if (startupPoolMode == StartupPoolMode::Awake) CreateStartupPools();
}

void ObjectPool::Start() {
  if (startupPoolMode == StartupPoolMode::Start) CreateStartupPools();
}

ObjectPool* ObjectPool::instance() {
  if (ObjectPool* p = instance_.Get(); p != nullptr && !p->gameObject().destroyed()) return p;
  Scene* scene = Scene::Current();
  if (scene == nullptr) {
    Log::Error("ObjectPool: there is no running scene to hold a pool.");
    return nullptr;
  }
  if (ObjectPool* p = scene->Find<ObjectPool>()) {
    instance_ = Handle<ObjectPool>(p);
    return p;
  }
  SceneObject& object = scene->CreateObject("ObjectPool");
  object.transform().SetLocalPosition(glm::vec3(0.0f));
  object.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  object.transform().SetLocalScale(glm::vec3(1.0f));
  ObjectPool& pool = object.AddComponent<ObjectPool>();
  instance_ = Handle<ObjectPool>(&pool);
  return &pool;
}

void ObjectPool::CreateStartupPools() {
  ObjectPool* self = instance();
  if (self == nullptr || self->startupPoolsCreated_) return;
  self->startupPoolsCreated_ = true;
  // Copied first: building a pool may not touch the list, but an authored list is no place to iterate
  // while objects are being made.
  const std::vector<StartupPool> pools = self->startupPools;
  for (const StartupPool& p : pools) CreatePool(p.original.Get(), p.size);
}

ObjectPool::Pool* ObjectPool::FindPool(const SceneObject& original) {
  auto it = pooledObjects.find(KeyOf(original));
  return it == pooledObjects.end() ? nullptr : &it->second;
}

const ObjectPool::Pool* ObjectPool::FindPool(const SceneObject& original) const {
  auto it = pooledObjects.find(KeyOf(original));
  return it == pooledObjects.end() ? nullptr : &it->second;
}

ObjectPool::Pool& ObjectPool::AddPool(SceneObject& original) {
  Pool& pool = pooledObjects[KeyOf(original)];
  pool.original = Handle<SceneObject>(original);
  return pool;
}

void ObjectPool::CreatePool(SceneObject* original, int initialPoolSize) {
  ObjectPool* self = instance();
  if (original == nullptr || self == nullptr || self->FindPool(*original) != nullptr) return;
  Pool& pool = self->AddPool(*original);
  if (initialPoolSize <= 0) return;
  // Copies of a switched-off template are made switched off, so their OnEnable waits for their first spawn.
  const bool wasActive = original->activeSelf();
  original->SetActive(false);
  Scene& scene = original->scene();
  Transform& home = self->transform();
  // Copies come and go from the pool's list of children in the middle of a race, and the list keeps the
  // gaps they leave until half of it is gaps: room for twice what it holds, so a recycle never grows it.
  home.ReserveChildren(2 * static_cast<size_t>(home.childCount() + initialPoolSize));
  while (pool.idle.size() < static_cast<size_t>(initialPoolSize)) {
    SceneObject& copy = scene.Instantiate(*original, &home);
    pool.idle.PushBack(Handle<SceneObject>(copy));
  }
  // Room for as many again: copies made beyond a pool come home to it as well, and a recycle in the
  // middle of a race must not have to grow the pool's list of children.
  home.ReserveChildren(2 * static_cast<size_t>(home.childCount()));
  original->SetActive(wasActive);
}

ObjectPool::Spawned* ObjectPool::FindSpawned(const SceneObject& object) {
  const uint32_t slot = object.slot();
  if (slot >= spawnedObjects.size()) return nullptr;
  Spawned& s = spawnedObjects[slot];
  // A slot reused by another object still holds the old entry until it is overwritten.
  return s.pool != nullptr && s.instance.Get() == &object ? &s : nullptr;
}

void ObjectPool::Track(SceneObject& object, Pool& pool) {
  const uint32_t slot = object.slot();
  if (slot >= spawnedObjects.size())
    spawnedObjects.resize(std::max<size_t>(slot + 1, spawnedObjects.size() * 2));
  if (spawnedObjects[slot].pool != nullptr) Untrack(slot);  // a stale entry of a destroyed instance
  Spawned& s = spawnedObjects[slot];
  s.instance = Handle<SceneObject>(object);
  s.pool = &pool;
  s.prev = spawnedTail_;
  s.next = NONE;
  if (spawnedTail_ != NONE) {
    spawnedObjects[spawnedTail_].next = slot;
  } else {
    spawnedHead_ = slot;
  }
  spawnedTail_ = slot;
}

void ObjectPool::Untrack(uint32_t slot) {
  Spawned& s = spawnedObjects[slot];
  if (s.prev != NONE) {
    spawnedObjects[s.prev].next = s.next;
  } else {
    spawnedHead_ = s.next;
  }
  if (s.next != NONE) {
    spawnedObjects[s.next].prev = s.prev;
  } else {
    spawnedTail_ = s.prev;
  }
  s = Spawned{};
}

SceneObject* ObjectPool::Spawn(SceneObject* original, Transform* parent, const glm::vec3& position,
                               const glm::quat& rotation) {
  if (original == nullptr) {
    Log::Error("ObjectPool: Spawn was given no template.");
    return nullptr;
  }
  ObjectPool* self = instance();
  Pool* pool = self != nullptr ? self->FindPool(*original) : nullptr;
  if (pool == nullptr) {
    return &original->scene().InstantiateLocal(*original, parent, position, rotation);
  }
  // Idle entries destroyed meanwhile (a parent went, say) are dropped on the way.
  SceneObject* object = nullptr;
  while (object == nullptr && !pool->idle.empty()) {
    SceneObject* candidate = pool->idle.PopFront().Get();
    if (candidate != nullptr && !candidate->destroyed()) object = candidate;
  }
  if (object != nullptr) {
    // The parent first, so the position is relative to it; local values are kept across the move.
    object->transform().SetParent(parent, false);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalRotation(rotation);
    object->SetActive(true);
  } else {
    // Placed before it wakes, as a pooled instance is placed before it is switched on.
    object = &original->scene().InstantiateLocal(*original, parent, position, rotation);
  }
  self->Track(*object, *pool);
  return object;
}

void ObjectPool::RecycleInto(SceneObject& object, Pool& pool) {
  pool.idle.PushBack(Handle<SceneObject>(object));
  if (FindSpawned(object) != nullptr) Untrack(object.slot());
  object.transform().SetParent(&transform(), false);
  object.SetActive(false);
}

void ObjectPool::Recycle(SceneObject& object) {
  if (ObjectPool* self = instance()) {
    if (Spawned* s = self->FindSpawned(object)) {
      self->RecycleInto(object, *s->pool);
      return;
    }
  }
  object.scene().Destroy(object);
}

void ObjectPool::Recycle(SceneObject& object, SceneObject& original) {
  ObjectPool* self = instance();
  if (self == nullptr) return;
  Pool* pool = self->FindPool(original);
  if (pool == nullptr) {
    // Recycling into a template that was never pooled starts its pool rather than losing the object.
    Log::WarningF("ObjectPool: \"{}\" was recycled into \"{}\", which had no pool; it has one now.",
                  object.name(), original.name());
    pool = &self->AddPool(original);
  }
  self->RecycleInto(object, *pool);
}

template <class Fn>
void ObjectPool::CollectSpawned(Fn&& wanted) {
  tempList.clear();
  for (uint32_t slot = spawnedHead_; slot != NONE;) {
    Spawned& s = spawnedObjects[slot];
    const uint32_t next = s.next;
    SceneObject* object = s.instance.Get();
    if (object == nullptr || object->destroyed()) {
      Untrack(slot);  // destroyed while live: nothing left to recycle
    } else if (wanted(*s.pool)) {
      tempList.push_back(s.instance);
    }
    slot = next;
  }
}

void ObjectPool::RecycleAll(SceneObject& original) {
  ObjectPool* self = instance();
  if (self == nullptr) return;
  Pool* pool = self->FindPool(original);
  if (pool == nullptr) return;
  self->CollectSpawned([pool](const Pool& p) { return &p == pool; });
  for (const Handle<SceneObject>& h : tempList)
    if (SceneObject* o = h.Get()) self->RecycleInto(*o, *pool);
  tempList.clear();
}

void ObjectPool::RecycleAll() {
  ObjectPool* self = instance();
  if (self == nullptr) return;
  self->CollectSpawned([](const Pool&) { return true; });
  for (const Handle<SceneObject>& h : tempList) {
    SceneObject* o = h.Get();
    if (o == nullptr) continue;
    if (Spawned* s = self->FindSpawned(*o)) self->RecycleInto(*o, *s->pool);
  }
  tempList.clear();
}

bool ObjectPool::HasPool(const SceneObject& original) {
  const ObjectPool* self = instance();
  return self != nullptr && self->FindPool(original) != nullptr;
}

std::vector<SceneObject*> ObjectPool::GetPooled(const SceneObject& original) {
  std::vector<SceneObject*> out;
  const ObjectPool* self = instance();
  const Pool* pool = self != nullptr ? self->FindPool(original) : nullptr;
  if (pool == nullptr) return out;
  for (size_t i = pool->idle.head; i < pool->idle.items.size(); ++i) out.push_back(pool->idle.items[i].Get());
  return out;
}

int ObjectPool::CountPooled(const SceneObject& original) {
  const ObjectPool* self = instance();
  const Pool* pool = self != nullptr ? self->FindPool(original) : nullptr;
  return pool == nullptr ? 0 : static_cast<int>(pool->idle.size());
}

std::vector<SceneObject*> ObjectPool::GetSpawned(const SceneObject& original) {
  std::vector<SceneObject*> out;
  const ObjectPool* self = instance();
  const Pool* pool = self != nullptr ? self->FindPool(original) : nullptr;
  if (pool == nullptr) return out;
  for (uint32_t slot = self->spawnedHead_; slot != NONE; slot = self->spawnedObjects[slot].next) {
    const Spawned& s = self->spawnedObjects[slot];
    SceneObject* o = s.instance.Get();
    if (s.pool == pool && o != nullptr && !o->destroyed()) out.push_back(o);
  }
  return out;
}

int ObjectPool::CountSpawned(const SceneObject& original) {
  return static_cast<int>(GetSpawned(original).size());
}

bool ObjectPool::IsSpawned(const SceneObject& object) {
  ObjectPool* self = instance();
  return self != nullptr && self->FindSpawned(object) != nullptr;
}

}  // namespace fl
