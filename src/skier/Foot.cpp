#include "skier/Foot.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "foundation/Helper2D.h"

namespace fl {

void Foot::LateUpdate() {
  // The boot is only a picture: where nothing is drawn it need not stand upright.
  if (Engine::NothingDrawn()) return;
  Helper2D::SetEulerZ(transform(), 0.0f);
}

}  // namespace fl
