#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"

namespace fl {

SceneObject::SceneObject(Scene& scene, std::string name, bool isTemplate)
    : Object(std::move(name)), scene_(&scene), transform_(*this), isTemplate_(isTemplate) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

Component& SceneObject::Attach(std::unique_ptr<Component> c, Component::Cloner cloner) {
  Component& ref = *c;
  ref.owner_ = this;
  if (cloner != nullptr) ref.cloner_ = cloner;
  components_.push_back(std::move(c));
  ForgetLookups();
  if (!isTemplate_) scene_->Register(ref);
  if (activeInHierarchy_) ActivateComponent(ref);
  return ref;
}

void SceneObject::ActivateComponent(Component& c) {
  if (c.destroyed_ || !activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (c.destroyed_ || !activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.liveEnabled_) {
    c.liveEnabled_ = true;
    c.OnEnable();
    if (!c.started_) scene_->QueueStart(c);
  }
}

void SceneObject::DeactivateComponent(Component& c) {
  if (!c.liveEnabled_) return;
  c.liveEnabled_ = false;
  c.OnDisable();
  scene_->StopAllSequences(c);
}

void SceneObject::OnParentChanged() {
  RefreshActive();
}

void SceneObject::RefreshActive() {
  const Transform* parent = transform_.parent();
  const bool want = !isTemplate_ && !destroyed_ && !suspendActivation_ && activeSelf_ &&
                    (parent == nullptr || parent->gameObject().activeInHierarchy_);
  if (want == activeInHierarchy_) return;
  activeInHierarchy_ = want;
  // Hooks may switch this very object again; the nested refresh then owns the
  // rest of the work, so stop as soon as the state is no longer ours.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (want) {
      ActivateComponent(c);
    } else {
      DeactivateComponent(c);
    }
    if (activeInHierarchy_ != want) return;
  }
  // By index rather than over a copy, so switching pooled objects on and off never allocates.
  // A hook that re-parents a sibling may make this walk skip or repeat one; refreshing is
  // idempotent and a re-parented object refreshes itself.
  const ChildList& children = transform_.children();
  for (size_t i = 0; i < children.size(); ++i) {
    children[i]->gameObject().RefreshActive();
    if (activeInHierarchy_ != want) return;
  }
}

void CloneMap::Remap(Transform*& field) const {
  if (field == nullptr) return;
  if (Object* c = Find(&field->gameObject())) field = &static_cast<SceneObject*>(c)->transform();
}

}  // namespace fl
