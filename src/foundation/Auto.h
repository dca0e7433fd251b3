#pragma once
// Tweens, waits and shakes as timed sequences, and the Wave and Loop value functions.
//
// Every timed operation returns a Sequence that does nothing until it is run: started on a component
// (`host.StartSequence(Auto::MoveTo(t, target, 0.5f, EaseType::CubeOut))`, ending when that component is
// switched off or destroyed) or awaited inside another sequence (`co_await Auto::Wait(1.0f);`).
//
// A tween reads its start value when it starts, not when it is made, and runs its first step at once. Each
// step advances the elapsed time by the frame's scaled time, never past the duration, and shows the value at
// ease(elapsed / duration); the step after the one that reached the duration sets exactly the target and
// ends. So the property shows ease(1) for one frame before it lands on the exact target, and a duration of 0
// (or less) sets the target at once. All targets are local, relative to the parent. A tween whose object is
// destroyed meanwhile simply ends. Two tweens on the same property do not stop each other; the last writer
// of each frame wins.
//
// The From forms of the transform tweens jump to the given value when they are called and return the tween
// back to where the property was. ColorFrom instead reads the colour when it starts, like the To forms.

#include <algorithm>
#include <concepts>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "foundation/Ease.h"

namespace fl {

class SpriteRenderer;
namespace ui {
class Image;
}
class Rigidbody2D;

// Anything drawn with a tint: sprite renderers, interface images.
template <class T>
concept ColouredComponent = std::derived_from<T, Component> && requires(T& t) {
  { t.color } -> std::convertible_to<glm::vec4>;
  t.color = glm::vec4(0.0f);
};

// Anything that carries a 2D velocity and a spin: 2D rigid bodies.
template <class T>
concept MovingBody = std::derived_from<T, Component> && requires(T& t) {
  t.velocity = glm::vec2(0.0f);
  t.angularVelocity = 0.0f;
};

namespace detail {

// The one plan every tween follows. `resolve` finds the target again each step (none once it is
// destroyed), `begin` reads what the tween starts from, `apply` shows the eased fraction e, `finish` sets
// the exact end value.
template <class Resolve, class Begin, class Apply, class Finish>
Sequence RunTween(Resolve resolve, float duration, Easer ease, Begin begin, Apply apply, Finish finish) {
  auto* target = resolve();
  if (target == nullptr) co_return;
  if (ease == nullptr) ease = Ease::Linear;
  auto state = begin(*target);
  float elapsed = 0.0f;
  for (;;) {
    target = resolve();
    if (target == nullptr) co_return;
    if (elapsed >= duration) {
      finish(*target, state);
      co_return;
    }
    elapsed = std::min(elapsed + Time::deltaTime(), duration);
    apply(*target, state, ease(elapsed / duration));
    co_await WaitForNextFrame{};
  }
}

template <class T>
auto ResolverOf(T& component) {
  return [h = Handle<T>(component)]() -> T* {
    T* c = h.Get();
    return c != nullptr && !c->gameObject().destroyed() ? c : nullptr;
  };
}

inline float Clamp01(float e) {
  return std::clamp(e, 0.0f, 1.0f);
}

}  // namespace detail

class Auto {
 public:
  // --- Transform tweens (local values) -------------------------------------------------------------
  static Sequence MoveTo(Transform& t, const glm::vec3& target, float duration, Easer ease = Ease::Linear);
  static Sequence MoveTo(Transform& t, const glm::vec3& target, float duration, EaseType ease);
  static Sequence ScaleTo(Transform& t, const glm::vec3& target, float duration, Easer ease = Ease::Linear);
  static Sequence ScaleTo(Transform& t, const glm::vec3& target, float duration, EaseType ease);
  // A normalised blend of the start and target rotations, the fraction clamped to 0..1.
  static Sequence RotateTo(Transform& t, const glm::quat& target, float duration, Easer ease = Ease::Linear);
  static Sequence RotateTo(Transform& t, const glm::quat& target, float duration, EaseType ease);
  // Along the quadratic curve from the start through the pull of `control` to `target`.
  static Sequence CurveTo(Transform& t, const glm::vec3& control, const glm::vec3& target, float duration,
                          Easer ease = Ease::Linear);
  static Sequence CurveTo(Transform& t, const glm::vec3& control, const glm::vec3& target, float duration,
                          EaseType ease);

