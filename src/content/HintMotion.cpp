#include "content/HintMotion.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Ease.h"
#include "frontend/HandedLayout.h"

namespace fl {

namespace {
// Parts of a flick's period: resting on the snow, then the stroke; the rest of it the finger is off.
constexpr float REST = 0.3f;
constexpr float STROKE_END = 0.75f;
}  // namespace

void HintMotion::OnEnable() {
  elapsed_ = 0.0f;
  // A figure for one hand moves about its place for the hand the player has now.
  if (auto* handed = gameObject().GetComponent<HandedLayout>()) {
    handed->Apply();
    home_ = handed->Position();
    haveHome_ = true;
  } else if (auto* rect = gameObject().GetComponent<RectTransform>(); rect != nullptr && !haveHome_) {
    home_ = rect->anchoredPosition;
    haveHome_ = true;
  }
}

glm::vec2 HintMotion::OffsetAt(float t) const {
  float phase = period > 0.0f ? std::fmod(t, period) / period : 0.0f;
  if (kind == Kind::Slide) {
    // Across and back, easing at each end as a thumb does.
    return {reach * std::sin(phase * 6.2831853f), 0.0f};
  }
  // A flick: the finger rests, strokes quickly down and to the side, and is lifted.
  float stroke = phase < REST         ? 0.0f
                 : phase < STROKE_END ? Ease::CubeOut((phase - REST) / (STROKE_END - REST))
                                      : 1.0f;
  return glm::vec2(0.35f, -1.0f) * (reach * stroke);
}

void HintMotion::Update() {
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (rect == nullptr || !haveHome_) return;
  elapsed_ += Time::unscaledDeltaTime();
  rect->anchoredPosition = home_ + OffsetAt(elapsed_);
  if (kind == Kind::Flick) {
    if (auto* image = gameObject().GetComponent<ui::Image>()) {
      float phase = period > 0.0f ? std::fmod(elapsed_, period) / period : 0.0f;
      // Faded out over the stroke, so the jump back to the start is not seen.
      image->color.w = phase < REST         ? 1.0f
                       : phase < STROKE_END ? 1.0f - (phase - REST) / (STROKE_END - REST)
                                            : 0.0f;
    }
  }
}

}  // namespace fl
