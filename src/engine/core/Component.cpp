/*
 * Passes a component's requests for sequences and delayed calls on to its owner's scene, and
 * changes of its enabled flag to the owner itself. Outside a scene the sequence and delayed-call
 * requests do nothing, and queries answer false. Methods invoked by name are looked up in the
 * component's own list, and the scene is given the index found there.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace fl {

// A copy carries the authored state only: whether it is enabled, how to copy
// it again and its invokable methods. Everything that exists at run time
// (woken, started, its owner) starts afresh on the copy.
Component::Component(const Component& other)
    : Object(other),
      enabled_(other.enabled_),
      hooks_(other.hooks_),
      cloner_(other.cloner_),
      invokables_(other.invokables_) {}

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the owner is told, so isActiveAndEnabled already gives the new answer during the
  // call below. Without an owner, storing the flag is all that happens.
  enabled_ = on;
  if (owner_ == nullptr || destroyed_) return;
  if (on) {
    owner_->ActivateComponent(*this);
  } else {
    owner_->DeactivateComponent(*this);
  }
}

SequenceHandle Component::StartSequence(Sequence sequence, std::string_view name) {
  // The caller gets a default handle back and no sequence is started.
  if (owner_ == nullptr || !inScene_) return {};
  return owner_->scene().StartSequence(*this, std::move(sequence), name);
}

void Component::StopSequence(std::string_view name) {
  if (owner_ != nullptr && inScene_) owner_->scene().StopSequences(*this, name);
}

void Component::StopSequence(SequenceHandle handle) {
  if (owner_ != nullptr && inScene_ && handle.id() != 0) owner_->scene().StopSequence(handle.id());
}

void Component::StopAllSequences() {
  if (owner_ != nullptr && inScene_) owner_->scene().StopAllSequences(*this);
}

void Component::Invoke(std::string_view name, float delaySeconds) {
  // The negative repeat time marks a single call.
  InvokeRepeating(name, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
  // Returns without a warning; only an unknown name, further down, is logged.
  if (owner_ == nullptr || !inScene_ || destroyed_) return;
  size_t index = 0;
  while (index < invokables_.size() && invokables_[index].first != name) ++index;
  if (index == invokables_.size()) {
    Log::WarningF("Invoke: \"{}\" on \"{}\" is not a method that can be invoked by name.", name,
                  owner_->name());
    return;
  }
  // By its place in the list, which only ever grows (methods are registered, never removed).
  owner_->scene().Invoke(*this, index, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view name) {
  if (owner_ != nullptr && inScene_) owner_->scene().CancelInvoke(*this, name);
}

void Component::CancelInvoke() {
  if (owner_ != nullptr && inScene_) owner_->scene().CancelAllInvokes(*this);
}

bool Component::IsInvoking(std::string_view name) const {
  return owner_ != nullptr && inScene_ && owner_->scene().IsInvoking(*this, name);
}

bool Component::IsInvoking() const {
  return owner_ != nullptr && inScene_ && owner_->scene().IsInvokingAny(*this);
}

bool Component::CallByName(std::string_view name) {
  for (const auto& [n, fn] : invokables_) {
    if (n == name) {
      // Runs at once, even when the component is disabled or has no owner. Returning straight
      // afterwards matters: the method may register another, which can move the list this loop is
      // walking.
      fn(*this);
      return true;
    }
  }
  return false;
}

}  // namespace fl
