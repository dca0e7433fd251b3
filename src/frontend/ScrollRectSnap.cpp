/*
 * Turns the end of a drag into a glide to a page. SetScreens lays out the page positions; the
 * first drag event records the page the drag started from; letting go calls SetPos, which picks
 * the target; and Update moves the strip towards it frame by frame. A new drag or disabling the
 * component drops the glide.
 */
#include "frontend/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"

namespace fl {

namespace {

// Equal within a millionth of the larger value, or a few of the smallest floats apart.
bool Approximately(float a, float b) {
  // The tiny floor matters at 0: two zeros would otherwise give a tolerance of 0, and the strict
  // comparison below would call them different.
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

}  // namespace

void ScrollRectSnap::Awake() {
  // Found before SetPos, which reads the strip's position through it.
  scroll_ = gameObject().GetComponent<ScrollRect>();
  if (scroll_ != nullptr) scroll_->inertia = true;
  SetScreens(screens);
  SetPos(-1);
}

void ScrollRectSnap::SetScreens(int s) {
  screens = s;
  if (s > 0) {
    points_.assign(static_cast<std::size_t>(s), 0.0f);
    // Four pages give a step of 1/3 and positions 0, 0.333, 0.667 and 1; a single page would
    // divide by zero, so its step is 0.
    stepSize_ = s > 1 ? 1.0f / static_cast<float>(s - 1) : 0.0f;
    for (int i = 0; i < s; ++i) points_[static_cast<std::size_t>(i)] = static_cast<float>(i) * stepSize_;
  } else if (!points_.empty()) {
    // With a count of 0 or less the old points stay, so `points_` is never empty and SetPos can
    // index it.
    points_[0] = 0.0f;
  }
}

int ScrollRectSnap::NearestTo(float f) const {
  int best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int i = 0; i < static_cast<int>(points_.size()); ++i) {
    const float d = std::fabs(points_[static_cast<std::size_t>(i)] - f);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int ScrollRectSnap::FindNearest() const {
  return NearestTo(scroll_ != nullptr ? scroll_->horizontalNormalizedPosition() : 0.0f);
}

void ScrollRectSnap::SetPos(int setTarget) {
  int t = setTarget == -1 ? FindNearest() : setTarget;
  // A flick counts only if the nearest page is still the one the drag began on; a drag that
  // already crossed to another page is not pushed one further. With three pages, a drag from 0 let
  // go at 0.2 with a velocity of -600 is still nearest page 0, so it goes on to page 1 at 0.5.
  if (scroll_ != nullptr && t == dragStartNearest_ &&
      glm::length(scroll_->velocity) > inertiaCutoffMagnitude) {
    if (scroll_->velocity.x < 0.0f) {
      t += 1;
    } else if (scroll_->velocity.x > 1.0f) {
      t -= 1;
    }
    t = std::clamp(t, 0, std::max(0, static_cast<int>(points_.size()) - 1));
  }
  t = std::clamp(t, 0, std::max(0, static_cast<int>(points_.size()) - 1));
  if (scroll_ != nullptr && scroll_->horizontal && snapInH) {
    const float h = scroll_->horizontalNormalizedPosition();
    if (h > 0.0f && h < 1.0f) {
      lerpH_ = true;
      targetH_ = points_[static_cast<std::size_t>(t)];
    }
  }
  // Armed again so that the next drag records its own starting page.
  dragInit_ = true;
}

void ScrollRectSnap::OnDrag(PointerEvent& /*e*/) {
  // OnBeginDrag comes through here too, so the page is recorded on the first event, before later
  // ones move the strip further.
  if (dragInit_) {
    dragStartNearest_ = FindNearest();
    dragInit_ = false;
  }
  lerpH_ = false;
}

void ScrollRectSnap::OnEndDrag(PointerEvent& /*e*/) {
  SetPos(-1);
}

void ScrollRectSnap::Update() {
  if (snappingPaused || !lerpH_ || scroll_ == nullptr) return;
  const float h = scroll_->horizontalNormalizedPosition();
  // At speed 10 and 60 frames a second each frame covers about a sixth of what is left. The clamp
  // keeps a frame longer than 0.1 s from overshooting, and unscaled time keeps the glide running
  // when game time is slowed or stopped.
  const float step = std::clamp(snapSpeed * Time::unscaledDeltaTime(), 0.0f, 1.0f);
  float next = h + (targetH_ - h) * step;
  // The last stretch would take forever by fractions: the glide lands once within half a pixel's worth.
  if (Approximately(next, targetH_) || std::fabs(next - targetH_) < 1e-4f) next = targetH_;
  // Velocity left from the drag would otherwise keep moving the strip against the glide.
  scroll_->StopMovement();
  scroll_->SetHorizontalNormalizedPosition(next);
  if (Approximately(next, targetH_)) lerpH_ = false;
}

void ScrollRectSnap::OnDisable() {
  lerpH_ = false;
}

void ScrollRectSnap::RemapReferences(const CloneMap& map) {
  map.Remap(scroll_);
}

}  // namespace fl
