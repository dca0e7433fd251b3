#pragma once
// The yeti chaser. For now it never chases; it has no footprints to clear.

#include "engine/core/Component.h"

namespace fl {

class Chaser : public Component {
 public:
  // Every footprint back to its pool.
  void RecycleFP();
};

}  // namespace fl
