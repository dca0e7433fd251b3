#pragma once
// Rendering resolution for dense phone screens. The desktop game always renders at full resolution, so
// touch movements count one for one.

namespace fl {

class PerformanceManager {
 public:
  // Screen pixels per input pixel: 2 when the game renders at half resolution.
  static inline float inputMultiplier = 1.0f;
};

}  // namespace fl
