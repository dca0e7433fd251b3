#include "story/StoryActors.h"

#include "engine/core/Log.h"
#include "story/Character.h"

namespace fl {

namespace {

Sequence Nothing() {
  co_return;
}

}  // namespace

// The scripted skier and the helicopter are being built beside the story; until they land in the scene,
// the events find no skier on the slope (it stands where it is, already stopped) and no helicopter.

bool StoryActors::SkierWithin(float /*distance*/) {
  return false;
}

void StoryActors::SkiToPlayer(const Character& c) {
  Log::MessageF("{} skis up to the player", c.name);
}

void StoryActors::ExistWithObject(const Character& c, bool withObject) {
  Log::MessageF("{} stands beside the track{}", c.name, withObject ? " with a prop" : "");
}

bool StoryActors::SkierStopped() {
  return true;
}

void StoryActors::SkiThroughLevel() {}
void StoryActors::EatenByYeti() {}
void StoryActors::SkiOffRight() {}
void StoryActors::Dress(const Character& /*c*/) {}

Sequence StoryActors::HelicopterFlyOver(bool /*startOnLeft*/) {
  return Nothing();
}

Sequence StoryActors::HelicopterFlyInAndDrop() {
  return Nothing();
}

}  // namespace fl
