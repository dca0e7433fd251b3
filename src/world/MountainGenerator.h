#pragma once
// The authors' tool for making a mountain: it lays the chain of run buttons down the mountain as a random
// zigzag, grows cliff bands in from the map's edges towards the button path, grows forests that keep clear
// of the path and of the buttons, and packs the three data files the map reads (see MapData.h). It is not
// run during play: tools/mapgen runs it once per mountain and the files are committed under assets/map.
//
// Everything comes from the game's random generator seeded once with the mountain's seed, in a fixed order
// of draws, so a seed always makes the same three files byte for byte.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace fl {

class MountainGenerator {
 public:
  // The run buttons laid out: one more than the button file holds (the last only shapes the path).
  static constexpr int STORY_LEVEL_COUNT = 842;
  static constexpr int CHALLENGE_LEVEL_COUNT = 41;
  // The map tree's pictures are numbered from 1 up to this one.
  static constexpr int TREE_PICTURES = 4;

  // The zigzag bounces off this band either side of the middle.
  static constexpr float PATH_HALF_WIDTH = 80.0f;
  static constexpr float START_X = 14.0f;
  // Trees keep this far to the side of the path, and this far from the nearest buttons.
  static constexpr float TREE_PATH_CLEARANCE = 50.0f;
  static constexpr float TREE_BUTTON_CLEARANCE_SQUARED = 2000.0f;
  // A band starts only this far from the path (eight cells and 30 units) and stops within 30 units of it.
  static constexpr float BAND_START_CLEARANCE = 3.3f * 8.0f + 30.0f;
  static constexpr float BAND_STOP_CLEARANCE = 30.0f;

  MountainGenerator(int levelCount, int seed);

  // Lays the buttons, grows the bands and then the forests (the bands' blockers keep trees off cliffs).
  void Generate();

  // The three files, as the map reads them.
  std::vector<std::uint8_t> ButtonBytes() const;
  std::vector<std::uint8_t> CliffBytes() const;
  std::vector<std::uint8_t> TreeBytes() const;

  // The button path's x at a height below the second button (-210 below the path's end); remembers the
  // buttons around that height for the forests' clearance.
  float GetXFromY(float yVal);

  const std::vector<glm::vec2>& buttons() const { return buttons_; }
  int treeRows() const { return treeRows_; }
  int cliffRows() const { return cliffRows_; }
  int treeCount() const;
  int cliffCount() const;
  // Tree-grid cell: 0 empty, BLOCKER under a cliff, else the tree's picture number.
  std::uint8_t TreeCell(int column, int row) const;
  // Cliff-grid cell: -1 empty, else the stored code (88 added for a dark tile).
  int CliffCell(int column, int row) const;
  static constexpr std::uint8_t BLOCKER = 0xff;

  // Writes a new file; refuses (false, `error` says why) when one of that name exists or it cannot be
  // written.
  static bool WriteNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           std::string& error);

 private:
  void SpawnLevels();
  void SpawnCliffs();
  void SpawnCliffAtGrid(int startX, int startY, bool goRight);
  void SpawnTrees();
  void SpawnTreeInSquare(int x, int y, int chance, bool forest);
  bool InTreeGrid(int x, int y) const { return x >= 0 && x < 24 && y >= 0 && y < treeRows_; }
  bool InCliffGrid(int x, int y) const { return x >= 0 && x < 128 && y >= 0 && y < cliffRows_; }
  std::uint8_t& Tree(int x, int y) { return treeGrid_[static_cast<size_t>(y) * 24 + static_cast<size_t>(x)]; }
  int& CliffAt(int x, int y) { return cliffGrid_[static_cast<size_t>(y) * 128 + static_cast<size_t>(x)]; }

  int levelCount_;
  int seed_;
  std::vector<glm::vec2> buttons_;
  int treeRows_ = 0;
  int cliffRows_ = 0;
  std::vector<std::uint8_t> treeGrid_;
  std::vector<int> cliffGrid_;
  glm::vec2 buttonAbove_{0.0f};
  glm::vec2 buttonAboveAbove_{0.0f};
  glm::vec2 buttonBelow_{0.0f};
  glm::vec2 buttonBelowBelow_{0.0f};
};

}  // namespace fl
