// The mountain data files: their byte layouts read from small hand-built files, the searches the map
// streams by, the files refused for each kind of damage (and the map builder naming the file and its
// fault instead of building), and the authoring generator: its rules, and the six committed files made
// again byte for byte from their seeds.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "world/MapData.h"
#include "world/MapSpawner.h"
#include "world/MountainGenerator.h"

namespace fl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first whatever the host's order: 540 becomes 1C 02 00 00. Copying into an
// unsigned value keeps the shifts well defined for negative numbers.
void Int(Bytes& b, std::int32_t v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
// The float's bit pattern goes through Int, so both kinds of value share one byte order.
void Float(Bytes& b, float f) {
  std::int32_t v;
  std::memcpy(&v, &f, 4);
  Int(b, v);
}

// n buttons going down 10 units a step from (14, 0).
Bytes ButtonFile(int n, int count = -1) {
  Bytes b;
  // The override changes the head alone and still n entries follow, which is how a head that
  // disagrees with its file is made. A negative count means no override, so it can't be used to
  // write a negative head.
  Int(b, count < 0 ? n : count);
  for (int i = 0; i < n; ++i) {
    Float(b, 14.0f + static_cast<float>(i % 3));
    Float(b, -10.0f * static_cast<float>(i));
  }
  return b;
}

// n tiles, one a row from row 2 down, in column i % 128, code i % 176.
Bytes CliffFile(int n, int count = -1) {
  Bytes b;
  Int(b, count < 0 ? n : count);
  // Each tile takes 12 bytes: column, row, code. The row grows by one every time, so the tiles are
  // in grid order even where the column wraps from 127 to 0.
  for (int i = 0; i < n; ++i) {
    Int(b, i % 128);
    Int(b, 2 + i);
    Int(b, i % 176);
  }
  return b;
}

// `rows` rows of 24 cells with a tree of picture (column % 4 + 1) in every other cell of rows below the
// first; `count` overrides the head.
Bytes TreeFile(int rows, int count = -1) {
  Bytes cells;
  int trees = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 24; ++c) {
      // Row 1 gets trees in columns 1, 3, 5 and so on, 12 to a row. With 60 rows that is 59 x 12 =
      // 708 trees, above the 600 the reader demands.
      const bool tree = r > 0 && (r + c) % 2 == 0;
      cells.push_back(tree ? static_cast<std::uint8_t>(c % 4 + 1) : 0);
      trees += tree ? 1 : 0;
    }
  // The cells are built first because the head, which comes before them, needs the finished tree
  // count.
  Bytes b;
  Int(b, count < 0 ? trees : count);
  b.insert(b.end(), cells.begin(), cells.end());
  return b;
}

// Works on its own copy. The cut must not exceed the size, since the unsigned subtraction would
// wrap to a huge length.
Bytes Cut(Bytes b, size_t bytes) {
  b.resize(b.size() - bytes);
  return b;
}

// Binary mode keeps the bytes untranslated. A file that can't be opened reads as empty, so a
// comparison with real contents fails instead of throwing.
Bytes ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MapDataTest, ButtonAndCliffFilesReadAsTheirLayoutsSay) {
  Bytes buttons;
  Int(buttons, 16);
  for (int i = 0; i < 16; ++i) {
    // Halves and quarters of this size are exact in a float, so the positions can be compared
    // without a tolerance. Button 15 is at 22.5 - 7 = 15.5 and -0.25 - 555 = -555.25.
    Float(buttons, 1.5f * static_cast<float>(i) - 7.0f);
    Float(buttons, -0.25f - 37.0f * static_cast<float>(i));
  }
  ASSERT_EQ(buttons.size(), 4u + 16u * 8u);
  std::vector<glm::vec2> positions;
  ASSERT_TRUE(MapData::ReadButtons(buttons, positions).ok());
  ASSERT_EQ(positions.size(), 16u);
  EXPECT_EQ(positions[0], glm::vec2(-7.0f, -0.25f));
  EXPECT_EQ(positions[15], glm::vec2(15.5f, -0.25f - 37.0f * 15.0f));

  Bytes cliffs = CliffFile(540);
  std::vector<Cliff> read;
  ASSERT_TRUE(MapData::ReadCliffs(cliffs, read).ok());
  ASSERT_EQ(read.size(), 540u);
  // Column 0, row 2: the cell's centre; codes as stored, dark ones with their 88 kept.
  EXPECT_FLOAT_EQ(read[0].xVal, 3.3f * 0.5f - 210.0f);
  // Rows count downwards from a centre half a cell above zero, so row 2 is at 3.3 x -1.5 = -4.95.
  EXPECT_FLOAT_EQ(read[0].yVal, 3.3f * (0.5f - 2.0f));
  EXPECT_EQ(read[0].spriteNum, 0);
  // The last column's centre is 420.75 - 210 = 210.75, because 128 cells of 3.3 are slightly wider
  // than the 420 they cover.
  EXPECT_FLOAT_EQ(read[127].xVal, 3.3f * 127.5f - 210.0f);
  EXPECT_EQ(read[100].spriteNum, 100);
  EXPECT_EQ(read[175].spriteNum, 175);
}

