#pragma once
// A small interface to test against: a 400 × 800 window, a screen canvas at
// scale 1, an event system, and helpers to place widgets and touch them.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace fl::test {

class UiTestScene {
 public:
  UiTestScene() {
    Screen::Set(400, 800);
    events = &engine.scene().CreateObject("EventSystem").AddComponent<EventSystem>();
    canvas = &Canvas::Create(engine.scene(), "Canvas");
    canvas->referenceResolution = {400.0f, 800.0f};
    canvas->Refresh();
  }
  ~UiTestScene() { Input::Reset(); }

  // A widget whose rectangle is `r` in its parent's rectangle (from the bottom-left).
  RectTransform& Widget(const std::string& name, Rect r, RectTransform* parent = nullptr) {
    Transform* p = parent != nullptr ? &parent->transform() : &canvas->transform();
    RectTransform& rt = engine.scene().CreateObject(name, p).AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.pivot = {0, 0};
    rt.anchoredPosition = r.min();
    rt.sizeDelta = r.size();
    return rt;
  }
  ui::Image& ImageWidget(const std::string& name, Rect r, RectTransform* parent = nullptr) {
    return Widget(name, r, parent).gameObject().AddComponent<ui::Image>();
  }

  void Frame() { engine.Frame(1.0f / 60.0f); }
  void Down(int id, glm::vec2 p) {
    Input::Push(InputEvent::Down(id, p));
    Frame();
  }
  void Move(int id, glm::vec2 p) {
    Input::Push(InputEvent::Move(id, p));
    Frame();
  }
  void Up(int id, glm::vec2 p) {
    Input::Push(InputEvent::Up(id, p));
    Frame();
  }
  void Cancel(int id, glm::vec2 p) {
    Input::Push(InputEvent{InputEvent::Type::TouchCancel, id, p});
    Frame();
  }
  // Down, then moves in `steps` frames to `to`, then up there.
  void Drag(int id, glm::vec2 from, glm::vec2 to, int steps) {
    Down(id, from);
    for (int i = 1; i <= steps; ++i) Move(id, from + (to - from) * (static_cast<float>(i) / steps));
    Up(id, to);
  }

  Engine engine;
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace fl::test
