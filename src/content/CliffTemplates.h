#pragma once
// The cliff controller template the course generator spawns, and the tile template its bands are grown
// from, with the 88 light and 88 dark tile pictures drawn procedurally by height rank and variant.

namespace fl {

class ArtLibrary;
class CliffController;
class Scene;
class SceneObject;

class CliffTemplates {
 public:
  CliffController* cliffController = nullptr;
  SceneObject* cliffTile = nullptr;

  // Adds the tile pictures to the library (before it is built).
  static void AddArt(ArtLibrary& art);
  static CliffTemplates Build(Scene& scene, const ArtLibrary& art);
};

}  // namespace fl