TEST(MapDataTest, TreeCellsBecomeTreesJitteredInTheirCellWithTheirPictures) {
  const int rows = 60;
  Bytes file = TreeFile(rows);
  std::vector<glm::vec2> positions;
  std::vector<std::uint8_t> types;
  ASSERT_TRUE(MapData::ReadTrees(file, rows, positions, types).ok());
  std::int32_t count;
  // Copies the head in the host's byte order, so it matches what Int wrote only on a little-endian
  // machine.
  std::memcpy(&count, file.data(), 4);
  ASSERT_EQ(static_cast<std::int32_t>(positions.size()), count) << "an empty cell makes no tree";
  ASSERT_EQ(types.size(), positions.size());
  // In grid order: row 1 holds the first trees, in columns 1, 3, 5...
  size_t k = 0;
  for (int r = 1; r < rows; ++r)
    for (int c = 0; c < 24; ++c) {
      if ((r + c) % 2 != 0) continue;
      // The cell in column 1, row 1 has its centre at 1.5 x 18 - 210 = -183 and -0.5 x 18 = -9.
      const glm::vec2 centre((static_cast<float>(c) + 0.5f) * 18.0f - 210.0f,
                             (0.5f - static_cast<float>(r)) * 18.0f);
      // A reach of 7.2 is less than half the 18 unit cell, so a jittered tree can't leave its
      // cell. The extra 0.001 absorbs float rounding.
      ASSERT_LE(glm::length(positions[k] - centre), 7.2f + 1e-3f) << "tree " << k;
      EXPECT_EQ(types[k], c % 4 + 1);
      ++k;
    }

  // Read again: the same trees with the same pictures, each jittered anew.
  std::vector<glm::vec2> again;
  std::vector<std::uint8_t> againTypes;
  ASSERT_TRUE(MapData::ReadTrees(file, rows, again, againTypes).ok());
  EXPECT_EQ(againTypes, types);
  int moved = 0;
  for (size_t i = 0; i < again.size(); ++i) moved += again[i] != positions[i] ? 1 : 0;
  // Asks for more than half and not for all, because a random jitter may land on the same spot
  // twice.
  EXPECT_GT(moved, static_cast<int>(again.size()) / 2);
}

