#pragma once
// The roadside billboard a story event puts up beside the course. For now it shows nothing of its own.

#include "engine/core/Component.h"

namespace fl {

class Billboard : public Component {
 public:
  void AssignSprite();
};

}  // namespace fl
