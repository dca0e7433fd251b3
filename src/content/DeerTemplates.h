#pragma once
// The deer template the course generator spawns (with its hoof print and animation), and the deer
// carcass of the story, one object in the scene.

namespace fl {

class ArtLibrary;
class CorpseDeer;
class Deer;
class Scene;
class Transform;

class DeerTemplates {
 public:
  Deer* deer = nullptr;
  CorpseDeer* corpse = nullptr;

  // Adds the deer's art to the library (before it is built).
  static void AddArt(ArtLibrary& art);
  // The carcass goes under `root`, parked out of sight.
  static DeerTemplates Build(Scene& scene, const ArtLibrary& art, Transform& root);
};

}  // namespace fl
