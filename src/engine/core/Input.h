#pragma once
// Touches, keys and the back key, as the game reads them each frame.
// Devices (the SDL window, a scripted source, a replay) push events; the
// frame loop applies them at the start of each frame, so everything the game
// sees during one frame is consistent and a recorded run replays exactly.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

namespace fl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Escape,  // also the platform's back button
  Space,
  Return,
  Backspace,
  Tab,
  P,
  R,
  S,
  C,
  F1,
  F2,
  F12,
  Count
};

struct InputEvent {
  enum class Type {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    FocusLost,
    FocusGained,
    Quit,
    Scroll  // the mouse wheel: position.y notches, positive away from the user
  };
  Type type = Type::TouchDown;
  int id = 0;                // finger id for touches
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
  KeyCode key = KeyCode::None;

  static InputEvent Down(int id, glm::vec2 p) { return {Type::TouchDown, id, p}; }
  static InputEvent Move(int id, glm::vec2 p) { return {Type::TouchMove, id, p}; }
  static InputEvent Up(int id, glm::vec2 p) { return {Type::TouchUp, id, p}; }
  static InputEvent KeyPress(KeyCode k) { return {Type::KeyDown, 0, {}, k}; }
  static InputEvent KeyRelease(KeyCode k) { return {Type::KeyUp, 0, {}, k}; }
  static InputEvent Wheel(float notches) { return {Type::Scroll, 0, {0.0f, notches}}; }
};

class Input {
 public:
  static int touchCount() { return static_cast<int>(s_.touches.size()); }
  static const Touch& GetTouch(int index) { return s_.touches[static_cast<size_t>(index)]; }
  static const std::vector<Touch>& touches() { return s_.touches; }

  static bool GetKey(KeyCode k) { return s_.held[Index(k)]; }
  static bool GetKeyDown(KeyCode k) { return s_.down[Index(k)]; }
  static bool GetKeyUp(KeyCode k) { return s_.up[Index(k)]; }
  static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }

  // Mouse-wheel notches turned this frame, positive away from the user (scrolling up a page).
  static float scrollDelta() { return s_.scroll; }

  static bool hasFocus() { return s_.focus; }
  static bool quitRequested() { return s_.quit; }

  // Queued until the next frame begins.
  static void Push(const InputEvent& e) { s_.queue.push_back(e); }
  // Applies the queued events: the engine calls it at the start of each frame.
  // Returns the focus changes of this frame, in order.
  static std::vector<bool> BeginFrame(int64_t frame);
  // Every applied event is passed here with its frame number (for --record).
  static void SetRecorder(std::function<void(int64_t, const InputEvent&)> recorder) {
    s_.recorder = std::move(recorder);
  }
  static void Reset();

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
  struct State {
    std::vector<Touch> touches;
    std::vector<InputEvent> queue;
    std::vector<InputEvent> applying;  // BeginFrame's own lists
    std::vector<InputEvent> later;
    bool held[kKeys] = {};
    bool down[kKeys] = {};
    bool up[kKeys] = {};
    float scroll = 0.0f;
    bool focus = true;
    bool quit = false;
    std::function<void(int64_t, const InputEvent&)> recorder;
  };
  static State s_;
};

inline Input::State Input::s_{};

// Input for tests, benchmarks and replays: events by frame number.
class ScriptedInput {
 public:
  void At(int64_t frame, const InputEvent& e) { events_[frame].push_back(e); }
  // A touch pressed at `from`, dragged in a straight line over `frames`
  // frames, released one frame after.
  void Swipe(int64_t frame, int id, glm::vec2 from, glm::vec2 to, int frames);
  void Tap(int64_t frame, int id, glm::vec2 at);
  // Pushes this frame's events into Input (call before Engine::Frame).
  void Feed(int64_t frame) const;
  bool empty() const { return events_.empty(); }
  int64_t lastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }
  const std::map<int64_t, std::vector<InputEvent>>& events() const { return events_; }

 private:
  std::map<int64_t, std::vector<InputEvent>> events_;
};

class Screen {
 public:
  static int width() { return s_.width; }
  static int height() { return s_.height; }
  static float dpi() { return s_.dpi; }
  // A display that reports no density gets a phone-like one.
  static constexpr float kDefaultDpi = 160.0f;
  static void Set(int width, int height, float dpi = 0.0f) {
    s_.width = width;
    s_.height = height;
    s_.dpi = dpi > 0.0f ? dpi : kDefaultDpi;
  }

 private:
  struct State {
    int width = 540;
    int height = 960;
    float dpi = kDefaultDpi;
  };
  static State s_;
};

inline Screen::State Screen::s_{};

}  // namespace fl
