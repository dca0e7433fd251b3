#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StepInterpolation.h"
#include "engine/core/Time.h"

namespace fl {
namespace {
Scene* currentScene = nullptr;
}

size_t detail::NextComponentTypeSlot() {
  static size_t next = 0;
  return next++;
}

Scene::Scene() : previous_(currentScene) {
  currentScene = this;
  // Room for the sequences a race runs at once, made up front so a frame never has to.
  constexpr size_t SEQUENCES = 64;
  runs_.reserve(SEQUENCES);
  spareRuns_.reserve(SEQUENCES);
  for (size_t i = 0; i < SEQUENCES; ++i) spareRuns_.push_back(std::make_unique<SequenceRun>());
  // And for the components switched on, and the objects given back, in one frame.
  constexpr size_t QUEUED = 256;
  pendingStarts_.reserve(QUEUED);
  startingNow_.reserve(QUEUED);
  destroyQueue_.reserve(QUEUED);
  destroyingObjects_.reserve(QUEUED);
  componentDestroyQueue_.reserve(QUEUED);
  destroyingComponents_.reserve(QUEUED);
  invokes_.reserve(QUEUED);
  dueInvokes_.reserve(QUEUED);
}

Scene::~Scene() {
  // Quitting: everything switched on is switched off and every woken component
  // hears OnDestroy, in creation order, before anything is freed.
  tearingDown_ = true;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c != nullptr && c->liveEnabled_) {
      c->liveEnabled_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c != nullptr && c->awoken_ && !c->destroyed_) {
      c->destroyed_ = true;
      c->owner_->ForgetLookups();
      c->OnDestroy();
    }
  }
  for (auto& run : runs_) {
    if (run->root) run->root.destroy();
    run->root = {};
  }
  runs_.clear();
  spareRuns_.clear();
  invokes_.clear();
  typeLists_.clear();
  fixedUpdaters_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  components_.clear();
  objects_.clear();
  templates_.clear();
  if (currentScene == this) currentScene = previous_;
}

Scene* Scene::Current() {
  return currentScene;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  const bool asTemplate = parent != nullptr && parent->gameObject().isTemplate();
  auto object = std::make_unique<SceneObject>(*this, std::move(name), asTemplate);
  SceneObject& ref = *object;
  (asTemplate ? templates_ : objects_).push_back(std::move(object));
  if (parent != nullptr) ref.transform().SetParent(parent, false);
  ref.RefreshActive();
  return ref;
}

SceneObject& Scene::CreateTemplate(std::string name) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name), true);
  SceneObject& ref = *object;
  templates_.push_back(std::move(object));
  return ref;
}

SceneObject& Scene::CopyTree(const SceneObject& original, Transform* parent, CloneMap& map,
                             std::vector<SceneObject*>& made) {
  auto object = std::make_unique<SceneObject>(*this, original.name(), false);
  SceneObject& copy = *object;
  objects_.push_back(std::move(object));
  made.push_back(&copy);
  map.Add(&original, &copy);

  copy.layer = original.layer;
  copy.tag = original.tag;
  copy.activeSelf_ = original.activeSelf_;
  // Built switched off; Instantiate wakes the finished copy in one go.
  copy.suspendActivation_ = true;
  const Transform& from = original.transform();
  Transform& to = copy.transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  if (parent != nullptr) to.SetParent(parent, false);

  for (const auto& c : original.components_) {
    if (c->destroyed_) continue;
    if (c->cloner_ == nullptr) {
      Log::ErrorF("Instantiate: a component of \"{}\" cannot be copied and was left out.", original.name());
      continue;
    }
    std::unique_ptr<Component> clone = c->cloner_(*c);
    map.Add(c.get(), clone.get());
    copy.Attach(std::move(clone), nullptr);
  }
  for (Transform* child : from.children()) CopyTree(child->gameObject(), &to, map, made);
  copy.suspendActivation_ = false;
  return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent) {
  CloneMap map;
  std::vector<SceneObject*> made;
  // The root stays suspended until every copied component points into the copy.
  SceneObject& root = CopyTree(original, parent, map, made);
  root.suspendActivation_ = true;
  for (SceneObject* o : made)
    for (const auto& c : o->components_) c->RemapReferences(map);
  root.suspendActivation_ = false;
  root.RefreshActive();
  return root;
}

