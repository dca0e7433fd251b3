#pragma once
// Hands touches to widgets before the world sees them. A touch that begins on
// a widget that catches touches (a button, a panel, a scroll view) belongs to
// the interface for as long as it lasts: the skier's steering and other world
// input ask IsTouchCaptured and leave it alone.
//
// Touches are routed once per frame, in the event system's Update; what is
// captured is known from the start of the frame, so input code that runs
// earlier (in a physics step, say) gets the same answer. Screen canvases are
// tried from the top sorting order down, then world canvases.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"

namespace fl {

class Canvas;
class Graphic;
class SceneObject;

class EventSystem : public Component {
 public:
  // How far (screen pixels) a finger moves before a press becomes a drag.
  float dragThreshold = 10.0f;

  // The event system of the running scene, or null.
  static EventSystem* current();

  // The touch began on a widget (true until the touch has ended).
  static bool IsTouchCaptured(int fingerId);
  // A widget that catches touches lies under the touch now.
  static bool IsPointerOverWidget(int fingerId);
  // The touches that are not the interface's, for world input.
  static std::vector<Touch> WorldTouches();

  // The top widget at a screen point over every canvas, or null.
  Graphic* Raycast(glm::vec2 screen) const;

  // Routes this frame's touches (once a frame, whoever asks first).
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override { Process(); }

 private:
  struct Pointer {
    int fingerId = 0;
    bool captured = false;
    Handle<SceneObject> press;
    Handle<SceneObject> drag;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    bool dragging = false;
    bool canDrag = false;
    bool routed = false;  // its Began has been delivered
  };

  void UpdateCaptures();
  Pointer* Find(int fingerId);
  void Down(Pointer& p, const Touch& t);
  void Move(Pointer& p, const Touch& t);
  void Up(Pointer& p, const Touch& t, bool cancelled);
  PointerEvent MakeEvent(const Pointer& p, const Touch& t) const;

  std::vector<Pointer> pointers_;
  std::vector<Touch> touches_;             // this frame's touches as Process routes them
  mutable std::vector<Canvas*> canvases_;  // Raycast's scratch
  int64_t capturedFrame_ = -1;
  int64_t processedFrame_ = -1;
};

}  // namespace fl