TEST(MapDataTest, DamagedFilesAreRefusedWithTheirFault) {
  struct Case {
    const char* what;
    char kind;  // b buttons, c cliffs, t trees
    Bytes bytes;
    const char* fault;
  };
  Bytes outOfOrder = ButtonFile(16);
  // Button 5 no lower than button 4.
  std::memcpy(outOfOrder.data() + 4 + 8 * 5 + 4, outOfOrder.data() + 4 + 8 * 4 + 4, 4);
  Bytes cliffOutOfOrder = CliffFile(540);
  // Tile 9 takes both the row and the column of tile 8, so the same cell appears twice; a repeated
  // cell breaks grid order just as a step back would.
  std::memcpy(cliffOutOfOrder.data() + 4 + 12 * 9 + 4, cliffOutOfOrder.data() + 4 + 12 * 8 + 4, 4);
  std::memcpy(cliffOutOfOrder.data() + 4 + 12 * 9, cliffOutOfOrder.data() + 4 + 12 * 8, 4);
  Bytes badCode = CliffFile(540);
  const std::int32_t code = 176;
  // Offset 8 within a 12 byte tile is its code. 176 is one past the last valid code, 175.
  std::memcpy(badCode.data() + 4 + 12 * 3 + 8, &code, 4);
  Bytes shortTrees = TreeFile(60);
  // Drops one whole row of 24 cells while the head still says 708.
  shortTrees.resize(shortTrees.size() - 24);
  // Each entry has one fault and is otherwise well formed where possible, so that the expected
  // text belongs to the check meant. CliffFile(540) cut by 12 bytes promises one tile too many,
  // whereas CliffFile(540, 539) promises one too few.
  const Case cases[] = {
      {"empty button file", 'b', {}, "truncated"},
      {"buttons cut short", 'b', Cut(ButtonFile(16), 3), "truncated"},
      {"buttons with bytes to spare", 'b',
       [] {
         Bytes b = ButtonFile(16);
         b.push_back(0);
         return b;
       }(),
       "does not match its length"},
      {"too few buttons", 'b', ButtonFile(15), "fewer than the 16"},
      {"negative button count", 'b',
       [] {
         Bytes b;
         // The head is the whole file, so the reader has to report the sign before it works out a
         // length from the count.
         Int(b, -1000);
         return b;
       }(),
       "negative"},
      {"buttons going uphill", 'b', outOfOrder, "downhill order"},
      {"cliffs cut short", 'c', Cut(CliffFile(540), 12), "truncated"},
      {"cliff count too small for the file", 'c', CliffFile(540, 539), "does not match its length"},
      {"too few cliff tiles", 'c', CliffFile(539), "fewer than the 540"},
      {"cliffs out of grid order", 'c', cliffOutOfOrder, "grid order"},
      {"a cliff code that is no tile", 'c', badCode, "not a tile"},
      {"tree file of two bytes", 't', Bytes{1, 2}, "truncated"},
      {"trees missing a row", 't', shortTrees, "truncated"},
      {"trees with a row to spare", 't', TreeFile(61), "does not fit its mountain"},
      {"tree count not the tree cells", 't', TreeFile(60, 5), "does not match its"},
      {"too few trees", 't',
       [] {
         // One tree a row.
         Bytes b;
         // The head agrees with the 60 filled cells and the size fits 60 rows, which leaves the
         // low number of trees as the only fault.
         Int(b, 60);
         for (int r = 0; r < 60; ++r)
           for (int c = 0; c < 24; ++c) b.push_back(c == r % 24 ? 1 : 0);
         return b;
       }(),
       "fewer than the 600"},
  };
  for (const Case& c : cases) {
    MapData::ReadResult r;
    // The outputs start with one entry each, so a reader that clears or fills them before it has
    // finished checking is caught.
    std::vector<glm::vec2> positions{{1.0f, 2.0f}};
    std::vector<Cliff> cliffs{{1.0f, 2.0f, 3}};
    std::vector<std::uint8_t> types{9};
    if (c.kind == 'b') r = MapData::ReadButtons(c.bytes, positions);
    if (c.kind == 'c') r = MapData::ReadCliffs(c.bytes, cliffs);
    // The tree file doesn't hold its row count; the caller passes it. That is why a 61 row file is
    // refused here although its own head and cells agree.
    if (c.kind == 't') r = MapData::ReadTrees(c.bytes, 60, positions, types);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_NE(r.fault.find(c.fault), std::string::npos) << c.what << ": " << r.fault;
    // A refused file leaves what was there before.
    EXPECT_EQ(positions.size(), 1u) << c.what;
    EXPECT_EQ(cliffs.size(), 1u) << c.what;
  }
}

// Both searches expect heights in falling order. FindClosest gives the last entry at or above the
// target, so -15 gives index 1, and 0 if there is none. FindClosestCliff gives the first entry
// strictly below, so -10 skips the tile at -10 and gives 2; with nothing below, it gives the last
// index.
TEST(MapDataTest, SearchesFindTheLastEntryAtOrAboveAndTheFirstCliffBelow) {
  const std::vector<glm::vec2> data = {{0, 0}, {0, -10}, {0, -20}, {0, -30}};
  EXPECT_EQ(MapData::FindClosest(data, 5.0f), 0) << "above the first entry";
  EXPECT_EQ(MapData::FindClosest(data, -15.0f), 1);
  EXPECT_EQ(MapData::FindClosest(data, -20.0f), 2) << "an entry exactly at the target is not below it";
  EXPECT_EQ(MapData::FindClosest(data, -100.0f), 3) << "below every entry";
  const std::vector<Cliff> cliffs = {{0, 0, 1}, {5, -10, 1}, {0, -20, 1}};
  EXPECT_EQ(MapData::FindClosestCliff(cliffs, 5.0f), 0);
  EXPECT_EQ(MapData::FindClosestCliff(cliffs, -10.0f), 2);
  EXPECT_EQ(MapData::FindClosestCliff(cliffs, -25.0f), 2);
}

