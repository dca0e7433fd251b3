#pragma once
// The scene owns every scene object and template, runs the hook passes in
// creation order, schedules timed sequences and delayed calls, and destroys
// objects at the end of the frame.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

namespace fl {

class StepInterpolation;

struct SequenceRun {
  uint64_t id = 0;
  Sequence::CoHandle root;
  std::coroutine_handle<> current;
  Component* owner = nullptr;
  std::string name;
  SequenceWait wait;
  bool finished = false;
  bool cancelled = false;
  bool running = false;
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene of the running engine (the last one made and not yet gone).
  static Scene* Current();

  // A new object in the running scene (under parent if given). An object made
  // under a template's object becomes part of that template.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A new template root, held outside the running scene.
  SceneObject& CreateTemplate(std::string name);

  // Copies an object or template with its children, components and authored
  // fields. The copy keeps the original's own active flag, so a copy of a
  // switched-off template is made switched off and wakes only when switched on.
  SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent = nullptr);
  // As Instantiate, placed in its parent's space (local position and rotation) before anything on it
  // wakes, so its Awake and OnEnable already see where it stands.
  SceneObject& InstantiateLocal(const SceneObject& original, Transform* parent,
                                const glm::vec3& localPosition, const glm::quat& localRotation);

  // Deferred to the end of the frame; the object and its children read as
  // destroyed for handles only then.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Destroys at once. Never call it on an object whose hook is running.
  void DestroyImmediate(SceneObject& object);

  // The first component of type T, in creation order, on an active object.
  // The scene keeps a list of the components of each type FindAll has been
  // asked for, brought up to date as components are added and destroyed, so
  // a lookup reads that list instead of testing every component. (Find of a
  // type with no list goes through the components once: that is how the
  // managers are found, and they remember it.)
  template <class T>
  T* Find() const;
  // Every component of type T in creation order (on active objects only unless includeInactive).
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const;
  // The same into `out` (cleared first), which keeps its memory from call to call.
  template <class T>
  void FindAll(std::vector<T*>& out, bool includeInactive = false) const;
  // Makes the list of T now, for a type looked up every frame once the game is under way, so the
  // first lookup (a touch in the middle of a race) does not have to.
  template <class T>
  void KeepListOf() const {
    ListOf<T>();
  }
  // The first active root-or-child object with this name.
  SceneObject* FindObject(std::string_view name) const;

  // Frame passes, called by the engine's frame loop.
  void BeginFrame();
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void ResumeFrameSequences();
  void ResumeStepSequences();
  void RunInvokes();
  void FlushDestroyed();
  void BroadcastFocus(bool hasFocus);
  // Last thing of every physics step: each StepInterpolation records where its object stands.
  void RunAfterStep();

  // The interpolations of the running scene's objects, in the order they woke.
  const std::vector<StepInterpolation*>& stepInterpolations() const { return stepInterpolations_; }

  // Timed sequences.
  SequenceHandle StartSequence(Component& owner, Sequence sequence, std::string_view name);
  void StopSequences(Component& owner, std::string_view name);
  void StopSequence(uint64_t id);
  void StopAllSequences(Component& owner);
  bool IsSequenceRunning(uint64_t id) const;
  size_t runningSequenceCount() const;
  SequenceRun* currentRun() const { return currentRun_; }
  // True while the scene is being destroyed (the game is quitting): hooks run one last time.
  bool tearingDown() const { return tearingDown_; }

  // Delayed calls, of the owner's invokable method at that index.
  void Invoke(Component& owner, size_t invokable, double delay, double repeat);
  void CancelInvoke(const Component& owner, std::string_view name);
  void CancelAllInvokes(const Component& owner);
  bool IsInvoking(const Component& owner, std::string_view name) const;
  bool IsInvokingAny(const Component& owner) const;

  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  const std::vector<Component*>& components() const { return components_; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class StepInterpolation;
  friend void detail::SuspendWith(Sequence::CoHandle h, SequenceWait wait);

  void Register(Component& c);
  void QueueStart(Component& c);
  void ResumeRun(SequenceRun& run);
  void ResumeSequences(bool stepPass);
  void FreeRun(SequenceRun& run);
  void CompactRuns();
  // The run with this id that has not been freed, or null.
  SequenceRun* LiveRun(uint64_t id) const;
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& c);
  void TearDownObject(SceneObject& object);
  void PurgeDestroyed();
  template <class Fn>
  void RunPass(const std::vector<Component*>& list, Fn&& hook);

