#include "engine/core/Input.h"

#include <algorithm>

namespace fl {

std::vector<bool> Input::BeginFrame(int64_t frame) {
  State& s = s_;
  std::vector<bool> focusChanges;

  // Last frame's ended touches are gone; the rest stand still until they move.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  std::fill(std::begin(s.down), std::end(s.down), false);
  std::fill(std::begin(s.up), std::end(s.up), false);
  s.scroll = 0.0f;

  // The events to apply change places with the spent list of the frame before, so both keep their
  // memory and a frame's input never touches the heap.
  std::vector<InputEvent>& queue = s.applying;
  queue.clear();
  queue.swap(s.queue);
  std::vector<InputEvent>& later = s.later;
  later.clear();
  auto find = [&s](int id) -> Touch* {
    for (Touch& t : s.touches)
      if (t.fingerId == id) return &t;
    return nullptr;
  };
  for (size_t i = 0; i < queue.size(); ++i) {
    const InputEvent& e = queue[i];
    Touch* t = nullptr;
    if (e.type == InputEvent::Type::TouchDown || e.type == InputEvent::Type::TouchMove ||
        e.type == InputEvent::Type::TouchUp || e.type == InputEvent::Type::TouchCancel) {
      t = find(e.id);
      // A touch that began this frame shows as began for one whole frame before it can end,
      // and a finger lifted and put down again within one frame is seen as two touches.
      if (t != nullptr && t->phase == TouchPhase::Began &&
          (e.type == InputEvent::Type::TouchUp || e.type == InputEvent::Type::TouchCancel)) {
        later.insert(later.end(), queue.begin() + static_cast<long>(i), queue.end());
        break;
      }
      if (t != nullptr && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) &&
          e.type == InputEvent::Type::TouchDown) {
        later.insert(later.end(), queue.begin() + static_cast<long>(i), queue.end());
        break;
      }
    }
    if (s.recorder) s.recorder(frame, e);
    switch (e.type) {
      case InputEvent::Type::TouchDown:
        if (t == nullptr) {
          Touch n;
          n.fingerId = e.id;
          n.position = e.position;
          n.phase = TouchPhase::Began;
          s.touches.push_back(n);
        } else {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
        }
        break;
      case InputEvent::Type::TouchMove:
        if (t != nullptr) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
        break;
      case InputEvent::Type::TouchUp:
      case InputEvent::Type::TouchCancel:
        if (t != nullptr) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          t->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
      case InputEvent::Type::KeyDown:
        if (!s.held[Index(e.key)]) s.down[Index(e.key)] = true;
        s.held[Index(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        if (s.held[Index(e.key)]) s.up[Index(e.key)] = true;
        s.held[Index(e.key)] = false;
        break;
      case InputEvent::Type::FocusLost:
      case InputEvent::Type::FocusGained: {
        const bool focus = e.type == InputEvent::Type::FocusGained;
        if (focus != s.focus) {
          s.focus = focus;
          focusChanges.push_back(focus);
        }
        break;
      }
      case InputEvent::Type::Quit:
        s.quit = true;
        break;
      case InputEvent::Type::Scroll:
        s.scroll += e.position.y;
        break;
    }
  }
  // Held-over events go first next frame, before anything pushed meanwhile.
  later.insert(later.end(), s.queue.begin(), s.queue.end());
  s.queue.swap(later);
  return focusChanges;
}

void Input::Reset() {
  s_ = State{};
  // Room for the fingers and a busy frame's events, so a frame's input never needs more.
  s_.touches.reserve(8);
  for (auto* list : {&s_.queue, &s_.applying, &s_.later}) list->reserve(64);
}

void ScriptedInput::Swipe(int64_t frame, int id, glm::vec2 from, glm::vec2 to, int frames) {
  At(frame, InputEvent::Down(id, from));
  const int n = std::max(frames, 1);
  for (int i = 1; i <= n; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(n);
    At(frame + i, InputEvent::Move(id, from + (to - from) * f));
  }
  At(frame + n + 1, InputEvent::Up(id, to));
}

void ScriptedInput::Tap(int64_t frame, int id, glm::vec2 at) {
  At(frame, InputEvent::Down(id, at));
  At(frame + 1, InputEvent::Up(id, at));
}

void ScriptedInput::Feed(int64_t frame) const {
  auto it = events_.find(frame);
  if (it == events_.end()) return;
  for (const InputEvent& e : it->second) Input::Push(e);
}

}  // namespace fl
