#pragma once
// A scroll view: content larger than its window, dragged with a finger.
// Positions are normalised: horizontally 0 shows the content's left edge and
// 1 its right edge; vertically 0 its bottom and 1 its top.
//
// Released, the content glides on at the speed of the drag and slows down
// (inertia), or stops where it is (inertia off). Elastic content dragged past
// its end stretches and springs back; clamped content stops at the end.
// Scrolling runs on real time, so lists still scroll while the game is paused.
//
// The content must be a child of the viewport (the window); a RectMask2D on
// the viewport keeps what is outside from showing.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEvent.h"

namespace fl {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerHandler {
 public:
  RectTransform* content = nullptr;
  // The window; the scroll view's own rectangle when not set.
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the spring-back takes, roughly.
  float elasticity = 0.1f;
  bool inertia = true;
  // The part of the speed kept after one second.
  float decelerationRate = 0.135f;
  // Units per second, in the viewport's space.
  glm::vec2 velocity{0.0f};
  // Called with the normalised position whenever the content moved.
  UiEvent<glm::vec2> onValueChanged;

  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  bool dragging() const { return dragging_; }
  void StopMovement() { velocity = glm::vec2(0.0f); }

  uint32_t HandledEvents() const override { return BEGIN_DRAG | DRAG | END_DRAG; }
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  RectTransform* View() const;
  // Brings the window's and the content's layout up to date before reading them.
  void Sync() const;
  // The content's rectangle and the window's, both in the window's space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  // How far the content must move to be back within bounds.
  glm::vec2 Offset(glm::vec2 delta) const;
  glm::vec2 PointerInView(glm::vec2 screen) const;
  void MoveContentBy(glm::vec2 delta);
  void SetAxis(int axis, float value);
  void NotifyIfMoved();

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 previousContent_{0.0f};
  glm::vec2 reportedPosition_{-1.0f};
  bool reported_ = false;
};

}  // namespace fl