TEST(MapDataTest, TheMountainsDepthAndGrids) {
  EXPECT_EQ(MapData::DepthFor(-25000.4f), 26001);
  // 26001 / 18 is about 1444.5, and the part row counts as a whole one.
  EXPECT_EQ(MapData::RowsFor(26001, MapData::GRID_SIZE), 1445);
  EXPECT_EQ(MapData::TREE_COLUMNS, static_cast<int>(std::ceil(420.0f / 18.0f)));
  EXPECT_EQ(MapData::CLIFF_COLUMNS, static_cast<int>(std::ceil(420.0f / 3.3f)));
}

// --- The map builder refusing the files ----------------------------------------------------------------

class MapFolder : public ::testing::Test {
 public:
  // Also called by hand inside a test to undo earlier damage, so it must work on a folder that
  // already exists. The folder is emptied first because copy throws when its target file is there.
  // The test's name in the path keeps tests from sharing a folder.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("fl_map_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Start from the committed files.
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Path("map")))
      std::filesystem::copy(entry.path(), dir / entry.path().filename());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Public, like Write, because the damage functions reach it through a MapFolder reference, which
  // protected access would not allow from the derived test classes.
  std::filesystem::path dir;
};

TEST_F(MapFolder, ABadFileOfEachKindIsNamedWithItsFaultAndTheMapIsNotBuilt) {
  struct Case {
    const char* file;
    std::function<void(MapFolder&)> damage;
    const char* fault;
  };
  const Case cases[] = {
      {"buttondata.bytes", [](MapFolder& f) { std::filesystem::remove(f.dir / "buttondata.bytes"); },
       "missing"},
      {"buttondatahard.bytes", [](MapFolder& f) { f.Write("buttondatahard.bytes", ButtonFile(10)); },
       "fewer than the 16"},
      {"cliffdata.bytes",
       [](MapFolder& f) {
         Bytes b = ReadFile(f.dir / "cliffdata.bytes");
         // The head still gives the full tile count, so the remaining half is too short for it.
         b.resize(b.size() / 2);
         f.Write("cliffdata.bytes", b);
       },
       "truncated"},
      {"treedatahard.bytes",
       [](MapFolder& f) {
         Bytes b = ReadFile(f.dir / "treedatahard.bytes");
         // Flipping the lowest bit of the first byte changes the stored tree count by one and
         // leaves the cells alone.
         b[0] ^= 1;
         f.Write("treedatahard.bytes", b);
       },
       "does not match"},
      {"treedata.bytes",
       [](MapFolder& f) {
         Bytes b = ReadFile(f.dir / "treedata.bytes");
         b.push_back(0);
         f.Write("treedata.bytes", b);
       },
       "does not fit its mountain"},
  };
  for (const Case& c : cases) {
    // Restores all the files, so that each case has a single bad one and the error can only be
    // about that one.
    SetUp();
    c.damage(*this);
    Engine engine;
    MapSpawner& spawner = engine.scene().CreateObject("map").AddComponent<MapSpawner>();
    spawner.dataFolder = dir.string();
    // Has to exist before GenerateMap runs, since the fault is logged during that call.
    LogCapture log;
    spawner.GenerateMap();
    EXPECT_FALSE(spawner.built()) << c.file;
    EXPECT_EQ(spawner.dataProblem, MapSpawner::TEXT_DATA_PROBLEM) << c.file;
    bool named = false;
    // One error line must hold both the file name and the fault; finding them in separate lines is
    // not enough.
    for (const LogLine& line : log.lines())
      named |= line.level == LogLevel::Error && line.text.find(c.file) != std::string::npos &&
               line.text.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << c.file << " and \"" << c.fault << "\" are in no error";
    EXPECT_TRUE(spawner.activeTrees.empty() && spawner.activeButtons.empty());
    // Nothing reads past the data: the accessors answer with nothing rather than a stray entry.
    EXPECT_EQ(spawner.GetButtonPositionsLength(), 0);
    EXPECT_EQ(spawner.GetButtonPositionAtIndex(5), glm::vec2(0.0f));
    // Switching mountain and refreshing must also cope with the empty data left by the refusal,
    // and the switch itself still takes effect.
    spawner.SetChallangeMountain();
    spawner.RefreshMap(true);
    EXPECT_EQ(spawner.currentMountain, Mountain::challenge);
  }
}