  static Sequence MoveFrom(Transform& t, const glm::vec3& from, float duration, Easer ease = Ease::Linear);
  static Sequence MoveFrom(Transform& t, const glm::vec3& from, float duration, EaseType ease);
  static Sequence ScaleFrom(Transform& t, const glm::vec3& from, float duration, Easer ease = Ease::Linear);
  static Sequence ScaleFrom(Transform& t, const glm::vec3& from, float duration, EaseType ease);
  static Sequence RotateFrom(Transform& t, const glm::quat& from, float duration, Easer ease = Ease::Linear);
  static Sequence RotateFrom(Transform& t, const glm::quat& from, float duration, EaseType ease);
  // Jumps to `start` and curves back through `control` to where the object was.
  static Sequence CurveFrom(Transform& t, const glm::vec3& control, const glm::vec3& start, float duration,
                            Easer ease = Ease::Linear);
  static Sequence CurveFrom(Transform& t, const glm::vec3& control, const glm::vec3& start, float duration,
                            EaseType ease);

  // --- Colour: sprite renderers and interface images (the fraction clamped to 0..1) ---------------
  static Sequence ColorTo(SpriteRenderer& s, const glm::vec4& target, float duration,
                          Easer ease = Ease::Linear);
  static Sequence ColorTo(ui::Image& image, const glm::vec4& target, float duration,
                          Easer ease = Ease::Linear);
  template <ColouredComponent T>
  static Sequence ColorTo(T& target, const glm::vec4& colour, float duration, Easer ease = Ease::Linear);
  // Shows `colour` at once and fades back to the colour it had when it started.
  static Sequence ColorFrom(SpriteRenderer& s, const glm::vec4& colour, float duration,
                            Easer ease = Ease::Linear);
  static Sequence ColorFrom(ui::Image& image, const glm::vec4& colour, float duration,
                            Easer ease = Ease::Linear);
  template <ColouredComponent T>
  static Sequence ColorFrom(T& target, const glm::vec4& colour, float duration, Easer ease = Ease::Linear);

  // --- 2D rigid bodies ------------------------------------------------------------------------------
  // Linear velocity, the fraction clamped to 0..1.
  static Sequence VelocityTo(Rigidbody2D& body, const glm::vec2& target, float duration,
                             Easer ease = Ease::Linear);
  static Sequence VelocityTo(Rigidbody2D& body, const glm::vec2& target, float duration, EaseType ease);
  template <MovingBody T>
  static Sequence VelocityTo(T& body, const glm::vec2& target, float duration, Easer ease = Ease::Linear);
  // Angular velocity: startSpeed at once, then eased (unclamped) toward endSpeed.
  static Sequence SpinTo(Rigidbody2D& body, float startSpeed, float endSpeed, float duration,
                         Easer ease = Ease::Linear);
  static Sequence SpinTo(Rigidbody2D& body, float startSpeed, float endSpeed, float duration, EaseType ease);
  template <MovingBody T>
  static Sequence SpinTo(T& body, float startSpeed, float endSpeed, float duration,
                         Easer ease = Ease::Linear);

  // --- Waits ------------------------------------------------------------------------------------------
  // Game time: counts down by the frame's scaled time, one frame at a time; 0 or less ends at once.
  static Sequence Wait(float duration);
  // Checked at once, then every frame.
  static Sequence WaitUntil(std::function<bool()> predicate);
  // Whichever comes first: the predicate holds or the game time runs out.
  static Sequence WaitTimeUntil(std::function<bool()> predicate, float duration);
  // A short freeze or slow-down: votes `rate` on the time scale for `duration` seconds of real time. The
  // vote goes with the sequence, also when it is stopped early.
  static Sequence Sleep(float duration, float rate);

