#include "content/CliffTemplates.h"

namespace fl {

void CliffTemplates::AddArt(ArtLibrary& /*art*/) {}

CliffTemplates CliffTemplates::Build(Scene& /*scene*/, const ArtLibrary& /*art*/) {
  return {};
}

}  // namespace fl
