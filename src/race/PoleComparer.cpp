/*
 * Orders two gates by the y of their positions alone; x and colour play no part.
 */
#include "race/PoleComparer.h"

#include "engine/core/Transform.h"

namespace fl {

int PoleComparer::Compare(const Pole& a, const Pole& b) {
  const float ya = a.transform().position().y;
  const float yb = b.transform().position().y;
  if (ya > yb) return -1;
  if (ya < yb) return 1;
  return 0;
}

}  // namespace fl
