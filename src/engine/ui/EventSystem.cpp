#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace fl {
namespace {

EventSystem* currentSystem = nullptr;

// Every handler on one object taking `kind`.
std::vector<PointerHandler*> HandlersOn(SceneObject& object, uint32_t kind) {
  std::vector<PointerHandler*> out;
  for (const auto& c : object.components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h != nullptr && c->isActiveAndEnabled() && (h->HandledEvents() & kind) != 0) out.push_back(h);
  }
  return out;
}

// The nearest object, from `object` up, with a handler taking `kind`.
SceneObject* NearestTaking(SceneObject* object, uint32_t kind) {
  for (Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr; t = t->parent())
    if (!HandlersOn(t->gameObject(), kind).empty()) return &t->gameObject();
  return nullptr;
}

template <class Fn>
void Send(const Handle<SceneObject>& target, uint32_t kind, PointerEvent& e, Fn&& fn) {
  SceneObject* o = target.Get();
  if (o == nullptr || !o->activeInHierarchy()) return;
  for (PointerHandler* h : HandlersOn(*o, kind)) fn(*h, e);
}

bool IsUnder(SceneObject* object, SceneObject* ancestor) {
  for (Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr; t = t->parent())
    if (&t->gameObject() == ancestor) return true;
  return false;
}

}  // namespace

EventSystem* EventSystem::current() {
  return currentSystem;
}

void EventSystem::OnEnable() {
  currentSystem = this;
}

void EventSystem::OnDisable() {
  if (currentSystem == this) currentSystem = nullptr;
  pointers_.clear();
}

Graphic* EventSystem::Raycast(glm::vec2 screen) const {
  const Scene& scene = gameObject().scene();
  std::vector<Canvas*> screens = Canvas::ScreenCanvases(scene);
  for (auto it = screens.rbegin(); it != screens.rend(); ++it)
    if (Graphic* g = (*it)->Raycast(screen)) return g;
  std::vector<Canvas*> worlds = Canvas::WorldCanvases(scene);
  for (auto it = worlds.rbegin(); it != worlds.rend(); ++it)
    if (Graphic* g = (*it)->Raycast(screen)) return g;
  return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int fingerId) {
  for (Pointer& p : pointers_)
    if (p.fingerId == fingerId) return &p;
  return nullptr;
}

void EventSystem::UpdateCaptures() {
  int64_t frame = Time::frameCount();
  if (capturedFrame_ == frame) return;
  capturedFrame_ = frame;
  const std::vector<Touch>& touches = Input::touches();
  // A finger that is gone, or down again, starts afresh.
  std::erase_if(pointers_, [&](const Pointer& p) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) {
      return t.fingerId == p.fingerId && t.phase != TouchPhase::Began;
    });
  });
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began) continue;
    Pointer p;
    p.fingerId = t.fingerId;
    p.pressPosition = p.lastPosition = t.position;
    Graphic* hit = Raycast(t.position);
    p.captured = hit != nullptr;
    if (hit != nullptr) {
      SceneObject* o = &hit->gameObject();
      p.press = NearestTaking(o, POINTER_DOWN | POINTER_CLICK);
      p.drag = NearestTaking(o, DRAG);
      p.canDrag = p.drag.Get() != nullptr;
    }
    pointers_.push_back(p);
  }
}

PointerEvent EventSystem::MakeEvent(const Pointer& p, const Touch& t) const {
  PointerEvent e;
  e.fingerId = p.fingerId;
  e.position = t.position;
  e.delta = t.position - p.lastPosition;
  e.pressPosition = p.pressPosition;
  e.pressed = p.press;
  e.dragging = p.dragging;
  if (Graphic* g = Raycast(t.position)) e.hovered = &g->gameObject();
  return e;
}

void EventSystem::Down(Pointer& p, const Touch& t) {
  p.routed = true;
  if (!p.press.Get()) return;
  PointerEvent e = MakeEvent(p, t);
  Send(p.press, POINTER_DOWN, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerDown(ev); });
}

void EventSystem::Move(Pointer& p, const Touch& t) {
  if (t.position == p.lastPosition) return;
  PointerEvent e = MakeEvent(p, t);
  if (!p.dragging && p.canDrag && glm::length(t.position - p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    e.dragging = true;
    Send(p.drag, BEGIN_DRAG, e, [](PointerHandler& h, PointerEvent& ev) { h.OnBeginDrag(ev); });
    // The drag takes the touch from the widget it began on.
    if (p.press.Get() != nullptr && p.press.Get() != p.drag.Get()) {
      Send(p.press, POINTER_CANCEL, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerCancel(ev); });
      p.press = nullptr;
      e.pressed = nullptr;
    }
  }
  Send(p.press, POINTER_MOVE, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerMove(ev); });
  if (p.dragging) Send(p.drag, DRAG, e, [](PointerHandler& h, PointerEvent& ev) { h.OnDrag(ev); });
  p.lastPosition = t.position;
}

void EventSystem::Up(Pointer& p, const Touch& t, bool cancelled) {
  if (t.position != p.lastPosition && !cancelled) Move(p, t);
  PointerEvent e = MakeEvent(p, t);
  if (cancelled) {
    Send(p.press, POINTER_CANCEL, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerCancel(ev); });
  } else {
    Send(p.press, POINTER_UP, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerUp(ev); });
    if (p.press.Get() != nullptr && IsUnder(e.hovered.Get(), p.press.Get()))
      Send(p.press, POINTER_CLICK, e, [](PointerHandler& h, PointerEvent& ev) { h.OnPointerClick(ev); });
  }
  if (p.dragging) Send(p.drag, END_DRAG, e, [](PointerHandler& h, PointerEvent& ev) { h.OnEndDrag(ev); });
  p.press = nullptr;
  p.drag = nullptr;
  p.dragging = false;
}

void EventSystem::Process() {
  UpdateCaptures();
  int64_t frame = Time::frameCount();
  if (processedFrame_ == frame) return;
  processedFrame_ = frame;
  // Copied: a handler may change the touches' owners.
  const std::vector<Touch> touches = Input::touches();
  for (const Touch& t : touches) {
    Pointer* p = Find(t.fingerId);
    if (p == nullptr) continue;
    switch (t.phase) {
      case TouchPhase::Began:
        Down(*p, t);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (p->routed) Move(*p, t);
        break;
      case TouchPhase::Ended:
        if (p->routed) Up(*p, t, false);
        break;
      case TouchPhase::Canceled:
        if (p->routed) Up(*p, t, true);
        break;
    }
  }
}

bool EventSystem::IsTouchCaptured(int fingerId) {
  EventSystem* s = current();
  if (s == nullptr) return false;
  s->UpdateCaptures();
  const Pointer* p = s->Find(fingerId);
  return p != nullptr && p->captured;
}

bool EventSystem::IsPointerOverWidget(int fingerId) {
  EventSystem* s = current();
  if (s == nullptr) return false;
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) return s->Raycast(t.position) != nullptr;
  return false;
}

std::vector<Touch> EventSystem::WorldTouches() {
  std::vector<Touch> out;
  for (const Touch& t : Input::touches())
    if (!IsTouchCaptured(t.fingerId)) out.push_back(t);
  return out;
}

}  // namespace fl
