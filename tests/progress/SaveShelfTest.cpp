// The settings' saves: dated names in the data folder's saves/ folder, a second save in the same second
// kept beside the first, the newest one found for an import, and no save at all without a data folder.

#include "progress/SaveShelf.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/core/Prefs.h"

namespace fl {
namespace {

TEST(SaveShelfTest, ASaveIsNamedForItsMomentInUtc) {
  struct Case {
    std::time_t when;
    const char* name;
  } cases[] = {
      {0, "fallline-19700101-000000"},
      {951782400, "fallline-20000229-000000"},  // a leap day
      {951782400 + 13 * 3600 + 5 * 60 + 9, "fallline-20000229-130509"},
  };
  for (const Case& c : cases) EXPECT_EQ(SaveShelf::NameFor(c.when), c.name) << c.when;
}

TEST(SaveShelfTest, WithoutADataFolderNothingIsWritten) {
  Prefs::Close();
  EXPECT_FALSE(SaveShelf::Folder().has_value());
  const SaveFile::Result r = SaveShelf::Export(951782400);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("no data folder"), std::string::npos) << r.message;
  EXPECT_FALSE(SaveShelf::Newest().has_value());
}

TEST(SaveShelfTest, SavesGoOnTheShelfAndTheNewestIsOffered) {
  const test::TestFolder folder;
  ASSERT_TRUE(Prefs::Open(folder.path() / "data"));
  EXPECT_FALSE(SaveShelf::Newest().has_value()) << "an empty shelf offers nothing";
  Prefs::SetInt("currentHighestLevel", 41);
  const std::time_t later = 951782400 + 3600;
  ASSERT_TRUE(SaveShelf::Export(later).ok);
  Prefs::SetInt("currentHighestLevel", 42);
  ASSERT_TRUE(SaveShelf::Export(later).ok) << "a second save in the same second";
  ASSERT_TRUE(SaveShelf::Export(951782400).ok) << "an older moment (the clock was set back)";
  // Files that are not the game's saves are passed over.
  std::ofstream(folder.path() / "data" / "saves" / "notes.txt") << "mine";
  std::ofstream(folder.path() / "data" / "saves" / "fallline-20000229-010000.json.partial") << "cut";

  const std::filesystem::path shelf = folder.path() / "data" / "saves";
  EXPECT_TRUE(std::filesystem::exists(shelf / "fallline-20000229-010000.json"));
  EXPECT_TRUE(std::filesystem::exists(shelf / "fallline-20000229-010000-2.json"));
  EXPECT_TRUE(std::filesystem::exists(shelf / "fallline-20000229-000000.json"));
  const auto newest = SaveShelf::Newest();
  ASSERT_TRUE(newest.has_value());
  EXPECT_EQ(newest->filename(), "fallline-20000229-010000-2.json");
  std::string error;
  const auto contents = SaveFile::Read(*newest, error);
  ASSERT_TRUE(contents.has_value()) << error;
  EXPECT_EQ(contents->latestRun, 43) << "the newest holds the later progress (shown from 1)";
  Prefs::Close();
}

}  // namespace
}  // namespace fl
