#pragma once
// The slope's obstacles as templates the course generator spawns from pools: the four pooled tree kinds
// and the special tree of the story's strange-tree runs, the challenge mountain's gnarly trees, the
// patches of ice and deep snow, and the bear trap.

#include <vector>

namespace fl {

class ArtLibrary;
class Obstacle;
class Scene;

class ObstacleTemplates {
 public:
  // Story and endless trees; the last is the special tree.
  std::vector<Obstacle*> trees;
  std::vector<Obstacle*> gnarlyTrees;
  Obstacle* icySnow = nullptr;
  Obstacle* deepSnow = nullptr;
  Obstacle* bearTrap = nullptr;

  // Adds the obstacles' art to the library (before it is built).
  static void AddArt(ArtLibrary& art);
  static ObstacleTemplates Build(Scene& scene, const ArtLibrary& art);
};

}  // namespace fl