  // The components of one type, in creation order; destroyed ones stay until their memory goes.
  struct TypeList {
    struct Entry {
      Component* component;
      void* typed;  // the component as the list's type
    };
    std::vector<Entry> entries;
    // Registered components up to this serial have been looked at.
    uint64_t seen = 0;
    void* (*cast)(Component*) = nullptr;
    // Whether concrete classes met lately are of the list's type, so most new components are told
    // apart without a dynamic_cast; a small table of fixed size, so keeping it never allocates.
    struct Kind {
      const std::type_info* type = nullptr;
      bool matches = false;
    };
    Kind kinds[16];
  };
  template <class T>
  TypeList& ListOf() const;
  void CatchUp(TypeList& list) const;
  void ForgetDestroyedInLists();
  void EraseHoles();
  SceneObject& CopyTree(const SceneObject& original, Transform* parent, CloneMap& map,
                        std::vector<SceneObject*>& made);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<SceneObject>> templates_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  // The components whose class overrides each per-frame hook, in creation order; null where destroyed.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Handle<Component>> pendingStarts_;
  std::vector<Handle<SceneObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  // The lists the queues above are worked through from.
  std::vector<Handle<Component>> startingNow_;
  std::vector<Handle<SceneObject>> destroyingObjects_;
  std::vector<Handle<Component>> destroyingComponents_;
  std::deque<std::vector<SceneObject*>> tearDownTrees_;  // a deque: growing it keeps the outer lists in place
  size_t tearDownDepth_ = 0;
  // Registered when they wake and removed when they are freed; lookups and one fixed-order pass only.
  std::vector<StepInterpolation*> stepInterpolations_;
  bool componentsDirty_ = false;
  bool componentHoles_ = false;  // components_ holds blanked slots to erase
  uint64_t lastSerial_ = 0;      // the serial of the last component registered
  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;

  std::vector<std::unique_ptr<SequenceRun>> runs_;  // by id, ascending
  // Runs that ended, kept for the next sequences to start, so starting one does not touch the heap.
  std::vector<std::unique_ptr<SequenceRun>> spareRuns_;
  uint64_t nextRunId_ = 1;
  uint64_t frameTick_ = 1;
  uint64_t stepTick_ = 1;
  SequenceRun* currentRun_ = nullptr;
  bool runsDirty_ = false;
  int passDepth_ = 0;
  bool tearingDown_ = false;

  struct PendingInvoke {
    Handle<Component> owner;
    size_t invokable;  // the index of the method in its owner's invokables
    double due;
    double repeat;  // < 0: once
    uint64_t order;
    bool cancelled = false;
  };
  std::vector<PendingInvoke> invokes_;
  std::vector<size_t> dueInvokes_;  // RunInvokes' own list
  uint64_t nextInvokeOrder_ = 0;

  Scene* previous_ = nullptr;
};

template <class T>
Scene::TypeList& Scene::ListOf() const {
  const size_t slot = detail::ComponentTypeSlot<T>();
  if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
  std::unique_ptr<TypeList>& list = typeLists_[slot];
  if (!list) {
    list = std::make_unique<TypeList>();
    list->cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
  }
  if (list->seen != lastSerial_) CatchUp(*list);
  return *list;
}

template <class T>
T* Scene::Find() const {
  if (const size_t slot = detail::ComponentTypeSlot<T>(); slot < typeLists_.size() && typeLists_[slot]) {
    for (const TypeList::Entry& e : ListOf<T>().entries) {
      const Component* c = e.component;
      if (!c->destroyed_ && c->gameObject().activeInHierarchy()) return static_cast<T*>(e.typed);
    }
    return nullptr;
  }
  // A type never listed is looked for once through the components rather than given a list: making
  // one takes memory, and the managers, which are what is found this way, remember what they found.
  for (Component* c : components_) {
    if (c == nullptr || c->destroyed_ || !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
void Scene::FindAll(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  for (const TypeList::Entry& e : ListOf<T>().entries) {
    const Component* c = e.component;
    if (c->destroyed_) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    out.push_back(static_cast<T*>(e.typed));
  }
}

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
  std::vector<T*> out;
  FindAll(out, includeInactive);
  return out;
}

}  // namespace fl
