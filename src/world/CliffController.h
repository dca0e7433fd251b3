#pragma once
// One cliff on the race slope: a band of tiles grown at run time across the slope from the controller,
// with a ragged top edge and a face that rises from nothing, stays up and falls back to nothing. The top
// lip is the trigger that drops a skier off the edge; the body is a polygon under the face.
//
// Controllers and tiles are pooled: Init grows a new band on an empty grid, RecycleCliff returns the tiles
// and the controller.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class CliffTile;
class Collider2D;
class EdgeCollider2D;
class PolygonCollider2D;
class SceneObject;

class CliffController : public Component {
 public:
  static constexpr int GRID_COLUMNS = 250;
  static constexpr int GRID_ROWS = 25;
  static constexpr int MIN_TILES = 20;
  static constexpr int MIN_PIXEL_HEIGHT = 5;
  static constexpr int MAX_PIXEL_HEIGHT = 9;

  int pixelHeight = MIN_PIXEL_HEIGHT;
  SceneObject* cliffTileTemplate = nullptr;
  std::vector<CliffTile*> cliffList;
  EdgeCollider2D* topLip = nullptr;
  PolygonCollider2D* obstacleObject = nullptr;
  // Occupancy of the band's cells: column along the band, row across it.
  std::vector<std::array<CliffTile*, GRID_ROWS>> grid;
  float gridSize = 0.33f;
  // +1: the band grows to the right of the controller, -1 to the left.
  int dir = 1;

  // Grows a new band (dir +1 or -1).
  void Init(int dir);
  // Whether a tree at treePos (world) would stand on the cliff.
  bool CheckCollide(glm::vec2 treePos) const;
  void RecycleCliff();

  void OnTriggerEnter(Collider2D& other) override;
  void RemapReferences(const CloneMap& map) override;

  // The shading of a band, walked from left to right on screen with each tile's height up the slope: the
  // first tile is dark; a tile lower than the one before it is light, a higher one dark, one at the same
  // height keeps the shade before it. Faces that rise to the right are in shadow, those that fall are lit.
  // True is dark. Shared by the bands grown on the race slope and those laid on the map.
  static std::vector<bool> ShadeLeftToRight(const std::vector<float>& heights);

 private:
  // The band's first cell: the middle row of the first column.
  static constexpr int FIRST_ROW = GRID_ROWS / 2;

  void CreateCliff(int dir);
  // A tile from the pool in an empty cell of the grid; false when none could be made.
  bool AddTile(int column, int row);
  void RaiseFace();
  void LowerFarEnd();
  void BuildColliders();
  void ShadeBand();
  // The band's tile whose x is nearest to x (the first grown wins a tie); -1 for an empty band.
  int NearestTile(float x) const;
  // Whether the face rank rises after a tile of rank `rank`: likely while the face is low, less so as it
  // grows. Always draws, so the sequence of draws does not depend on the answer.
  static bool RankRises(int rank);

  // The grid row of each tile of cliffList, in the same order.
  std::vector<int> rows_;
  // The world x of each tile of cliffList, sorted, read for the band as it was (bandSerial_) where it stood
  // (tileXAt_): a course asks for the nearest tile hundreds of times while its cliff stands still or
  // steps down. Only the band itself changes its tiles, and they never move within it.
  uint64_t bandSerial_ = 0;
  mutable uint64_t tileXSerial_ = ~uint64_t{0};
  struct TileX {
    float x;
    int k;  // its place in cliffList
  };
  mutable std::vector<TileX> tileX_;  // by x, then by place
  mutable glm::vec4 tileXAt_{0.0f};
};

}  // namespace fl