SceneObject& Scene::Instantiate(const SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  CloneMap map;
  std::vector<SceneObject*> made;
  SceneObject& root = CopyTree(original, parent, map, made);
  root.suspendActivation_ = true;
  root.transform().SetPositionAndRotation(position, rotation);
  for (SceneObject* o : made)
    for (const auto& c : o->components_) c->RemapReferences(map);
  root.suspendActivation_ = false;
  root.RefreshActive();
  return root;
}

SceneObject& Scene::InstantiateLocal(const SceneObject& original, Transform* parent,
                                     const glm::vec3& localPosition, const glm::quat& localRotation) {
  CloneMap map;
  std::vector<SceneObject*> made;
  SceneObject& root = CopyTree(original, parent, map, made);
  root.suspendActivation_ = true;
  root.transform().SetLocalPosition(localPosition);
  root.transform().SetLocalRotation(localRotation);
  for (SceneObject* o : made)
    for (const auto& c : o->components_) c->RemapReferences(map);
  root.suspendActivation_ = false;
  root.RefreshActive();
  return root;
}

void Scene::Destroy(SceneObject& object) {
  if (!object.destroyed_) destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (!component.destroyed_) componentDestroyQueue_.emplace_back(&component);
}

void Scene::DestroyImmediate(SceneObject& object) {
  if (object.destroyed_) return;
  TearDownObject(object);
  PurgeDestroyed();
}

SceneObject* Scene::FindObject(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name() == name) return o.get();
  return nullptr;
}

void Scene::Register(Component& c) {
  c.inScene_ = true;
  c.serial_ = ++lastSerial_;
  components_.push_back(&c);
  if ((c.hooks_ & Component::kHookFixedUpdate) != 0) fixedUpdaters_.push_back(&c);
  if ((c.hooks_ & Component::kHookUpdate) != 0) updaters_.push_back(&c);
  if ((c.hooks_ & Component::kHookLateUpdate) != 0) lateUpdaters_.push_back(&c);
}

void Scene::CatchUp(TypeList& list) const {
  // Components are registered at the end, so the ones the list has not seen are the last few.
  size_t i = components_.size();
  while (i > 0) {
    const Component* c = components_[i - 1];
    if (c != nullptr && c->serial_ <= list.seen) break;
    --i;
  }
  for (; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c == nullptr || c->destroyed_) continue;
    const std::type_info* type = &typeid(*c);
    TypeList::Kind& kind = list.kinds[(reinterpret_cast<uintptr_t>(type) >> 4) % std::size(list.kinds)];
    if (kind.type != type) kind = {type, list.cast(c) != nullptr};
    if (kind.matches) list.entries.push_back({c, list.cast(c)});
  }
  list.seen = lastSerial_;
}

void Scene::ForgetDestroyedInLists() {
  for (auto& list : typeLists_)
    if (list) std::erase_if(list->entries, [](const TypeList::Entry& e) { return e.component->destroyed_; });
}

void Scene::QueueStart(Component& c) {
  pendingStarts_.emplace_back(&c);
}

// ---------------------------------------------------------------------------
// Hook passes

template <class Fn>
void Scene::RunPass(const std::vector<Component*>& list, Fn&& hook) {
  ++passDepth_;
  // Components added during the pass are not started yet, so they sit it out.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->started_ || !c->liveEnabled_ || c->destroyed_) continue;
    hook(*c);
  }
  --passDepth_;
}

