#pragma once
// An animator: named triggers, bools and floats that the game sets, and the
// authored animations they play. An animation is a timed sequence written in
// content code, registered by the name of the trigger (or bool) that plays it:
//
//   animator.OnTrigger("Show", [](Animator& a) -> Sequence {
//     co_await Auto::MoveTo(a.transform(), ...);
//     a.FireEvent("AddMoney");   // the end panel's count-up, once per coin
//   });
//
// A clip reaches the objects it moves through the animator it is given, so a
// copy of a template animates its own objects. One clip plays at a time: a
// new one replaces the one playing. A trigger with nothing registered, or set
// while the animator is switched off, stays set until something plays it or
// it is reset. Animation events call the methods registered under that name
// (Component::RegisterInvokable) on the components of the animator's object.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ReservedVector.h"
#include "engine/core/Sequence.h"

namespace fl {

class Animator : public Component {
 public:
  using Clip = std::function<Sequence(Animator&)>;
  using BoolClip = std::function<Sequence(Animator&, bool)>;
  using FloatApply = std::function<void(Animator&, float)>;

  // Registration (content code).
  void OnTrigger(std::string name, Clip clip);
  // Plays when the bool changes, with its new value.
  void OnBool(std::string name, BoolClip clip);
  // Called whenever the float changes (a clock that pulses as time runs out).
  void OnFloat(std::string name, FloatApply apply);

  // Parameters (game code).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // The clip playing, by the name that started it; empty when none is.
  const std::string& playing() const;
  void Stop();

  // Calls every component on this object that registered `name`; a warning
  // when none did.
  void FireEvent(std::string_view name);

  void OnEnable() override;

 private:
  template <class T>
  struct Named {
    std::string name;
    T value{};
  };
  template <class T>
  static T* Lookup(std::vector<Named<T>>& list, std::string_view name);
  template <class T>
  static const T* Lookup(const std::vector<Named<T>>& list, std::string_view name);

  void Play(std::string_view name, Sequence sequence);
  void PlayPendingTriggers();

  // Shared, never changed once registered (registering again replaces the pointer): a clip is held
  // while it starts without copying it, and copies of a template share their clips.
  std::vector<Named<std::shared_ptr<const Clip>>> triggerClips_;
  std::vector<Named<std::shared_ptr<const BoolClip>>> boolClips_;
  std::vector<Named<std::shared_ptr<const FloatApply>>> floatApplies_;
  uint64_t plays_ = 0;  // counts Play calls, so one can tell whether another began inside it
  // With room for the parameters a clip set uses, so the first time the game sets one (a deer's first
  // stare, in the middle of a race) does not touch the heap.
  ReservedVector<Named<bool>, 8> triggers_;
  ReservedVector<Named<bool>, 8> bools_;
  ReservedVector<Named<float>, 8> floats_;
  std::string playing_;
  SequenceHandle running_;
};

}  // namespace fl
