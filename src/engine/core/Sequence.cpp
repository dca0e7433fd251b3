#include "engine/core/Sequence.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define FL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FL_POISON(p, n) ((void)(p), (void)(n))
#define FL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace fl {

namespace {

// Coroutine frames by size class (multiples of GRAIN up to LARGEST), carved from big chunks and kept on
// a free list per class once their sequence ends. Bigger frames go to the heap. A block on a free list
// is poisoned for the address sanitizer, which so still catches a frame used after it ended.
class FrameStore {
 public:
  static constexpr size_t GRAIN = 64;
  static constexpr size_t LARGEST = 4096;
  static constexpr size_t CHUNK = 256 * 1024;

  void* Allocate(size_t size) {
    if (size > LARGEST) return ::operator new(size);
    const size_t c = ClassOf(size);
    const size_t bytes = (c + 1) * GRAIN;
    if (Block* b = free_[c]) {
      FL_UNPOISON(b, bytes);
      free_[c] = b->next;
      return b;
    }
    if (left_ < bytes) {
      chunks_.push_back(std::make_unique<std::byte[]>(CHUNK));
      at_ = chunks_.back().get();
      left_ = CHUNK;
    }
    void* p = at_;
    at_ += bytes;
    left_ -= bytes;
    return p;
  }

  void Free(void* p, size_t size) noexcept {
    if (size > LARGEST) {
      ::operator delete(p, size);
      return;
    }
    const size_t c = ClassOf(size);
    auto* b = static_cast<Block*>(p);
    b->next = free_[c];
    free_[c] = b;
    FL_POISON(b, (c + 1) * GRAIN);
  }

 private:
  struct Block {
    Block* next;
  };
  static size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / GRAIN; }

  Block* free_[LARGEST / GRAIN] = {};
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  std::byte* at_ = nullptr;
  size_t left_ = 0;
};

// Made on first use and deliberately never destroyed: a scene torn down while the program ends still
// hands its frames back to a live store.
FrameStore& Frames() {
  static FrameStore& store = *new FrameStore;
  return store;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  return Frames().Allocate(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  Frames().Free(frame, size);
}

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
