/*
 * Builds the coroutines that animate transforms, colours and bodies, along with waits, a shake and
 * value functions of the clock. The transform tweens hand detail::RunTween small lambdas that read
 * the start, show a fraction and set the end; the EaseType overloads convert their curve and
 * forward to the Easer ones. The waits and the shake run their own frame loops. Wave and Loop keep
 * no state: they work out their value from the game time at each call, so equal arguments in the
 * same frame agree.
 */
#include "foundation/Auto.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "foundation/TimeManager.h"

namespace fl {
namespace {

constexpr double TWO_PI = 6.28318530717958647692;

// The transform of an object that still exists, found again each step.
auto TransformOf(Transform& t) {
  // The lambda holds a handle, not the reference, because a sequence can outlive the object. A
  // null result makes RunTween end.
  return [h = Handle<SceneObject>(t.gameObject())]() -> Transform* {
    SceneObject* o = h.Get();
    return o != nullptr && !o->destroyed() ? &o->transform() : nullptr;
  };
}

// The swing of a Wave, -1..1.
float WaveSine(float duration, float offsetPercent) {
  // Avoids dividing by zero. A swing of 0 is the middle, so a Wave without a period rests halfway
  // between its ends.
  if (duration <= 0.0f) return 0.0f;
  // In double, so the phase stays exact after hours of play.
  const double d = duration;
  // The offset is a fraction of a period: with duration 2 and offset 0.25, time 0 gives sin(0.25 *
  // TWO_PI) = 1, the top of the swing.
  return static_cast<float>(std::sin((d * offsetPercent + Time::timeAsDouble()) / d * TWO_PI));
}

// How far through its period a Loop is, 0..1.
float LoopFraction(float duration, float offsetPercent) {
  if (duration <= 0.0f) return 0.0f;
  const double d = duration;
  const double cycles = (d * offsetPercent + Time::timeAsDouble()) / d;
  // Taking away the floor leaves the part of the current period: duration 2, offset 0.25 and time
  // 3 give 1.75 cycles, so 0.75. Floor, unlike truncation, also keeps negative offsets from giving
  // a negative fraction.
  return static_cast<float>(cycles - std::floor(cycles));
}

// Removes a time-scale vote when the sequence holding it ends, however it ends.
struct VoteGuard {
  // Kept so the destructor can hand back the very vote that the constructor added.
  std::shared_ptr<TimeScale> vote;
  explicit VoteGuard(float rate) : vote(TimeManager::AddScale(rate)) {}
  ~VoteGuard() { TimeManager::RemoveScale(vote); }
  // A copy would remove the same vote a second time when it was destroyed.
  VoteGuard(const VoteGuard&) = delete;
  VoteGuard& operator=(const VoteGuard&) = delete;
};

// Takes the handle by value so that it lives in the coroutine's frame. The resting position is
// read at the first step, not when Shake is called.
Sequence ShakeRun(Handle<SceneObject> handle, glm::vec3 amount, float duration) {
  SceneObject* o = handle.Get();
  if (o == nullptr) co_return;
  const glm::vec3 home = o->transform().localPosition();
  float remaining = duration;
  while (remaining > 0.0f) {
    // Looked up again after every suspension, since the object may have gone in between.
    o = handle.Get();
    if (o == nullptr || o->destroyed()) co_return;
    // Counted down before the move, so any positive duration gives at least one jittered frame,
    // and the last jitter stays for a frame before the position is restored.
    remaining -= Time::unscaledDeltaTime();
    // One draw per axis, in x, y, z order, so a shake is the same on every machine.
    const float x = Random::Range(-amount.x, amount.x);
    const float y = Random::Range(-amount.y, amount.y);
    const float z = Random::Range(-amount.z, amount.z);
    // Each offset is added to home, not to the previous position, so the jitter can't wander
    // outside the given amount.
    o->transform().SetLocalPosition(home + glm::vec3(x, y, z));
    co_await WaitForNextFrame{};
  }
  o = handle.Get();
  if (o != nullptr && !o->destroyed()) o->transform().SetLocalPosition(home);
}

}  // namespace

// --- Transform tweens ----------------------------------------------------------------------------------

Sequence Auto::MoveTo(Transform& t, const glm::vec3& target, float duration, Easer ease) {
  return detail::RunTween(
      TransformOf(t), duration, ease,
      [target](Transform& x) {
        // The state is the start and the whole distance to travel, read once so later steps don't
        // build on each other's rounding.
        const glm::vec3 start = x.localPosition();
        return std::pair{start, target - start};
      },
      [](Transform& x, const std::pair<glm::vec3, glm::vec3>& s, float e) {
        // The fraction isn't clamped here, so an ease that goes above 1 carries the object past
        // the target before it settles.
        x.SetLocalPosition(s.first + s.second * e);
      },
      [target](Transform& x, const std::pair<glm::vec3, glm::vec3>&) { x.SetLocalPosition(target); });
}

Sequence Auto::ScaleTo(Transform& t, const glm::vec3& target, float duration, Easer ease) {
  return detail::RunTween(
      TransformOf(t), duration, ease,
      [target](Transform& x) {
        const glm::vec3 start = x.localScale();
        return std::pair{start, target - start};
      },
      [](Transform& x, const std::pair<glm::vec3, glm::vec3>& s, float e) {
        // Unclamped as in MoveTo: an overshooting ease swells the scale past the target for a
        // while.
        x.SetLocalScale(s.first + s.second * e);
      },
      [target](Transform& x, const std::pair<glm::vec3, glm::vec3>&) { x.SetLocalScale(target); });
}

Sequence Auto::RotateTo(Transform& t, const glm::quat& target, float duration, Easer ease) {
  return detail::RunTween(
      TransformOf(t), duration, ease, [](Transform& x) { return x.localRotation(); },
      [target](Transform& x, const glm::quat& start, float e) {
        // BlendRotation clamps the fraction, so an overshooting ease holds at the target rotation
        // and doesn't swing beyond it.
        x.SetLocalRotation(BlendRotation(start, target, e));
      },
      [target](Transform& x, const glm::quat&) { x.SetLocalRotation(target); });
}

Sequence Auto::CurveTo(Transform& t, const glm::vec3& control, const glm::vec3& target, float duration,
                       Easer ease) {
  return detail::RunTween(
      TransformOf(t), duration, ease, [](Transform& x) { return x.localPosition(); },
      [control, target](Transform& x, const glm::vec3& start, float e) {
        const float u = 1.0f - e;
        // The three weights add up to 1. At e = 0.5 they are 0.25, 0.5 and 0.25, so start 0,
        // control 10 and target 0 give 5: the curve is pulled toward the control point without
        // reaching it.
        x.SetLocalPosition(u * u * start + 2.0f * u * e * control + e * e * target);
      },
      [target](Transform& x, const glm::vec3&) { x.SetLocalPosition(target); });
}

Sequence Auto::MoveTo(Transform& t, const glm::vec3& target, float duration, EaseType ease) {
  return MoveTo(t, target, duration, Ease::FromType(ease));
}
Sequence Auto::ScaleTo(Transform& t, const glm::vec3& target, float duration, EaseType ease) {
  return ScaleTo(t, target, duration, Ease::FromType(ease));
}
Sequence Auto::RotateTo(Transform& t, const glm::quat& target, float duration, EaseType ease) {
  return RotateTo(t, target, duration, Ease::FromType(ease));
}
Sequence Auto::CurveTo(Transform& t, const glm::vec3& control, const glm::vec3& target, float duration,
                       EaseType ease) {
  return CurveTo(t, control, target, duration, Ease::FromType(ease));
}

Sequence Auto::MoveFrom(Transform& t, const glm::vec3& from, float duration, Easer ease) {
  // Must be read before the jump on the next line, or the tween would return to `from`. Both
  // happen in the call itself, so the object stays at `from` until the returned sequence is run.
  const glm::vec3 back = t.localPosition();
  t.SetLocalPosition(from);
  return MoveTo(t, back, duration, ease);
}
Sequence Auto::ScaleFrom(Transform& t, const glm::vec3& from, float duration, Easer ease) {
  const glm::vec3 back = t.localScale();
  t.SetLocalScale(from);
  return ScaleTo(t, back, duration, ease);
}
Sequence Auto::RotateFrom(Transform& t, const glm::quat& from, float duration, Easer ease) {
  const glm::quat back = t.localRotation();
  t.SetLocalRotation(from);
  return RotateTo(t, back, duration, ease);
}
Sequence Auto::CurveFrom(Transform& t, const glm::vec3& control, const glm::vec3& start, float duration,
                         Easer ease) {
  // Saved before the jump, as this becomes the far end of the curve.
  const glm::vec3 back = t.localPosition();
  t.SetLocalPosition(start);
  return CurveTo(t, control, back, duration, ease);
}

Sequence Auto::MoveFrom(Transform& t, const glm::vec3& from, float duration, EaseType ease) {
  return MoveFrom(t, from, duration, Ease::FromType(ease));
}
Sequence Auto::ScaleFrom(Transform& t, const glm::vec3& from, float duration, EaseType ease) {
  return ScaleFrom(t, from, duration, Ease::FromType(ease));
}
Sequence Auto::RotateFrom(Transform& t, const glm::quat& from, float duration, EaseType ease) {
  return RotateFrom(t, from, duration, Ease::FromType(ease));
}
Sequence Auto::CurveFrom(Transform& t, const glm::vec3& control, const glm::vec3& start, float duration,
                         EaseType ease) {
  return CurveFrom(t, control, start, duration, Ease::FromType(ease));
}

// --- Colour and bodies -----------------------------------------------------------------------------------

Sequence Auto::ColorTo(SpriteRenderer& s, const glm::vec4& target, float duration, Easer ease) {
  // The explicit template argument matters: a plain ColorTo(s, ...) would prefer this non-template
  // overload and call itself for ever. The other forwards below rely on the same thing.
  return ColorTo<SpriteRenderer>(s, target, duration, ease);
}
Sequence Auto::ColorTo(ui::Image& image, const glm::vec4& target, float duration, Easer ease) {
  return ColorTo<ui::Image>(image, target, duration, ease);
}
Sequence Auto::ColorFrom(SpriteRenderer& s, const glm::vec4& colour, float duration, Easer ease) {
  return ColorFrom<SpriteRenderer>(s, colour, duration, ease);
}
Sequence Auto::ColorFrom(ui::Image& image, const glm::vec4& colour, float duration, Easer ease) {
  return ColorFrom<ui::Image>(image, colour, duration, ease);
}

Sequence Auto::VelocityTo(Rigidbody2D& body, const glm::vec2& target, float duration, Easer ease) {
  return VelocityTo<Rigidbody2D>(body, target, duration, ease);
}
Sequence Auto::VelocityTo(Rigidbody2D& body, const glm::vec2& target, float duration, EaseType ease) {
  return VelocityTo<Rigidbody2D>(body, target, duration, Ease::FromType(ease));
}
Sequence Auto::SpinTo(Rigidbody2D& body, float startSpeed, float endSpeed, float duration, Easer ease) {
  return SpinTo<Rigidbody2D>(body, startSpeed, endSpeed, duration, ease);
}
Sequence Auto::SpinTo(Rigidbody2D& body, float startSpeed, float endSpeed, float duration, EaseType ease) {
  return SpinTo<Rigidbody2D>(body, startSpeed, endSpeed, duration, Ease::FromType(ease));
}

// --- Waits -----------------------------------------------------------------------------------------------

Sequence Auto::Wait(float duration) {
  float remaining = duration;
  while (remaining > 0.0f) {
    // The frame that starts the wait already counts. With steps of 0.02 a wait of 0.05 goes 0.03,
    // 0.01, -0.01 and ends on the fourth step. While scaled time stands still, so does the wait.
    remaining -= Time::deltaTime();
    co_await WaitForNextFrame{};
  }
}

// An empty predicate ends the wait at once.
Sequence Auto::WaitUntil(std::function<bool()> predicate) {
  while (predicate && !predicate()) co_await WaitForNextFrame{};
}

Sequence Auto::WaitTimeUntil(std::function<bool()> predicate, float duration) {
  float remaining = duration;
  // The time is tested first, so the predicate isn't called once it has run out. An empty
  // predicate leaves a plain timed wait.
  while (remaining > 0.0f && !(predicate && predicate())) {
    remaining -= Time::deltaTime();
    co_await WaitForNextFrame{};
  }
}

Sequence Auto::Sleep(float duration, float rate) {
  // Lives in the coroutine's frame, so destroying the suspended sequence also runs its destructor
  // and withdraws the vote.
  VoteGuard vote(rate);
  // Real time, because a scaled wait would be stretched by the very slow-down it is holding.
  co_await WaitForSecondsRealtime{duration};
}

// --- Effects ---------------------------------------------------------------------------------------------

Sequence Auto::Shake(Transform& t, const glm::vec3& amount, float duration) {
  // The handle is made now, while the reference is valid; the coroutine body runs later and must
  // not keep the reference.
  return ShakeRun(Handle<SceneObject>(t.gameObject()), amount, duration);
}

Sequence Auto::Shake(Transform& t, float amount, float duration) {
  return Shake(t, glm::vec3(amount), duration);
}

// --- Value functions -------------------------------------------------------------------------------------

float Auto::Wave(float duration, float from, float to, float offsetPercent) {
  const float s = WaveSine(duration, offsetPercent);
  // The middle plus half the span times the swing: from 2 to 6 gives 4 ± 2.
  return from + (to - from) * 0.5f + (to - from) * 0.5f * s;
}

glm::vec3 Auto::Wave(float duration, const glm::vec3& from, const glm::vec3& to, float offsetPercent) {
  // Maps the swing from -1..1 to a fraction of 0..1, then blends all the components by it.
  const float e = detail::Clamp01(0.5f + 0.5f * WaveSine(duration, offsetPercent));
  return from + (to - from) * e;
}

glm::quat Auto::Wave(float duration, const glm::quat& from, const glm::quat& to, float offsetPercent) {
  return BlendRotation(from, to, 0.5f + 0.5f * WaveSine(duration, offsetPercent));
}

float Auto::Loop(float duration, float from, float to, float offsetPercent) {
  return from + (to - from) * LoopFraction(duration, offsetPercent);
}

glm::vec3 Auto::Loop(float duration, const glm::vec3& from, const glm::vec3& to, float offsetPercent) {
  const float e = detail::Clamp01(Loop(duration, 0.0f, 1.0f, offsetPercent));
  return from + (to - from) * e;
}

glm::quat Auto::Loop(float duration, const glm::quat& from, const glm::quat& to, float offsetPercent) {
  // Loop from 0 to 1 yields the bare fraction of the period, which becomes the blend amount.
  return BlendRotation(from, to, Loop(duration, 0.0f, 1.0f, offsetPercent));
}

glm::quat Auto::BlendRotation(const glm::quat& from, const glm::quat& to, float e) {
  e = detail::Clamp01(e);
  // q and -q are the same turn; blending toward the nearer one keeps the turn short.
  const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
  // A component-wise blend of two different unit quaternions is shorter than 1: halfway through a
  // quarter turn its length is about 0.92. Dividing by the length makes it a rotation again.
  const glm::quat blend = from * (1.0f - e) + target * e;
  const float length = glm::length(blend);
  // With unit inputs the sign flip above keeps the length at about 0.71 or more, so the fallback
  // serves only degenerate quaternions.
  return length > 0.0f ? blend / length : to;
}

}  // namespace fl
