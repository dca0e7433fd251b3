#pragma once
// Sits on the race clock's label. The clock's animation calls Beep on its ticks, and the beep
// is the sound manager's to play.

#include "engine/core/Component.h"

namespace fl {

class Timer : public Component {
 public:
  Timer() { RegisterInvokable<&Timer::Beep>("Beep"); }

  void Beep();
};

}  // namespace fl
