#pragma once
// A paged strip: a horizontal scroll view that comes to rest on whole pages. Let go, it glides to the page
// nearest where it stands; a flick faster than `inertiaCutoffMagnitude` moves one page on even when it
// did not cross half a page. The pages sit at evenly spaced normalised positions 0 ... 1. At either end of
// the strip no glide starts (the scroll view's own spring holds it there).

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"

namespace fl {

class ScrollRect;

class ScrollRectSnap : public Component, public PointerHandler {
 public:
  // Number of pages.
  int screens = 1;
  // How fast the glide closes on its page: the part of the distance covered per second.
  float snapSpeed = 10.0f;
  // A drag let go faster than this (pixels per second) counts as a flick.
  float inertiaCutoffMagnitude = 400.0f;
  bool snapInH = true;
  bool snappingPaused = false;

  void SetScreens(int s);
  // Snaps to page `setTarget`, or with -1 to the page chosen from where the strip stands and the drag.
  void SetPos(int setTarget);
  // The page whose position is nearest the strip's horizontal position.
  int FindNearest() const;
  // The page nearest position f (the lower one on a tie).
  int NearestTo(float f) const;

  const std::vector<float>& points() const { return points_; }
  bool gliding() const { return lerpH_; }
  float target() const { return targetH_; }
  ScrollRect* scroll() const { return scroll_; }

  uint32_t HandledEvents() const override { return BEGIN_DRAG | DRAG | END_DRAG; }
  void OnBeginDrag(PointerEvent& e) override { OnDrag(e); }
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  std::vector<float> points_{0.0f};
  float stepSize_ = 1.0f;
  ScrollRect* scroll_ = nullptr;
  bool lerpH_ = false;
  float targetH_ = 0.0f;
  bool dragInit_ = true;
  int dragStartNearest_ = 0;
};

}  // namespace fl