TEST_F(MapFolder, TheCommittedFilesAreReadForBothMountainsAndTheAccessorsFollowTheMountain) {
  Engine engine;
  MapSpawner& spawner = engine.scene().CreateObject("map").AddComponent<MapSpawner>();
  spawner.dataFolder = dir.string();
  spawner.GenerateMap();  // no templates: the data is read, nothing is placed
  ASSERT_EQ(spawner.zenButtonPositions.size(), 841u);
  ASSERT_EQ(spawner.hardButtonPositions.size(), 40u);
  // The mountain's height comes from its last button, the lowest one.
  EXPECT_EQ(spawner.height, MapData::DepthFor(spawner.zenButtonPositions.back().y));
  // An index below zero is answered with the first entry.
  EXPECT_EQ(spawner.GetButtonPositionAtIndex(-3), spawner.zenButtonPositions[0]);
  // Story and endless share the zen data. The field is set directly, so the accessors must look at
  // it on each call.
  for (Mountain m : {Mountain::story, Mountain::endless}) {
    spawner.currentMountain = m;
    EXPECT_EQ(spawner.GetButtonPositionsLength(), 841);
    EXPECT_EQ(spawner.GetTreePositionsLength(), static_cast<int>(spawner.zenTreePositions.size()));
    EXPECT_EQ(spawner.GetCliffDataAtIndex(7), spawner.zenCliffDataArray[7]);
    EXPECT_EQ(spawner.GetTreeTypeAtIndex(9), spawner.zenTreeTypes[9]);
  }
  spawner.currentMountain = Mountain::challenge;
  // Challenge is the one mountain here that reads the hard arrays, with 40 buttons against 841.
  EXPECT_EQ(spawner.GetButtonPositionsLength(), 40);
  EXPECT_EQ(spawner.GetTreePositionAtIndex(3), spawner.hardTreePosition[3]);
  EXPECT_EQ(spawner.GetCliffDataLength(), static_cast<int>(spawner.hardCliffDataArray.size()));
}

// --- The authoring generator ---------------------------------------------------------------------------

std::map<std::string, int> Seeds() {
  std::ifstream in(Assets::Path("map/seeds.txt"));
  std::map<std::string, int> seeds;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string mountain;
    int seed = 0;
    // A line without a name followed by a whole number is skipped. A repeated name keeps its last
    // seed, so the size of the map counts different mountains.
    if (words >> mountain >> seed) seeds[mountain] = seed;
  }
  return seeds;
}

TEST(MountainGeneratorTest, TheCommittedFilesAreMadeAgainByteForByteFromTheirSeeds) {
  const std::map<std::string, int> seeds = Seeds();
  ASSERT_EQ(seeds.size(), 2u) << "assets/map/seeds.txt names both mountains";
  for (const auto& [mountain, seed] : seeds) {
    // Any other name is treated as the story mountain, which picks both the level count and the
    // file names below.
    const bool challenge = mountain == "challenge";
    MountainGenerator g(
        challenge ? MountainGenerator::CHALLENGE_LEVEL_COUNT : MountainGenerator::STORY_LEVEL_COUNT, seed);
    g.Generate();
    const MapData::FileNames names = MapData::NamesFor(challenge);
    // Comparing inside EXPECT_TRUE makes a failure print the file's name and not the contents of
    // two byte lists.
    EXPECT_TRUE(g.ButtonBytes() == ReadFile(Assets::Path("map") / names.buttons)) << names.buttons;
    EXPECT_TRUE(g.CliffBytes() == ReadFile(Assets::Path("map") / names.cliffs)) << names.cliffs;
    EXPECT_TRUE(g.TreeBytes() == ReadFile(Assets::Path("map") / names.trees)) << names.trees;
  }
}

