#pragma once
// How the skier's parts are posed: standing across the slope, leaning into a turn, sprawled after a
// crash, and straightened out for another try. The skier decides when; this says where each part goes.
// Every part is optional, so a skier authored without arms or a hat still skis.

namespace fl {

class Player;

class PlayerPose {
 public:
  // The standing pose: skis across the slope, arms at rest, body and hat facing right.
  static void Stand(Player& p);
  // The pose of one racing step. g is how hard the skier turns (0..90 degrees), leftward which way,
  // targetAngle the heading angle the input asks for.
  static void Turn(Player& p, float g, bool leftward, float targetAngle);
  // Sprawled in the snow after a crash: skis and arms thrown at random (drawn from the game's
  // generator in a fixed order), body facing straight down.
  static void Sprawl(Player& p);
  // Every part back in its place, facing straight down (before the standing pose of a retry).
  static void Upright(Player& p);
  // Emission rates of the two ski sprays; a spray that is asked to emit is kept playing.
  static void SetSprays(Player& p, float left, float right);
};

}  // namespace fl
