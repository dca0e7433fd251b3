/*
 * Grows a whole mountain from a seed and turns it into the bytes of its button, cliff and tree
 * files. Generate has to run first: it lays out the run buttons, then the cliff bands, then the
 * trees, each step reading what the earlier ones left in the button list and the two grids. All
 * draws come from one random sequence, so adding, dropping or reordering a draw changes everything
 * grown after it. GetXFromY also leaves the buttons around a height in members, which the tree
 * placement relies on. The byte methods only read the finished result.
 */
#include "world/MountainGenerator.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "world/CliffController.h"
#include "world/MapData.h"

namespace fl {

namespace {

constexpr double DEGREES = 3.14159265358979323846 / 180.0;
constexpr int MAX_RANK = 10;
constexpr int VARIANTS = 7;
// Added to a tile's code when it is shaded. The largest plain code is 10 * 8 + 6 = 86, so plain
// and dark codes cannot overlap.
constexpr int DARK = 88;
// Bands start this many cliff rows down, then every 55 to 149 rows.
constexpr int FIRST_BAND_ROW = 100;

// A whole number from a to b, both included.
int From(int a, int b) {
  // Random::Range leaves out its upper end for whole numbers, hence the b + 1.
  return Random::Range(a, b + 1);
}

// One chance in (rank div 2 + 1) that a band's face rises after a tile of this rank; always draws.
bool RankRises(int rank) {
  // Ranks 0 and 1 give a range of one value, so they rise every time; rank 2 rises one time in
  // two, rank 9 one in five.
  return Random::Range(0, rank / 2 + 1) == 0;
}

// Writes the low byte first whatever the machine's own byte order: 258 becomes 2, 1, 0, 0.
// PutFloat sends a float's bits through here, so both share the layout.
void PutInt(std::vector<std::uint8_t>& out, std::int32_t v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void PutFloat(std::vector<std::uint8_t>& out, float f) {
  std::int32_t v;
  std::memcpy(&v, &f, sizeof v);
  PutInt(out, v);
}

// A tile of a band as it is grown: its cell and its rank and variant.
struct BandTile {
  int column;
  int row;
  int rank = MAX_RANK;
  int code = 0;
};

// CliffTile.Init on a tile being authored: the rank, and a fresh variant drawn for it.
void InitTile(BandTile& tile, int rank) {
  tile.rank = rank;
  tile.code = rank * 8 + Random::Range(0, VARIANTS);
}

}  // namespace

MountainGenerator::MountainGenerator(int levelCount, int seed) : levelCount_(levelCount), seed_(seed) {}

// Needs a level count of at least 2, as the depth is taken from the second-to-last button, the
// last one that is written.
void MountainGenerator::Generate() {
  Random::InitState(seed_);
  SpawnLevels();
  // The grids reach as deep as the map will derive from the written buttons.
  const int depth = MapData::DepthFor(buttons_[static_cast<size_t>(levelCount_ - 2)].y);
  treeRows_ = MapData::RowsFor(depth, MapData::GRID_SIZE);
  cliffRows_ = MapData::RowsFor(depth, MapData::CLIFF_GRID_SIZE);
  treeGrid_.assign(static_cast<size_t>(treeRows_) * 24, 0);
  // Empty cliff cells are -1 because 0 is a real code, rank 0 with variant 0; in the tree grid 0
  // is the empty cell.
  cliffGrid_.assign(static_cast<size_t>(cliffRows_) * 128, -1);
  // Cliffs go before trees, since they mark the tree cells that must stay free.
  SpawnCliffs();
  SpawnTrees();
  Log::MessageF("trees: {}", treeCount());
  Log::Message("Write Cliffs");
}

// Each button is a step of length a from the previous one, at angle g from straight down. The
// first has a = 0 and so lands on the start point. The path keeps its sideways direction until it
// meets an edge.
void MountainGenerator::SpawnLevels() {
  buttons_.clear();
  buttons_.reserve(static_cast<size_t>(levelCount_));
  glm::vec2 previous(START_X, 0.0f);
  float sense = 1.0f;
  for (int i = 0; i < levelCount_; ++i) {
    int a = 0;
    int g = 0;
    if (i == 1) {
      g = From(30, 39);
      a = From(80, 139);
    } else if (i > 1) {
      g = From(30, 79);
      a = From(80, 139);
    }
    auto xFor = [&](int angle) {
      return previous.x + static_cast<float>(a) * sense * static_cast<float>(std::sin(angle * DEGREES));
    };
    float x = xFor(g);
    if (x < -PATH_HALF_WIDTH || x > PATH_HALF_WIDTH) {
      // The zigzag bounces off the band's edge: steeper until it fits, then the other way.
      while (x < -PATH_HALF_WIDTH || x > PATH_HALF_WIDTH) {
        // With a = 100, going from 60 to 50 degrees cuts the sideways step from 86.6 to 76.6. Past
        // 0 the step turns back inward, which brings x into the band when even a steep step
        // outward would leave it. The drop below uses the final angle, so it grows from 50 to 64.3
        // here.
        g -= 10;
        x = xFor(g);
      }
      sense = -sense;
    }
    const glm::vec2 p(x, previous.y - static_cast<float>(a) * static_cast<float>(std::cos(g * DEGREES)));
    buttons_.push_back(p);
    previous = p;
  }
}

// Gives the path's x at a height by interpolating on the first segment whose lower end is at or
// below it: between (0, -100) and (60, -200), height -150 gives 30. This works because the buttons
// run strictly downward. It also stores the two buttons above and the two below, repeating the
// nearer one at the path's ends. Below the last written button it returns the map's left edge and
// leaves the stored buttons as they were.
float MountainGenerator::GetXFromY(float yVal) {
  const int n = static_cast<int>(buttons_.size());
  // The path ends at the last written button, the second-to-last laid out.
  for (int b = 1; b <= n - 2; ++b) {
    const glm::vec2 A = buttons_[static_cast<size_t>(b - 1)];
    const glm::vec2 B = buttons_[static_cast<size_t>(b)];
    if (B.y > yVal) continue;
    buttonAbove_ = A;
    buttonAboveAbove_ = b >= 2 ? buttons_[static_cast<size_t>(b - 2)] : A;
    buttonBelow_ = B;
    buttonBelowBelow_ = b < n - 2 ? buttons_[static_cast<size_t>(b + 1)] : B;
    if (yVal == A.y) return A.x;
    return A.x + (B.x - A.x) * (yVal - A.y) / (B.y - A.y);
  }
  return -static_cast<float>(MapData::WIDTH / 2);
}

void MountainGenerator::SpawnCliffs() {
  for (int r = FIRST_BAND_ROW; r < cliffRows_ - 1; r += From(55, 149)) {
    int c = 0;
    if (From(0, 5) == 1) c = From(30, 59);
    const float pathX = GetXFromY(MapData::CellCentre(0, r, MapData::CLIFF_GRID_SIZE).y);
    // A band starts on the side away from the path and grows towards it. One time in six it starts
    // 30 to 59 columns in from the edge instead of at it.
    if (pathX > 0.0f) {
      SpawnCliffAtGrid(c, r, true);
    } else {
      SpawnCliffAtGrid(MapData::CLIFF_COLUMNS - 1 - c, r, false);
    }
  }
}

// Walks one band of tiles from its start towards the path, then gives the tiles their ranks and
// shading. A start too close to the path places nothing.
void MountainGenerator::SpawnCliffAtGrid(int startX, int startY, bool goRight) {
  const int h = goRight ? 1 : -1;
  int v = -1;
  auto distanceToPath = [this](int column, int row) {
    const glm::vec2 centre = MapData::CellCentre(column, row, MapData::CLIFF_GRID_SIZE);
    return std::fabs(centre.x - GetXFromY(centre.y));
  };
  if (!(distanceToPath(startX, startY) > BAND_START_CLEARANCE)) return;

  std::vector<BandTile> band;
  int x = startX;
  int y = startY;
  int vertical = 0;
  for (;;) {
    // A walk that could not move finds its own mark here and ends, which is how a band stops at
    // the map's edge or against another band.
    if (CliffAt(x, y) >= 0) break;
    band.push_back({x, y});
    // A placeholder that marks the cell as taken during the walk; the real code replaces it at the
    // end.
    CliffAt(x, y) = 0;
    // Trees keep off the tile and the two tree cells below it.
    const int treeX =
        static_cast<int>(std::floor(static_cast<float>(x) * MapData::CLIFF_GRID_SIZE / MapData::GRID_SIZE));
    const int treeY =
        static_cast<int>(std::floor(static_cast<float>(y) * MapData::CLIFF_GRID_SIZE / MapData::GRID_SIZE));
    for (int k = 0; k < 3; ++k)
      if (InTreeGrid(treeX, treeY + k) && Tree(treeX, treeY + k) == 0) Tree(treeX, treeY + k) = BLOCKER;

    const int t = From(0, 2);
    // One draw in three tries a step up or down, with at most two such steps in a row before a
    // sideways one.
    if (vertical <= 1 && t == 2) {
      if (InCliffGrid(x, y + v) && CliffAt(x, y + v) < 0) {
        y += v;
        ++vertical;
      }
    } else if (InCliffGrid(x + h, y) && CliffAt(x + h, y) < 0) {
      x += h;
      vertical = 0;
    }
    if (From(0, 19) == 1) v = -v;
    // Tested after the move and before the cell is recorded, so the cell that comes too close to
    // the path gets no tile.
    if (distanceToPath(x, y) < BAND_STOP_CLEARANCE) break;
  }

  // The face rises from nothing along the band...
  int k = 0;
  for (BandTile& tile : band) {
    InitTile(tile, k);
    // The draw comes before the limit test, so it is taken even at the top rank and the random
    // sequence does not depend on the limit.
    if (RankRises(k) && k < MAX_RANK) ++k;
  }
  // ... and falls back to nothing at its far end.
  int j = 0;
  // Works back from the far end until the falling rank meets the risen one: ranks 0 1 2 2 3 3 can
  // become 0 1 2 2 1 0. Each lowered tile draws a new variant.
  for (int i = static_cast<int>(band.size()) - 1; i >= 0 && j < MAX_RANK; --i) {
    if (!(j < band[static_cast<size_t>(i)].rank)) break;
    InitTile(band[static_cast<size_t>(i)], j);
    if (RankRises(j)) ++j;
  }
  // Shaded by how the band steps up and down, walked from left to right on screen.
  const int count = static_cast<int>(band.size());
  // A band grown leftwards is stored right to left, so its index is flipped: with 4 tiles, n = 0
  // is tile 3. Heights and shades both use the screen order and must be mapped back the same way.
  auto onScreen = [goRight, count](int n) { return goRight ? n : count - 1 - n; };
  std::vector<float> heights;
  heights.reserve(band.size());
  for (int n = 0; n < count; ++n)
    heights.push_back(
        MapData::CellCentre(0, band[static_cast<size_t>(onScreen(n))].row, MapData::CLIFF_GRID_SIZE).y);
  const std::vector<bool> dark = CliffController::ShadeLeftToRight(heights);
  for (int n = 0; n < count; ++n) {
    const BandTile& tile = band[static_cast<size_t>(onScreen(n))];
    CliffAt(tile.column, tile.row) = tile.code + (dark[static_cast<size_t>(n)] ? DARK : 0);
  }
}

void MountainGenerator::SpawnTrees() {
  for (int row = 10; row < treeRows_; ++row) {
    for (int column = 0; column < 24; ++column) {
      // The upper rows get scattered single trees; from row 40 on each tree may spread into a
      // forest, which can also climb back above that row.
      if (row < 40) {
        SpawnTreeInSquare(column, row, 9, false);
      } else {
        SpawnTreeInSquare(column, row, 8, true);
      }
    }
  }
}

// Tries one cell and, for a forest, spreads to its neighbours: left, right and up by recursion,
// down by looping. The first failed test ends that branch.
void MountainGenerator::SpawnTreeInSquare(int x, int y, int chance, bool forest) {
  while (InTreeGrid(x, y)) {
    const glm::vec2 centre = MapData::CellCentre(x, y, MapData::GRID_SIZE);
    // Must come before the clearance tests, which read the buttons this call stores.
    const float pathX = GetXFromY(centre.y);
    const glm::vec2 u = Random::InsideUnitCircle();
    // The jittered point only serves the button clearance; the grid keeps the cell and the
    // picture, not the offset.
    const glm::vec2 p = centre + MapData::TREE_JITTER * u;
    auto clear = [&p](glm::vec2 button) {
      const glm::vec2 d = p - button;
      return d.x * d.x + d.y * d.y > TREE_BUTTON_CLEARANCE_SQUARED;
    };
    // The chance is drawn last, and only when the cell is free and clear, whereas the jitter is
    // drawn on every visit.
    if (!(std::fabs(centre.x - pathX) > TREE_PATH_CLEARANCE && clear(buttonAbove_) &&
          clear(buttonAboveAbove_) && clear(buttonBelow_) && clear(buttonBelowBelow_) && Tree(x, y) == 0 &&
          Random::Range(0, chance) == 0))
      return;
    // The map tree picks its picture when it is made.
    Tree(x, y) = static_cast<std::uint8_t>(Random::Range(1, TREE_PICTURES + 1));
    if (!forest) return;
    SpawnTreeInSquare(x - 1, y, 2, true);
    SpawnTreeInSquare(x + 1, y, 3, true);
    SpawnTreeInSquare(x, y - 1, 2, true);
    y += 1;
    chance = 3;
  }
}

// Cells blocked by cliffs are not trees and are left out, which matches the zeros TreeBytes writes
// for them.
int MountainGenerator::treeCount() const {
  int n = 0;
  for (std::uint8_t cell : treeGrid_) n += cell != 0 && cell != BLOCKER ? 1 : 0;
  return n;
}

int MountainGenerator::cliffCount() const {
  int n = 0;
  for (int cell : cliffGrid_) n += cell >= 0 ? 1 : 0;
  return n;
}

// Cells are stored row by row with no range check, so the caller must stay inside the grid. The
// value may also be BLOCKER.
std::uint8_t MountainGenerator::TreeCell(int column, int row) const {
  return treeGrid_[static_cast<size_t>(row) * 24 + static_cast<size_t>(column)];
}

int MountainGenerator::CliffCell(int column, int row) const {
  return cliffGrid_[static_cast<size_t>(row) * 128 + static_cast<size_t>(column)];
}

std::vector<std::uint8_t> MountainGenerator::ButtonBytes() const {
  std::vector<std::uint8_t> out;
  // The last button laid out is not written; three levels give a count of 2 and 4 + 2 * 8 = 20
  // bytes.
  const int written = levelCount_ - 1;
  PutInt(out, written);
  for (int i = 0; i < written; ++i) {
    PutFloat(out, buttons_[static_cast<size_t>(i)].x);
    PutFloat(out, buttons_[static_cast<size_t>(i)].y);
  }
  return out;
}

// Only filled cells are written, as column, row and code after the count, from the top row down
// and left to right within a row.
std::vector<std::uint8_t> MountainGenerator::CliffBytes() const {
  std::vector<std::uint8_t> out;
  PutInt(out, cliffCount());
  for (int r = 0; r < cliffRows_; ++r)
    for (int c = 0; c < 128; ++c) {
      const int code = CliffCell(c, r);
      if (code < 0) continue;
      PutInt(out, c);
      PutInt(out, r);
      PutInt(out, code);
    }
  return out;
}

// Unlike the cliffs, every cell gets a byte, empty ones too, so a tree's place follows from its
// position in the file. The leading count is the number of trees, not of the bytes after it.
std::vector<std::uint8_t> MountainGenerator::TreeBytes() const {
  std::vector<std::uint8_t> out;
  PutInt(out, treeCount());
  out.reserve(out.size() + treeGrid_.size());
  for (std::uint8_t cell : treeGrid_) out.push_back(cell == BLOCKER ? 0 : cell);
  return out;
}

// On failure returns false with the reason in `error`; on success `error` is left as it was.
bool MountainGenerator::WriteNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                     std::string& error) {
  // "x": the file is created new, never written over.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wbx"), &std::fclose);
  if (!file) {
    error = errno == EEXIST
                ? fmt::format("\"{}\" already exists; remove it first to make the mountain again", path)
                : fmt::format("\"{}\" cannot be created: {}", path, std::strerror(errno));
    return false;
  }
  // The flush brings out write errors still hidden in the buffer, as the result of the closing
  // call is not looked at.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fflush(file.get()) != 0) {
    error = fmt::format("\"{}\" could not be written: {}", path, std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace fl
