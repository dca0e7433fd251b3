#pragma once
// The rendering resolution for very dense phone screens: above 390 dots per inch on a screen wider than
// 1000 pixels the game renders at half the width and half the height, and touch movements count double
// (the map's drag is scaled by `inputMultiplier`). The platform says how the resolution is set; without a
// setter (the desktop window, tests) the decision is only logged.

#include <functional>

#include "engine/core/Component.h"

namespace fl {

class PerformanceManager : public Component {
 public:
  static constexpr float DENSE_DPI = 390.0f;
  static constexpr int WIDE_SCREEN = 1000;

  // Screen pixels per input pixel: 2 when the game renders at half resolution.
  static inline float inputMultiplier = 1.0f;
  // Sets the rendering resolution (width, height, full screen).
  static inline std::function<void(int, int, bool)> setResolution;

  // Whether a screen this wide at this density renders at half resolution.
  static bool HalvesResolution(int width, float dpi) { return dpi > DENSE_DPI && width > WIDE_SCREEN; }

  void Awake() override;
};

}  // namespace fl