void Scene::RunStarts() {
  // A Start may create objects whose own Start must run before their first frame too.
  for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
    // The round's list changes places with the spent one, so both keep their memory.
    std::vector<Handle<Component>>& pending = startingNow_;
    pending.clear();
    pending.swap(pendingStarts_);
    for (const auto& h : pending) {
      Component* c = h.Get();
      if (c == nullptr) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->liveEnabled_ || c->destroyed_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::RunFixedUpdate() {
  RunPass(fixedUpdaters_, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
  RunPass(updaters_, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  RunPass(lateUpdaters_, [](Component& c) { c.LateUpdate(); });
}

void Scene::RunAfterStep() {
  // Recording moves nothing and makes nothing, so the list cannot change under the pass.
  for (StepInterpolation* s : stepInterpolations_)
    if (s->isActiveAndEnabled()) s->RecordStep();
}

void Scene::BroadcastFocus(bool hasFocus) {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c != nullptr && c->liveEnabled_ && !c->destroyed_) c->OnApplicationFocus(hasFocus);
  }
}

// ---------------------------------------------------------------------------
// Destruction

void Scene::TearDownObject(SceneObject& object) {
  // A list of its own for each depth of teardowns (an OnDestroy may destroy at once), kept for reuse.
  if (tearDownDepth_ >= tearDownTrees_.size()) tearDownTrees_.resize(tearDownDepth_ + 1);
  std::vector<SceneObject*>& tree = tearDownTrees_[tearDownDepth_];
  ++tearDownDepth_;
  tree.clear();
  tree.push_back(&object);
  for (size_t i = 0; i < tree.size(); ++i)
    for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());

  for (SceneObject* o : tree) o->destroyed_ = true;
  // Switching off runs OnDisable down the tree, then each woken component hears OnDestroy.
  for (SceneObject* o : tree) o->RefreshActive();
  for (SceneObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      o->ForgetLookups();
      StopAllSequences(c);
      CancelAllInvokes(c);
      if (c.awoken_) c.OnDestroy();
    }
  }
  object.transform().DetachFromParent();
  --tearDownDepth_;
}

void Scene::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.owner_ != nullptr) c.owner_->DeactivateComponent(c);
  c.destroyed_ = true;
  if (c.owner_ != nullptr) c.owner_->ForgetLookups();
  StopAllSequences(c);
  CancelAllInvokes(c);
  if (c.awoken_) c.OnDestroy();
}

