/*
 * Copies a record into one row's texts, skipping a text that is not set; the time comes ready-made
 * from the record and the tint is left to the caller.
 */
#include "online/LeaderboardEntry.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fl {

void LeaderboardEntry::SetData(const LeaderboardData& data) {
  if (rank != nullptr) rank->text = std::to_string(data.rank);
  if (playerName != nullptr) playerName->text = data.playerName;
  if (score != nullptr) score->text = data.scoreText;
}

void LeaderboardEntry::RemapReferences(const CloneMap& map) {
  map.Remap(rank);
  map.Remap(playerName);
  map.Remap(score);
  map.Remap(backing);
}

}  // namespace fl
