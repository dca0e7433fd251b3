#pragma once
// The gate flags as templates that the course spawns from pools: a red flag, a blue flag (each with its
// tutorial and normal look, upright and knocked over, and its depth component) and the finish line (the
// arch, and the line across the slope with its regular and endless materials). Also the next-gate arrow,
// which is one object in the scene.

#include "engine/core/Object.h"

namespace fl {

class ArtLibrary;
class FlagIndicator;
class Scene;
class SceneObject;
class Transform;

class GateTemplates {
 public:
  // How many of each flag the pools hold before play.
  static constexpr int POOL_SIZE = 16;
  // The finish line reaches this far to either side, so crossing it anywhere shows on screen.
  static constexpr float FINISH_LINE_WIDTH = 60.0f;
  // Height of a flag sprite, world units.
  static constexpr float FLAG_HEIGHT = 1.7f;

  SceneObject* redPole = nullptr;
  SceneObject* bluePole = nullptr;
  SceneObject* finishPole = nullptr;

  // Makes the templates and fills their pools.
  static GateTemplates Build(Scene& scene, const ArtLibrary& art);
  // The arrow that points at the next gate when it is off screen, parked out of sight.
  static FlagIndicator& BuildArrow(Scene& scene, const ArtLibrary& art, Transform* parent);
};

}  // namespace fl
