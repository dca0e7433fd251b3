#include "world/CliffTile.h"

namespace fl {

void CliffTile::InitFromLoad(int /*spriteNum*/, bool /*isDark*/) {}
void CliffTile::Init(int /*num*/, bool /*isDark*/, bool /*changeLighting*/) {}
void CliffTile::ChangeColour(bool /*changeToDark*/) {}
void CliffTile::Awake() {}
void CliffTile::RemapReferences(const CloneMap& /*map*/) {}

}  // namespace fl
