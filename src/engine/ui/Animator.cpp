/*
 * Keeps named parameters and plays the clips registered under the same names. Setting a trigger or
 * changing a bool builds a sequence from its clip and hands it to Play, which stops the running
 * one first; a float calls its function directly instead. Triggers that cannot play yet stay set,
 * and OnEnable tries them again. Clips may call back into the animator while they start, which is
 * why flags are cleared, names copied and clips held before control passes to them.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace fl {
namespace {
// playing() returns a reference, so the empty answer needs a string that outlives the call.
const std::string NONE;
constexpr const char* SEQUENCE_NAME = "Animator";
}  // namespace

// Linear search by name, null when absent. The pointer leads into the list and does not survive
// its growth.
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

namespace {
// Registers `value` under `name`, replacing what was there.
template <class T, class List>
void Register(List& list, std::string name, T value) {
  auto shared = std::make_shared<const T>(std::move(value));
  for (auto& n : list) {
    if (n.name == name) {
      // Only the pointer is swapped, so a caller still holding the old clip can finish with it.
      n.value = std::move(shared);
      return;
    }
  }
  list.push_back({std::move(name), std::move(shared)});
}
}  // namespace

void Animator::OnTrigger(std::string name, Clip clip) {
  Register(triggerClips_, std::move(name), std::move(clip));
}

void Animator::OnBool(std::string name, BoolClip clip) {
  Register(boolClips_, std::move(name), std::move(clip));
}

void Animator::OnFloat(std::string name, FloatApply apply) {
  Register(floatApplies_, std::move(name), std::move(apply));
}

void Animator::Play(std::string_view name, Sequence sequence) {
  Stop();
  // Copied before the sequence starts, because the view may point into triggers_, which a starting
  // clip can grow.
  playing_.assign(name);
  const uint64_t play = ++plays_;
  running_ = StartSequence(std::move(sequence), SEQUENCE_NAME);
  // Over at once, and nothing else began meanwhile: nothing is playing.
  if (!running_.running() && plays_ == play) playing_.clear();
}

void Animator::Stop() {
  if (running_.running()) StopSequence(running_);
  running_ = SequenceHandle();
  playing_.clear();
}

const std::string& Animator::playing() const {
  // A clip that ran to its end leaves its name in playing_; checking the handle hides that stale
  // name.
  return running_.running() ? playing_ : NONE;
}

// Goes through set triggers in the order they were first added. When several have clips, each Play
// replaces the one before, so the later one is left running.
void Animator::PlayPendingTriggers() {
  // By index: a clip may set new triggers, which grows the list, while it starts.
  for (size_t i = 0; i < triggers_.size(); ++i) {
    if (!triggers_[i].value) continue;
    const std::shared_ptr<const Clip>* found = Lookup(triggerClips_, triggers_[i].name);
    if (found == nullptr || *found == nullptr || !**found) continue;
    // Cleared before the clip is called: a clip that sets a trigger re-enters this function, and a
    // flag still set would start the same clip again without end.
    triggers_[i].value = false;
    // Held, not copied: the clip may register clips while it starts.
    const std::shared_ptr<const Clip> clip = *found;
    Sequence sequence = (*clip)(*this);
    Play(triggers_[i].name, std::move(sequence));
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

// An unchanged value does nothing, but the first set of a name counts as a change, even to false.
// While the animator is inactive the value is stored and its clip is not played later, unlike a
// trigger.
void Animator::SetBool(std::string_view name, bool value) {
  bool* b = Lookup(bools_, name);
  if (b != nullptr && *b == value) return;
  if (b != nullptr)
    *b = value;
  else
    bools_.push_back({std::string(name), value});
  if (!isActiveAndEnabled()) return;
  if (const auto* found = Lookup(boolClips_, name); found != nullptr && *found != nullptr && **found) {
    const std::shared_ptr<const BoolClip> clip = *found;
    Sequence sequence = (*clip)(*this, value);
    Play(name, std::move(sequence));
  }
}

bool Animator::GetBool(std::string_view name) const {
  const bool* b = Lookup(bools_, name);
  return b != nullptr && *b;
}

// The function is called even while the animator is inactive, since it is applied at once and
// starts no sequence here.
void Animator::SetFloat(std::string_view name, float value) {
  float* f = Lookup(floats_, name);
  if (f != nullptr && *f == value) return;
  if (f != nullptr)
    *f = value;
  else
    floats_.push_back({std::string(name), value});
  if (const auto* found = Lookup(floatApplies_, name); found != nullptr && *found != nullptr && **found) {
    // Holding the pointer keeps the function alive if it registers another under its own name.
    const std::shared_ptr<const FloatApply> apply = *found;
    (*apply)(*this, value);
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
    // The animator skips itself and counts the components that accepted the name; several may
    // answer one event.
    if (c != this && c->CallByName(name)) ++handled;
  }
  if (handled == 0)
    Log::WarningF("Animator on \"{}\": nothing takes the animation event \"{}\"", gameObject().name(), name);
}

void Animator::OnEnable() {
  PlayPendingTriggers();
}

}  // namespace fl
