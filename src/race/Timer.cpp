/*
 * Forwards the animation's beep to the sound manager; without one it stays silent.
 */
#include "race/Timer.h"

#include "audio/SoundManager.h"

namespace fl {

void Timer::Beep() {
  if (SoundManager* sound = SoundManager::Instance()) sound->TimerBeep();
}

}  // namespace fl