  // --- Effects ----------------------------------------------------------------------------------------
  // Jitters the local position within ±amount on each axis for `duration` seconds of real time (a hit
  // shakes the camera even in slow motion), then puts it back exactly where it was.
  static Sequence Shake(Transform& t, const glm::vec3& amount, float duration);
  static Sequence Shake(Transform& t, float amount, float duration);

  // --- Value functions of the game clock --------------------------------------------------------------
  // A sine swing between from and to with period `duration`, shifted by offsetPercent of a period.
  static float Wave(float duration, float from, float to, float offsetPercent = 0.0f);
  static glm::vec3 Wave(float duration, const glm::vec3& from, const glm::vec3& to,
                        float offsetPercent = 0.0f);
  static glm::quat Wave(float duration, const glm::quat& from, const glm::quat& to,
                        float offsetPercent = 0.0f);
  // A saw-tooth: rises linearly from `from` toward `to` over each period of `duration` and jumps back, with
  // the same period and phase as Wave (so a Loop and a Wave with equal arguments start their periods
  // together). A duration of 0 or less stays at `from`.
  static float Loop(float duration, float from, float to, float offsetPercent = 0.0f);
  static glm::vec3 Loop(float duration, const glm::vec3& from, const glm::vec3& to,
                        float offsetPercent = 0.0f);
  static glm::quat Loop(float duration, const glm::quat& from, const glm::quat& to,
                        float offsetPercent = 0.0f);

  // The normalised blend of two rotations used by RotateTo and the rotation Waves, along the shorter way.
  static glm::quat BlendRotation(const glm::quat& from, const glm::quat& to, float e);
};

// ---------------------------------------------------------------------------------------------------------

template <ColouredComponent T>
Sequence Auto::ColorTo(T& target, const glm::vec4& colour, float duration, Easer ease) {
  return detail::RunTween(
      detail::ResolverOf(target), duration, ease, [](T& c) { return glm::vec4(c.color); },
      [colour](T& c, const glm::vec4& start, float e) {
        c.color = start + (colour - start) * detail::Clamp01(e);
      },
      [colour](T& c, const glm::vec4&) { c.color = colour; });
}

template <ColouredComponent T>
Sequence Auto::ColorFrom(T& target, const glm::vec4& colour, float duration, Easer ease) {
  return detail::RunTween(
      detail::ResolverOf(target), duration, ease, [](T& c) { return glm::vec4(c.color); },
      [colour](T& c, const glm::vec4& back, float e) {
        c.color = colour + (back - colour) * detail::Clamp01(e);
      },
      [](T& c, const glm::vec4& back) { c.color = back; });
}

template <MovingBody T>
Sequence Auto::VelocityTo(T& body, const glm::vec2& target, float duration, Easer ease) {
  return detail::RunTween(
      detail::ResolverOf(body), duration, ease, [](T& b) { return glm::vec2(b.velocity); },
      [target](T& b, const glm::vec2& start, float e) {
        b.velocity = start + (target - start) * detail::Clamp01(e);
      },
      [target](T& b, const glm::vec2&) { b.velocity = target; });
}

template <MovingBody T>
Sequence Auto::SpinTo(T& body, float startSpeed, float endSpeed, float duration, Easer ease) {
  return detail::RunTween(
      detail::ResolverOf(body), duration, ease,
      [startSpeed](T& b) {
        b.angularVelocity = startSpeed;
        return startSpeed;
      },
      [endSpeed](T& b, float start, float e) { b.angularVelocity = start + (endSpeed - start) * e; },
      [endSpeed](T& b, float) { b.angularVelocity = endSpeed; });
}

}  // namespace fl
