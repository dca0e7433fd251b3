#pragma once
// The endless mountain's distance goals on its panel: three markers the scene places along the bar at
// the bronze, silver and gold distances. It does nothing itself; the map's interface reads it.

#include "engine/core/Component.h"

namespace fl {

class Transform;

class EndlessRewardPanel : public Component {
 public:
  Transform* goalBronze = nullptr;
  Transform* goalSilver = nullptr;
  Transform* goalGold = nullptr;

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