void Scene::PurgeDestroyed() {
  // Forget destroyed components before their memory goes. Inside a pass the
  // slots are only blanked so the pass's indices stay valid.
  bool any = false;
  for (Component*& c : components_) {
    if (c != nullptr && c->destroyed_) {
      c = nullptr;
      any = true;
    }
  }
  if (any) {
    componentHoles_ = true;
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
      for (Component*& c : *list)
        if (c != nullptr && c->destroyed_) c = nullptr;
    ForgetDestroyedInLists();
  }
  EraseHoles();
  for (auto* list : {&objects_, &templates_}) {
    for (auto& o : *list) {
      if (o->destroyed_) continue;
      std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
  }
  // Children go with their parents in one sweep, so no object outlives its parent.
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
  std::erase_if(templates_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more; those go in the same flush.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    // Each queue changes places with its spent list, so both keep their memory.
    std::vector<Handle<Component>>& components = destroyingComponents_;
    components.clear();
    components.swap(componentDestroyQueue_);
    for (const auto& h : components)
      if (Component* c = h.Get()) DestroyComponentNow(*c);
    std::vector<Handle<SceneObject>>& objects = destroyingObjects_;
    objects.clear();
    objects.swap(destroyQueue_);
    for (const auto& h : objects)
      if (SceneObject* o = h.Get(); o != nullptr && !o->destroyed_) TearDownObject(*o);
    PurgeDestroyed();
  }
  EraseHoles();
}

void Scene::EraseHoles() {
  if (passDepth_ > 0 || !componentHoles_) return;
  for (auto* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase(*list, nullptr);
  componentHoles_ = false;
}

// ---------------------------------------------------------------------------
// Timed sequences

SequenceHandle Scene::StartSequence(Component& owner, Sequence sequence, std::string_view name) {
  if (!sequence.valid()) return {};
  if (!owner.isActiveAndEnabled() || tearingDown_) {
    Log::WarningF("A sequence{} cannot start on \"{}\": it is switched off.",
                  name.empty() ? std::string() : " \"" + std::string(name) + "\"", owner.gameObject().name());
    return {};
  }
  std::unique_ptr<SequenceRun> run;
  if (!spareRuns_.empty()) {
    run = std::move(spareRuns_.back());
    spareRuns_.pop_back();
  } else {
    run = std::make_unique<SequenceRun>();
  }
  SequenceRun& ref = *run;
  ref.id = nextRunId_++;
  ref.owner = &owner;
  ref.name.assign(name);  // into the kept string: a short name never needs the heap
  ref.root = sequence.Release();
  ref.root.promise().run = &ref;
  ref.current = ref.root;
  runs_.push_back(std::move(run));
  ++owner.sequenceCount_;
  const uint64_t id = ref.id;
  ResumeRun(ref);
  return SequenceHandle(id);
}

void Scene::ResumeRun(SequenceRun& run) {
  SequenceRun* previous = currentRun_;
  currentRun_ = &run;
  run.running = true;
  run.wait.kind = SequenceWait::Kind::None;
  run.wait.predicate = nullptr;
  std::coroutine_handle<> h = run.current;
  h.resume();
  run.running = false;
  currentRun_ = previous;
  if (run.finished || run.cancelled) FreeRun(run);
}

void Scene::FreeRun(SequenceRun& run) {
  if (run.running) {
    // Still on the stack: it is freed as soon as it next suspends.
    run.cancelled = true;
    return;
  }
  if (run.root) {
    Sequence::CoHandle root = run.root;
    run.root = {};
    root.destroy();
  }
  run.cancelled = true;
  if (run.owner != nullptr) --run.owner->sequenceCount_;
  run.owner = nullptr;
  runsDirty_ = true;
}

void Scene::CompactRuns() {
  if (!runsDirty_ || passDepth_ > 0) return;
  runsDirty_ = false;
  // Freed runs go back to the spares, made like new; the rest keep their order, which is their ids'.
  auto kept = runs_.begin();
  for (auto& r : runs_) {
    if (r->root) {
      if (&*kept != &r) *kept = std::move(r);
      ++kept;
      continue;
    }
    SequenceRun& spare = *r;
    spare.id = 0;
    spare.current = {};
    spare.owner = nullptr;
    spare.name.clear();
    spare.wait = SequenceWait{};
    spare.finished = spare.cancelled = spare.running = false;
    spareRuns_.push_back(std::move(r));
  }
  runs_.erase(kept, runs_.end());
}

SequenceRun* Scene::LiveRun(uint64_t id) const {
  // Runs are appended as they start, with ever larger ids, and compacting keeps their order.
  auto it = std::lower_bound(runs_.begin(), runs_.end(), id,
                             [](const std::unique_ptr<SequenceRun>& r, uint64_t v) { return r->id < v; });
  if (it == runs_.end() || (*it)->id != id || !(*it)->root) return nullptr;
  return it->get();
}

void Scene::StopSequences(Component& owner, std::string_view name) {
  if (owner.sequenceCount_ == 0) return;
  for (size_t i = 0; i < runs_.size(); ++i) {
    SequenceRun& run = *runs_[i];
    if (run.owner == &owner && run.root && !run.cancelled && run.name == name) FreeRun(run);
  }
}

void Scene::StopSequence(uint64_t id) {
  if (SequenceRun* run = LiveRun(id); run != nullptr && !run->cancelled) FreeRun(*run);
}

void Scene::StopAllSequences(Component& owner) {
  if (owner.sequenceCount_ == 0) return;
  for (size_t i = 0; i < runs_.size(); ++i) {
    SequenceRun& run = *runs_[i];
    if (run.owner == &owner && run.root && !run.cancelled) FreeRun(run);
  }
}

bool Scene::IsSequenceRunning(uint64_t id) const {
  const SequenceRun* run = LiveRun(id);
  return run != nullptr && !run->finished && !run->cancelled;
}

size_t Scene::runningSequenceCount() const {
  size_t n = 0;
  for (const auto& r : runs_) n += (r->root && !r->finished && !r->cancelled) ? 1 : 0;
  return n;
}

void Scene::ResumeSequences(bool stepPass) {
  using Kind = SequenceWait::Kind;
  // A frame wait resumes in a later frame than the one it began in; a step wait
  // resumes after the physics of the step it began in (or the next one).
  const uint64_t tick = stepPass ? ++stepTick_ : frameTick_;
  const double gameTime = Time::timeAsDouble();
  const double realTime = Time::unscaledTimeAsDouble();
  ++passDepth_;
  // Sequences started during the pass have had their first step already.
  const size_t count = runs_.size();
  for (size_t i = 0; i < count; ++i) {
    SequenceRun& run = *runs_[i];
    if (!run.root || run.cancelled || run.finished || run.running) continue;
    const SequenceWait& w = run.wait;
    if (w.tick >= tick) continue;  // suspended during this very pass
    bool ready = false;
    if (stepPass) {
      ready = w.kind == Kind::NextStep;
    } else {
      switch (w.kind) {
        case Kind::NextFrame:
          ready = true;
          break;
        case Kind::GameSeconds:
          ready = gameTime >= w.until;
          break;
        case Kind::RealSeconds:
          ready = realTime >= w.until;
          break;
        case Kind::Until:
          ready = !w.predicate || w.predicate();
          break;
        case Kind::Other:
          ready = !IsSequenceRunning(w.otherId);
          break;
        case Kind::None:
        case Kind::NextStep:
          break;
      }
    }
    if (!ready) continue;
    if (run.owner == nullptr || !run.owner->isActiveAndEnabled()) {
      FreeRun(run);
      continue;
    }
    ResumeRun(run);
  }
  --passDepth_;
  CompactRuns();
}

void Scene::BeginFrame() {
  ++frameTick_;
}

void Scene::ResumeFrameSequences() {
  ResumeSequences(false);
}
void Scene::ResumeStepSequences() {
  ResumeSequences(true);
}

// ---------------------------------------------------------------------------
// Delayed calls

void Scene::Invoke(Component& owner, size_t invokable, double delay, double repeat) {
  invokes_.push_back(
      {Handle<Component>(&owner), invokable, Time::timeAsDouble() + delay, repeat, nextInvokeOrder_++});
}

void Scene::CancelInvoke(const Component& owner, std::string_view name) {
  for (auto& i : invokes_)
    if (i.owner.Get() == &owner && owner.invokables_[i.invokable].first == name) i.cancelled = true;
}

void Scene::CancelAllInvokes(const Component& owner) {
  for (auto& i : invokes_)
    if (i.owner.Get() == &owner) i.cancelled = true;
}

bool Scene::IsInvoking(const Component& owner, std::string_view name) const {
  for (const auto& i : invokes_)
    if (!i.cancelled && i.owner.Get() == &owner && owner.invokables_[i.invokable].first == name) return true;
  return false;
}

bool Scene::IsInvokingAny(const Component& owner) const {
  for (const auto& i : invokes_)
    if (!i.cancelled && i.owner.Get() == &owner) return true;
  return false;
}

void Scene::RunInvokes() {
  if (invokes_.empty()) return;
  const double now = Time::timeAsDouble();
  // Due calls run in the order they fall due (ties: the order they were asked for).
  // Calls asked for while these run wait for the next frame.
  std::vector<size_t>& due = dueInvokes_;
  due.clear();
  for (size_t i = 0; i < invokes_.size(); ++i)
    if (!invokes_[i].cancelled && invokes_[i].due <= now) due.push_back(i);
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    const auto& x = invokes_[a];
    const auto& y = invokes_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  // Indices stay valid: calls made meanwhile only append.
  for (size_t i : due) {
    if (invokes_[i].cancelled) continue;  // cancelled by an earlier call of this pass
    Component* c = invokes_[i].owner.Get();
    const size_t invokable = invokes_[i].invokable;
    if (invokes_[i].repeat > 0.0) {
      invokes_[i].due += invokes_[i].repeat;
      if (invokes_[i].due <= now) invokes_[i].due = now + invokes_[i].repeat;  // no burst after a stall
    } else {
      invokes_[i].cancelled = true;
    }
    if (c != nullptr && !c->destroyed_) c->invokables_[invokable].second(*c);
  }
  std::erase_if(invokes_, [](const PendingInvoke& p) { return p.cancelled || !p.owner; });
}

}  // namespace fl
