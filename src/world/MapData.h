#pragma once
// The packed mountain data files and what the map reads from them: run button positions, cliff tiles
// and forest cells, written once by the mountain authoring tool (tools/mapgen) and read when the map is
// built. All three are little-endian with no header beyond a count: int32 and float32 values.
//
//   buttons  int32 N, then N pairs of float32 (x, y), in run order, each lower than the one before
//   cliffs   int32 N, then N triples of int32 (column, row, code) in grid order (by row from the top,
//            then by column), on the cliff grid of 3.3-unit cells; a code of 88 or more is a dark tile
//   trees    int32 N, then one byte per tree-grid cell (24 columns of 18 units, row by row from the
//            top): 0 no tree, else the tree's picture number; N is the number of non-zero bytes
//
// The tree grid has as many rows as the mountain's depth (|floor(y of its last button)| + 1000) needs,
// so a tree file is read with its own mountain's buttons. The readers refuse a file that is cut short,
// whose count does not match its length, that holds fewer entries than the map shows at once, or whose
// entries are not in downhill order, and say why: nothing ever reads past the data.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace fl {

// One cliff tile of the map: its centre and its tile code.
struct Cliff {
  float xVal = 0.0f;
  float yVal = 0.0f;
  int spriteNum = 0;
  Cliff() = default;
  Cliff(float x, float y, int code) : xVal(x), yVal(y), spriteNum(code) {}
  friend bool operator==(const Cliff&, const Cliff&) = default;
};

namespace MapData {

// The map is 420 units wide about x = 0; the summit is y = 0 and the mountain runs down.
constexpr int WIDTH = 420;
constexpr float GRID_SIZE = 18.0f;
constexpr float CLIFF_GRID_SIZE = 3.3f;
constexpr int TREE_COLUMNS = 24;    // 420 / 18 rounded up
constexpr int CLIFF_COLUMNS = 128;  // 420 / 3.3 rounded up
// How far a tree strays from its cell's centre: within this radius.
constexpr float TREE_JITTER = GRID_SIZE / 2.5f;
// The depth below the last run button that the grids still cover.
constexpr int DEPTH_BELOW_LAST_BUTTON = 1000;
// How many entries of each kind the map shows at once; a file must hold at least as many.
constexpr int BUTTON_WINDOW = 16;
constexpr int LINE_WINDOW = BUTTON_WINDOW - 1;
constexpr int TREE_WINDOW = 600;
constexpr int CLIFF_WINDOW = 540;
// The highest stored tile code: a dark tile (88 + code) of the tallest rank and last variant.
constexpr int LAST_TILE_CODE = 2 * 88 - 1;

// |floor(y of the last button)| + 1000.
int DepthFor(float lastButtonY);
// Grid rows covering `depth` units with cells of `cellSize`, rounded up.
int RowsFor(int depth, float cellSize);
// The centre of a grid cell (row 0 is the top row).
glm::vec2 CellCentre(int column, int row, float cellSize);

// What a reader found wrong; empty when the file was read.
struct ReadResult {
  std::string fault;
  bool ok() const { return fault.empty(); }
};

ReadResult ReadButtons(const std::vector<std::uint8_t>& bytes, std::vector<glm::vec2>& positions);
ReadResult ReadCliffs(const std::vector<std::uint8_t>& bytes, std::vector<Cliff>& cliffs);
// `rows` from the same mountain's buttons; each tree is jittered inside its cell with the game's random
// generator, so the positions differ slightly from one start to the next while the set stays the same.
ReadResult ReadTrees(const std::vector<std::uint8_t>& bytes, int rows, std::vector<glm::vec2>& positions,
                     std::vector<std::uint8_t>& types);

// The last entry at or above `target` (an entry exactly at it is not below it), at least 0; the last index
// when none lies below. Relies on the entries' downhill order.
int FindClosest(const std::vector<glm::vec2>& data, float target);
// The first cliff below `target`; the last index when none is.
int FindClosestCliff(const std::vector<Cliff>& data, float target);

// The three files of a mountain, in the assets' "map" folder.
struct FileNames {
  std::string buttons;
  std::string cliffs;
  std::string trees;
};
FileNames NamesFor(bool challenge);
constexpr const char* FOLDER = "map";

// A whole file into memory; false (and `fault` says why) when it cannot be read.
bool LoadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& fault);

}  // namespace MapData
}  // namespace fl