TEST(MountainGeneratorTest, TheChainZigzagsDownhillAndTheForestsAndBandsKeepOffIt) {
  MountainGenerator g(MountainGenerator::STORY_LEVEL_COUNT, 1234);
  g.Generate();
  const std::vector<glm::vec2>& b = g.buttons();
  ASSERT_EQ(b.size(), 842u);
  EXPECT_EQ(b[0], glm::vec2(14.0f, 0.0f));
  const glm::vec2 first = b[1] - b[0];
  const float step = glm::length(first);
  // The angle is measured from straight down, in degrees: a step of 50 across and 86.6 down gives
  // 30. The absolute value makes left and right alike.
  const float angle = std::atan2(std::fabs(first.x), -first.y) * 57.2957795f;
  EXPECT_GE(step, 79.99f);
  EXPECT_LE(step, 139.01f);
  EXPECT_GE(angle, 29.99f);
  EXPECT_LE(angle, 39.01f);
  for (size_t i = 1; i < b.size(); ++i) {
    // Strictly lower, because the button reader refuses two buttons at equal height.
    ASSERT_LT(b[i].y, b[i - 1].y) << "button " << i;
    ASSERT_LE(std::fabs(b[i].x), MountainGenerator::PATH_HALF_WIDTH + 1e-3f) << "button " << i;
  }
  // 841 positions: 4 + 841 x 8 bytes.
  EXPECT_EQ(g.ButtonBytes().size(), 6732u);

  // The same level count and seed give the same chain, so this second generator can say where the
  // path runs beside the cells held in g.
  MountainGenerator path(MountainGenerator::STORY_LEVEL_COUNT, 1234);
  path.Generate();
  const Bytes trees = g.TreeBytes();
  int blockersWritten = 0;
  int treesBesideThePath = 0;
  for (int r = 0; r < g.treeRows(); ++r)
    for (int c = 0; c < 24; ++c) {
      const std::uint8_t cell = g.TreeCell(c, r);
      // One byte a cell after the 4 byte head, row by row: column 3 of row 10 is at 4 + 240 + 3 =
      // 247.
      const std::uint8_t written = trees[4 + static_cast<size_t>(r) * 24 + static_cast<size_t>(c)];
      if (cell == MountainGenerator::BLOCKER) blockersWritten += written != 0 ? 1 : 0;
      if (cell == 0 || cell == MountainGenerator::BLOCKER) continue;
      EXPECT_GE(r, 10) << "no trees in the first rows";
      EXPECT_LE(cell, MountainGenerator::TREE_PICTURES);
      const glm::vec2 centre = MapData::CellCentre(c, r, MapData::GRID_SIZE);
      // Compares the tree with the path at the tree's own height, using the cell's centre before
      // any jitter.
      if (std::fabs(centre.x - path.GetXFromY(centre.y)) <= MountainGenerator::TREE_PATH_CLEARANCE)
        ++treesBesideThePath;
    }
  EXPECT_EQ(blockersWritten, 0) << "cells under a cliff are written as 0";
  EXPECT_EQ(treesBesideThePath, 0);
  // Every tile's code is a tile, and tiles keep clear of the path.
  int tiles = 0;
  for (int r = 0; r < g.cliffRows(); ++r)
    for (int c = 0; c < 128; ++c) {
      const int code = g.CliffCell(c, r);
      // A negative cell holds no tile.
      if (code < 0) continue;
      ++tiles;
      ASSERT_LE(code, MapData::LAST_TILE_CODE);
      // The remainder by 88 drops the dark mark and the remainder by 8 drops the rank: 174 gives
      // 86, then 6, while 175 would give 7 and fail.
      EXPECT_LE(code % 88 % 8, 6) << "variants 0 to 6";
      const glm::vec2 centre = MapData::CellCentre(c, r, MapData::CLIFF_GRID_SIZE);
      // The limit is eased by 3.3, the width of one cliff cell.
      EXPECT_GE(std::fabs(centre.x - path.GetXFromY(centre.y)),
                MountainGenerator::BAND_STOP_CLEARANCE - 3.3f);
    }
  EXPECT_EQ(tiles, g.cliffCount());
  EXPECT_GE(g.treeCount(), MapData::TREE_WINDOW);
  EXPECT_GE(g.cliffCount(), MapData::CLIFF_WINDOW);
}

TEST(MountainGeneratorTest, AFileIsNeverWrittenOver) {
  const test::TestFolder folder;
  const std::filesystem::path p = folder / "never_over.bytes";
  std::string error;
  // Stops the test on failure, since the refusal below means something only if the file is already
  // there.
  ASSERT_TRUE(MountainGenerator::WriteNewFile(p.string(), {1, 2, 3}, error)) << error;
  EXPECT_FALSE(MountainGenerator::WriteNewFile(p.string(), {9}, error));
  EXPECT_NE(error.find("already exists"), std::string::npos) << error;
  // The second write used different bytes, so reading 1, 2, 3 back shows that the refused call
  // left the file as it was.
  EXPECT_EQ(ReadFile(p), (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace fl
