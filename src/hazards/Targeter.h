#pragma once
// The gunship turret that hunts the skier on the last runs. For now it never hunts; the race only
// recycles its agent when it leaves for the map.

#include "engine/core/Component.h"

namespace fl {

class Transform;

class Targeter : public Component {
 public:
  Transform* rope = nullptr;   // authored
  Transform* agent = nullptr;  // authored
};

}  // namespace fl
