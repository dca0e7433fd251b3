/*
 * Turns the bytes of the mountain files into checked positions and tiles, and does the grid
 * arithmetic and nearest-entry searches the map builder needs. Each reader checks the count
 * against the byte length before it touches a record, collects into local vectors and moves them
 * out at the end, so a refused file leaves the caller's vectors as they were. Buttons have to be
 * read before trees, because DepthFor and RowsFor derive the tree grid's rows from the last
 * button.
 */
#include "world/MapData.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Random.h"

namespace fl::MapData {

namespace {

std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, size_t at) {
  // Building the value by shifts gives the same number on any host byte order. The casts come
  // before the shifts so that a high top byte does not shift into the sign bit of an int. The
  // caller guarantees that four bytes exist from `at`.
  const std::uint32_t u =
      static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
      static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  std::int32_t v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

float FloatAt(const std::vector<std::uint8_t>& bytes, size_t at) {
  const std::int32_t bits = Int32At(bytes, at);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The count at the head of a file of `recordSize`-byte records, checked against the file's length and
// the least the map needs. Empty fault when it holds.
ReadResult CheckCount(const std::vector<std::uint8_t>& bytes, size_t recordSize, int least, const char* what,
                      std::int32_t& count) {
  if (bytes.size() < 4) return {fmt::format("is truncated: {} bytes, too short for its count", bytes.size())};
  count = Int32At(bytes, 0);
  if (count < 0) return {fmt::format("has a negative count ({})", count)};
  // The count is known to be non-negative here, so the cast cannot turn it into a huge size. Three
  // cliff tiles of 12 bytes need 4 + 36 = 40 bytes.
  const size_t expected = 4 + recordSize * static_cast<size_t>(count);
  if (bytes.size() < expected)
    return {fmt::format("is truncated: its count of {} {} needs {} bytes, it has {}", count, what, expected,
                        bytes.size())};
  if (bytes.size() != expected)
    return {
        fmt::format("has a count of {} {} that does not match its length ({} bytes where {} were expected)",
                    count, what, bytes.size(), expected)};
  if (count < least)
    return {fmt::format("holds {} {}, fewer than the {} the map shows at once", count, what, least)};
  return {};
}

}  // namespace

int DepthFor(float lastButtonY) {
  // A last button at y -250.3 floors to -251, which gives 251 + 1000 = 1251.
  return static_cast<int>(std::fabs(std::floor(lastButtonY))) + DEPTH_BELOW_LAST_BUTTON;
}

int RowsFor(int depth, float cellSize) {
  // Rounding up keeps the last partial row: a depth of 1251 with cells of 18 is 69.5, so 70 rows.
  return static_cast<int>(std::ceil(static_cast<float>(depth) / cellSize));
}

glm::vec2 CellCentre(int column, int row, float cellSize) {
  // With cells of 18, column 0 is centred at x 9 - 210 = -201. Row 0 is centred at y 9 and row 1
  // at y -9, so y falls as the row number grows.
  return {(static_cast<float>(column) + 0.5f) * cellSize - static_cast<float>(WIDTH / 2),
          (0.5f - static_cast<float>(row)) * cellSize};
}

ReadResult ReadButtons(const std::vector<std::uint8_t>& bytes, std::vector<glm::vec2>& positions) {
  std::int32_t count = 0;
  if (ReadResult r = CheckCount(bytes, 8, BUTTON_WINDOW, "buttons", count); !r.ok()) return r;
  std::vector<glm::vec2> read;
  read.reserve(static_cast<size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const glm::vec2 p(FloatAt(bytes, 4 + 8 * static_cast<size_t>(i)),
                      FloatAt(bytes, 8 + 8 * static_cast<size_t>(i)));
    // This has to come before the positions are used: DepthFor casts a floored y to int, and a NaN
    // or an infinity has no int value.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {fmt::format("has button {} at no number", i)};
    // Two buttons at the same height are refused as well, since each must lie strictly below the
    // one before.
    if (i > 0 && !(p.y < read.back().y))
      return {fmt::format("is not in downhill order: button {} (y {}) is not below button {} (y {})", i, p.y,
                          i - 1, read.back().y)};
    read.push_back(p);
  }
  positions = std::move(read);
  return {};
}

ReadResult ReadCliffs(const std::vector<std::uint8_t>& bytes, std::vector<Cliff>& cliffs) {
  std::int32_t count = 0;
  if (ReadResult r = CheckCount(bytes, 12, CLIFF_WINDOW, "cliff tiles", count); !r.ok()) return r;
  std::vector<Cliff> read;
  read.reserve(static_cast<size_t>(count));
  int lastRow = -1;
  int lastColumn = -1;
  for (std::int32_t i = 0; i < count; ++i) {
    const size_t at = 4 + 12 * static_cast<size_t>(i);
    const int column = Int32At(bytes, at);
    const int row = Int32At(bytes, at + 4);
    const int code = Int32At(bytes, at + 8);
    if (column < 0 || column >= CLIFF_COLUMNS || row < 0)
      return {fmt::format("has cliff tile {} outside the grid (column {}, row {})", i, column, row)};
    if (code < 0 || code > LAST_TILE_CODE)
      return {fmt::format("has cliff tile {} with code {}, not a tile (0 to {})", i, code, LAST_TILE_CODE)};
    // After column 5 of row 2, column 5 of row 2 again is refused as a duplicate, while column 0
    // of row 3 passes. Rows that never go back give centres whose y never rises, which
    // FindClosestCliff depends on.
    if (row < lastRow || (row == lastRow && column <= lastColumn))
      return {fmt::format("is not in grid order at cliff tile {} (column {}, row {})", i, column, row)};
    lastRow = row;
    lastColumn = column;
    const glm::vec2 c = CellCentre(column, row, CLIFF_GRID_SIZE);
    read.emplace_back(c.x, c.y, code);
  }
  cliffs = std::move(read);
  return {};
}

ReadResult ReadTrees(const std::vector<std::uint8_t>& bytes, int rows, std::vector<glm::vec2>& positions,
                     std::vector<std::uint8_t>& types) {
  if (rows <= 0) return {fmt::format("cannot be read: its mountain has no rows ({})", rows)};
  if (bytes.size() < 4) return {fmt::format("is truncated: {} bytes, too short for its count", bytes.size())};
  const std::int32_t count = Int32At(bytes, 0);
  const size_t cells = static_cast<size_t>(TREE_COLUMNS) * static_cast<size_t>(rows);
  if (bytes.size() < 4 + cells)
    return {fmt::format("is truncated: its {} rows of {} cells need {} bytes, it has {}", rows, TREE_COLUMNS,
                        4 + cells, bytes.size())};
  if (bytes.size() != 4 + cells)
    return {fmt::format("does not fit its mountain: {} bytes where {} rows of {} cells make {}", bytes.size(),
                        rows, TREE_COLUMNS, 4 + cells)};
  std::int32_t trees = 0;
  for (size_t i = 4; i < bytes.size(); ++i) trees += bytes[i] != 0 ? 1 : 0;
  // The count must agree before it sizes the reserves below, so a negative or inflated count never
  // gets that far.
  if (count != trees)
    return {fmt::format("has a count of {} trees that does not match its {} tree cells", count, trees)};
  if (count < TREE_WINDOW)
    return {fmt::format("holds {} trees, fewer than the {} the map shows at once", count, TREE_WINDOW)};
  std::vector<glm::vec2> p;
  std::vector<std::uint8_t> t;
  p.reserve(static_cast<size_t>(count));
  t.reserve(static_cast<size_t>(count));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < TREE_COLUMNS; ++c) {
      const std::uint8_t type = bytes[4 + static_cast<size_t>(r) * TREE_COLUMNS + static_cast<size_t>(c)];
      if (type == 0) continue;
      // One draw is made per tree and none for an empty cell. The offset is at most 18 / 2.5 = 7.2
      // units, less than the 9 from centre to edge, so a tree stays inside its own cell.
      const glm::vec2 u = Random::InsideUnitCircle();
      p.push_back(CellCentre(c, r, GRID_SIZE) + TREE_JITTER * u);
      t.push_back(type);
    }
  }
  positions = std::move(p);
  types = std::move(t);
  return {};
}

