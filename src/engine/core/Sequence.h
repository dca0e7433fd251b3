#pragma once
// Timed sequences: C++20 coroutines resumed by the frame loop.
//
//   Sequence FadeIn(SpriteRenderer& s) {
//     co_await WaitForSeconds(0.5f);
//     co_await Auto::ColorTo(s, white, 1.0f);   // another sequence, run inline
//   }
//   StartSequence(FadeIn(sprite), "FadeIn");
//
// A Sequence is lazy: creating one runs nothing. It starts when a component
// starts it (its first step runs at once) or when a running sequence awaits it.
// The component owns it; it ends when the component is switched off or
// destroyed, and a sequence that is stopped while suspended is freed with
// everything it was awaiting.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace fl {

struct SequenceRun;

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using CoHandle = std::coroutine_handle<promise_type>;

  struct promise_type {
    SequenceRun* run = nullptr;
    std::coroutine_handle<> continuation;

    Sequence get_return_object() { return Sequence(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(CoHandle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames come from the engine's own store of recycled blocks, so starting a sequence in the
    // middle of a race (a tween, a crash) does not touch the heap once the store has warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a sequence from inside another runs it as part of the caller.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
  void await_resume() const noexcept {}

  CoHandle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(CoHandle h) : handle_(h) {}
  CoHandle handle_;
};

// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind { None, NextFrame, NextStep, GameSeconds, RealSeconds, Until, Other };
  Kind kind = Kind::None;
  double until = 0.0;  // GameSeconds, RealSeconds: the time to resume at
  std::function<bool()> predicate;
  uint64_t otherId = 0;  // Other: the run to wait for
  uint64_t tick = 0;     // the pass counter when it suspended

  static SequenceWait Of(Kind k) {
    SequenceWait w;
    w.kind = k;
    return w;
  }
};

// A started sequence, as seen by whoever started it.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  bool running() const;
  explicit operator bool() const { return running(); }

  // Awaiting a handle waits until that sequence has ended (or was stopped).
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Sequence::CoHandle h) const noexcept;
  void await_resume() const noexcept {}

 private:
  uint64_t id_ = 0;
};

namespace detail {
void SuspendWith(Sequence::CoHandle h, SequenceWait wait);
}

// Awaitables. Each may only be awaited inside a Sequence.
struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::CoHandle h) const noexcept {
    detail::SuspendWith(h, SequenceWait::Of(SequenceWait::Kind::NextFrame));
  }
  void await_resume() const noexcept {}
};

struct WaitForPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::CoHandle h) const noexcept {
    detail::SuspendWith(h, SequenceWait::Of(SequenceWait::Kind::NextStep));
  }
  void await_resume() const noexcept {}
};

// Game time (scaled): stands still while the game is paused.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

// Real time: runs on while the game is paused.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

// Checked at once, then every frame.
struct WaitUntilTrue {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Sequence::CoHandle h) noexcept {
    SequenceWait w = SequenceWait::Of(SequenceWait::Kind::Until);
    w.predicate = std::move(predicate);
    detail::SuspendWith(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

}  // namespace fl
