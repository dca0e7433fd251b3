#include "engine/core/Sequence.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace fl {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(CoHandle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) return p.continuation;  // back to the sequence that awaited this one
  if (p.run != nullptr) p.run->finished = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  // Sequences never throw to the frame loop: the run ends here.
  Log::Error("A timed sequence threw an exception and was stopped.");
  if (run != nullptr) run->cancelled = true;
}

std::coroutine_handle<> Sequence::await_suspend(CoHandle parent) noexcept {
  promise_type& child = handle_.promise();
  child.run = parent.promise().run;
  child.continuation = parent;
  if (child.run != nullptr) child.run->current = handle_;
  return handle_;
}

bool SequenceHandle::running() const {
  const Scene* scene = Scene::Current();
  return id_ != 0 && scene != nullptr && scene->IsSequenceRunning(id_);
}

void SequenceHandle::await_suspend(Sequence::CoHandle h) const noexcept {
  SequenceWait w = SequenceWait::Of(SequenceWait::Kind::Other);
  w.otherId = id_;
  detail::SuspendWith(h, std::move(w));
}

void WaitForSeconds::await_suspend(Sequence::CoHandle h) const noexcept {
  SequenceWait w = SequenceWait::Of(SequenceWait::Kind::GameSeconds);
  w.until = Time::timeAsDouble() + seconds;
  detail::SuspendWith(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(Sequence::CoHandle h) const noexcept {
  SequenceWait w = SequenceWait::Of(SequenceWait::Kind::RealSeconds);
  w.until = Time::unscaledTimeAsDouble() + seconds;
  detail::SuspendWith(h, std::move(w));
}

namespace detail {
void SuspendWith(Sequence::CoHandle h, SequenceWait wait) {
  SequenceRun* run = h.promise().run;
  Scene* scene = Scene::Current();
  if (run == nullptr || scene == nullptr) return;  // awaited outside a started sequence: stays put
  wait.tick = wait.kind == SequenceWait::Kind::NextStep ? scene->stepTick_ : scene->frameTick_;
  run->current = h;
  run->wait = std::move(wait);
}
}  // namespace detail

}  // namespace fl
