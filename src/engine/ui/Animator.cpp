#include "engine/ui/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace fl {
namespace {
const std::string NONE;
constexpr const char* SEQUENCE_NAME = "Animator";
}  // namespace

template <class T>
T* Animator::Lookup(std::vector<Named<T>>& list, std::string_view name) {
  for (auto& n : list)
    if (n.name == name) return &n.value;
  return nullptr;
}

template <class T>
const T* Animator::Lookup(const std::vector<Named<T>>& list, std::string_view name) {
  for (const auto& n : list)
    if (n.name == name) return &n.value;
  return nullptr;
}

void Animator::OnTrigger(std::string name, Clip clip) {
  if (Clip* c = Lookup(triggerClips_, name))
    *c = std::move(clip);
  else
    triggerClips_.push_back({std::move(name), std::move(clip)});
}

void Animator::OnBool(std::string name, BoolClip clip) {
  if (BoolClip* c = Lookup(boolClips_, name))
    *c = std::move(clip);
  else
    boolClips_.push_back({std::move(name), std::move(clip)});
}

void Animator::OnFloat(std::string name, FloatApply apply) {
  if (FloatApply* f = Lookup(floatApplies_, name))
    *f = std::move(apply);
  else
    floatApplies_.push_back({std::move(name), std::move(apply)});
}

void Animator::Play(const std::string& name, Sequence sequence) {
  Stop();
  playing_ = name;
  running_ = StartSequence(std::move(sequence), SEQUENCE_NAME);
  if (!running_.running() && playing_ == name) playing_.clear();
}

void Animator::Stop() {
  if (running_.running()) StopSequence(running_);
  running_ = SequenceHandle();
  playing_.clear();
}

const std::string& Animator::playing() const {
  return running_.running() ? playing_ : NONE;
}

void Animator::PlayPendingTriggers() {
  for (auto& t : triggers_) {
    if (!t.value) continue;
    const Clip* clip = Lookup(triggerClips_, t.name);
    if (clip == nullptr || !*clip) continue;
    t.value = false;
    // Copied: the clip may register clips or set triggers while it starts.
    Clip c = *clip;
    std::string name = t.name;
    Play(name, c(*this));
  }
}

void Animator::SetTrigger(std::string_view name) {
  if (bool* t = Lookup(triggers_, name))
    *t = true;
  else
    triggers_.push_back({std::string(name), true});
  if (isActiveAndEnabled()) PlayPendingTriggers();
}

void Animator::ResetTrigger(std::string_view name) {
  if (bool* t = Lookup(triggers_, name)) *t = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  const bool* t = Lookup(triggers_, name);
  return t != nullptr && *t;
}

void Animator::SetBool(std::string_view name, bool value) {
  bool* b = Lookup(bools_, name);
  if (b != nullptr && *b == value) return;
  if (b != nullptr)
    *b = value;
  else
    bools_.push_back({std::string(name), value});
  if (!isActiveAndEnabled()) return;
  if (const BoolClip* clip = Lookup(boolClips_, name); clip != nullptr && *clip) {
    BoolClip c = *clip;
    Play(std::string(name), c(*this, value));
  }
}

bool Animator::GetBool(std::string_view name) const {
  const bool* b = Lookup(bools_, name);
  return b != nullptr && *b;
}

void Animator::SetFloat(std::string_view name, float value) {
  float* f = Lookup(floats_, name);
  if (f != nullptr && *f == value) return;
  if (f != nullptr)
    *f = value;
  else
    floats_.push_back({std::string(name), value});
  if (const FloatApply* apply = Lookup(floatApplies_, name); apply != nullptr && *apply) {
    FloatApply a = *apply;
    a(*this, value);
  }
}

float Animator::GetFloat(std::string_view name) const {
  const float* f = Lookup(floats_, name);
  return f != nullptr ? *f : 0.0f;
}

void Animator::FireEvent(std::string_view name) {
  int handled = 0;
  // By index: a handler may add components to the object.
  const auto& components = gameObject().components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c != this && c->CallByName(name)) ++handled;
  }
  if (handled == 0)
    Log::WarningF("Animator on \"{}\": nothing takes the animation event \"{}\"", gameObject().name(), name);
}

void Animator::OnEnable() {
  PlayPendingTriggers();
}

}  // namespace fl
