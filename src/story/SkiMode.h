#pragma once
// What the scripted skier is doing. The story events ask for the entry (ski up, or stand there) and the
// exit (ski away, ski the run, be eaten); the numbers are the ones the event lists use.

namespace fl {

enum class SkiMode {
  skiToPlayer = 0,         // ski to a point just right of the player and stop
  skiThroughLevel = 1,     // ski down the run through its flags and stop at the finish
  skiOffRight = 2,         // ski far off to the lower right and stop
  eatenByYeti = 3,         // ski down the run through its flags until the yeti eats it
  existWithObject = 4,     // stand still beside its prop (placed, not skiing)
  existWithoutObject = 5,  // asked for by the events; the skier records existWithObject either way
};

}  // namespace fl
