#pragma once
// The scripted helicopter of the story. For now it never flies; a reset does nothing.

#include "foundation/Singleton.h"

namespace fl {

class Helicopter : public Singleton<Helicopter> {
 public:
  static constexpr const char* TypeName = "Helicopter";

  void ResetHelicopter();
};

}  // namespace fl
