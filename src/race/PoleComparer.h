#pragma once
// Orders gates down the slope: the higher gate (larger y) first; gates at the same height compare equal,
// so a stable sort keeps their course order.

#include "race/Pole.h"

namespace fl {

class PoleComparer {
 public:
  // -1 when a lies above b, 1 when below, 0 at the same height.
  static int Compare(const Pole& a, const Pole& b);
  // Strict weak order for the standard sorts: a lies above b.
  bool operator()(const Pole* a, const Pole* b) const { return Compare(*a, *b) < 0; }
};

}  // namespace fl
