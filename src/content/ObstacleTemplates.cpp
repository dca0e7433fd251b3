#include "content/ObstacleTemplates.h"

namespace fl {

void ObstacleTemplates::AddArt(ArtLibrary& /*art*/) {}

ObstacleTemplates ObstacleTemplates::Build(Scene& /*scene*/, const ArtLibrary& /*art*/) {
  return {};
}

}  // namespace fl
