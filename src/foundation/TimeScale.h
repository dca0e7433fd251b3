#pragma once
// One vote on the game's time scale. Whoever registers it (TimeManager::AddScale) keeps it and may change
// `scale` at any time — the skier does every physics step in hard turns and long falls — without
// registering again; the new value counts from the end of that frame.

namespace fl {

class TimeScale {
 public:
  explicit TimeScale(float scale) : scale(scale) {}
  float scale;
};

}  // namespace fl