int FindClosest(const std::vector<glm::vec2>& data, float target) {
  for (size_t i = 0; i < data.size(); ++i) {
    // Steps back one from the first entry below the target. For heights 0, -10 and -20, a target
    // of -10 first finds index 2 and returns 1; a target of 5 already finds index 0 and stays
    // there.
    if (data[i].y < target) return i == 0 ? 0 : static_cast<int>(i) - 1;
  }
  return data.empty() ? 0 : static_cast<int>(data.size()) - 1;
}

int FindClosestCliff(const std::vector<Cliff>& data, float target) {
  for (size_t i = 0; i < data.size(); ++i) {
    // Unlike FindClosest, this returns the lower entry itself, with no step back.
    if (data[i].yVal < target) return static_cast<int>(i);
  }
  return data.empty() ? 0 : static_cast<int>(data.size()) - 1;
}

FileNames NamesFor(bool challenge) {
  if (challenge) return {"buttondatahard.bytes", "cliffdatahard.bytes", "treedatahard.bytes"};
  return {"buttondata.bytes", "cliffdata.bytes", "treedata.bytes"};
}

bool LoadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& fault) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fault = "is missing or cannot be opened";
    return false;
  }
  // The assignment replaces whatever the buffer held, so a caller can reuse one buffer for file
  // after file.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    fault = "could not be read";
    return false;
  }
  return true;
}

}  // namespace fl::MapData
