#pragma once
// One row of the daily leaderboard screen: the place, the name and the time, on a backing the player's own
// row tints.

#include "engine/core/Component.h"
#include "online/LeaderboardData.h"

namespace fl {

class Text;
namespace ui {
class Image;
}

class LeaderboardEntry : public Component {
 public:
  Text* rank = nullptr;
  Text* playerName = nullptr;
  Text* score = nullptr;
  ui::Image* backing = nullptr;

  void SetData(const LeaderboardData& data);

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
