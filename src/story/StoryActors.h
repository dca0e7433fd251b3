#pragma once
// What the story's events ask of the actors on the slope: the scripted second skier and the helicopter.
// The events reach them only through here, so the sequences read the same whichever of the actors is in
// the scene; an actor that is missing (a small test scene) is simply not there: the skier counts as
// standing still, the helicopter's flights end at once.

#include "engine/core/Sequence.h"

namespace fl {

struct Character;

class StoryActors {
 public:
  // The scripted skier is closer to the player than this (world units).
  static bool SkierWithin(float distance);
  static void SkiToPlayer(const Character& c);
  static void ExistWithObject(const Character& c, bool withObject);
  // The scripted skier has reached where its mode takes it.
  static bool SkierStopped();
  static void SkiThroughLevel();
  static void EatenByYeti();
  static void SkiOffRight();
  // Dresses the scripted skier in the character's hat, body and gear.
  static void Dress(const Character& c);
  // The helicopter crosses the screen; the sequence ends when it has.
  static Sequence HelicopterFlyOver(bool startOnLeft);
  // The helicopter flies in and drops its passenger beside the player.
  static Sequence HelicopterFlyInAndDrop();
};

}  // namespace fl
