#include "skier/Foot.h"

#include "engine/core/Transform.h"
#include "foundation/Helper2D.h"

namespace fl {

void Foot::LateUpdate() {
  Helper2D::SetEulerZ(transform(), 0.0f);
}

}  // namespace fl
