#include "content/Catalogue.h"

namespace fl {

void Catalogue::AddArt(ArtLibrary& /*art*/) {}

void Catalogue::Fill(InventoryManager& /*inventory*/, const ArtLibrary& /*art*/) {}

}  // namespace fl
