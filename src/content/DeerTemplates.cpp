#include "content/DeerTemplates.h"

namespace fl {

void DeerTemplates::AddArt(ArtLibrary& /*art*/) {}

DeerTemplates DeerTemplates::Build(Scene& /*scene*/, const ArtLibrary& /*art*/, Transform& /*root*/) {
  return {};
}

}  // namespace fl
