// The player's own save: everything the store holds survives an export and an import exactly, through
// the file on disk; every kind of bad file is refused with a message and the store left as it was.
#include "progress/SaveFile.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "TestFolder.h"

namespace fl {
namespace {

using nlohmann::json;

// The whole store, key by key, for comparing before and after.
std::map<std::string, SaveFile::Value> Snapshot() {
  // A sorted map makes two snapshots comparable whatever order Prefs::Keys lists the keys in.
  std::map<std::string, SaveFile::Value> all;
  for (const std::string& key : Prefs::Keys()) {
    // Each kind has its own getter, so the kind is looked up first. KindOf is dereferenced
    // unchecked because the key has just come from the store's own list.
    switch (*Prefs::KindOf(key)) {
      case Prefs::Kind::Int:
        all[key] = Prefs::GetInt(key);
        break;
      case Prefs::Kind::Float:
        all[key] = Prefs::GetFloat(key);
        break;
      case Prefs::Kind::String:
        all[key] = Prefs::GetString(key);
        break;
    }
  }
  return all;
}

// Values that a careless text format would lose: both ends of the number range, fractions with no
// short decimal form, characters that JSON must escape, text outside ASCII, and an empty string
// that must come back as a present key.
void FillLikeAPlayer() {
  Prefs::SetInt("currentHighestLevel", 70);
  Prefs::SetInt("currency", 1'000'000'000);
  // The smallest 32-bit int, written as a subtraction because 2147483648 on its own does not fit
  // an int.
  Prefs::SetInt("negative", -2'147'483'647 - 1);
  Prefs::SetFloat("bestTime12", 13.91f);
  // The smallest normal float; printing with too few digits or in fixed notation would turn it
  // into something else.
  Prefs::SetFloat("tiny", 1.17549435e-38f);
  Prefs::SetFloat("third", 1.0f / 3.0f);
  Prefs::SetString("hatsUnlockedArray", "AmQAAAABAAAAAAAAAAAAAAAA");
  Prefs::SetString("playerName", "Zoë \"the\" skier\n\\ 滑雪");
  Prefs::SetString("empty", "");
}

// Prefs is one store shared by the whole process, so each test opens it in its own folder and
// empties it. TearDown closes it while the folder object still exists.
class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    ASSERT_TRUE(Prefs::Open(folder.path() / "data"));
    Prefs::DeleteAll();
  }
  void TearDown() override { Prefs::Close(); }

  // Binary mode puts the text on disk byte for byte. The unnamed stream is destroyed at the end of
  // its statement, so the file is flushed and closed before the path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string file = folder.File(name);
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  test::TestFolder folder;
};

TEST_F(SaveFileTest, EveryKeyRoundTripsThroughTheFileAndARestart) {
  FillLikeAPlayer();
  const auto before = Snapshot();
  const std::string file = folder.File("saves/mine.json");
  const SaveFile::Result exported = SaveFile::Export(file);
  ASSERT_TRUE(exported.ok) << exported.message;

  // Another player's store takes its place, then the save comes back over it.
  Prefs::DeleteAll();
  // One key that the save also has, with another value, and one that it lacks: the import must
  // overwrite the first and remove the second.
  Prefs::SetInt("currentHighestLevel", 3);
  Prefs::SetString("onlyInTheOtherStore", "x");
  std::string error;
  const auto contents = SaveFile::Read(file, error);
  ASSERT_TRUE(contents) << error;
  // The store counts runs from 0 and the save's summary from 1, so a stored 70 reads as 71.
  EXPECT_EQ(contents->latestRun, 71);
  EXPECT_EQ(contents->coins, 1'000'000'000);
  EXPECT_FALSE(contents->written.empty());
  ASSERT_TRUE(SaveFile::Apply(*contents).ok);
  EXPECT_EQ(Snapshot(), before) << "the import replaces the store, keys it did not have included";

  // Closing and reopening the same folder makes the second comparison depend on what was written
  // to disk, not on what was left in memory.
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(folder.path() / "data"));
  EXPECT_EQ(Snapshot(), before) << "and it is on disk";
}

TEST_F(SaveFileTest, ABadFileIsRefusedAndNothingChanges) {
  FillLikeAPlayer();
  const auto before = Snapshot();
  const json good = json::parse(SaveFile::Text());
  // A copy of the good file with one thing wrong; `resign` writes a checksum that matches the values.
  auto variant = [&](const std::function<void(json&)>& change, bool resign) {
    json f = good;
    change(f);
    // The checksum covers only the dumped values. A case that edits them on purpose is signed
    // again, so that the refusal comes from the rule under test and not from the checksum. "No
    // values" is not signed again, because reading f["values"] here would put the key back as
    // null.
    if (resign) f["checksum"] = SaveFile::Checksum(f["values"].dump());
    return f.dump();
  };
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"game\": \"Fall Line\", ", "not readable JSON"},
      {"another game", variant([](json& f) { f["game"] = "Other"; }, true), "not a Fall Line save"},
      {"a newer format", variant([](json& f) { f["format"] = 2; }, true), "format 2"},
      {"no format", variant([](json& f) { f.erase("format"); }, true), "no format"},
      {"no values", variant([](json& f) { f.erase("values"); }, false), "no values"},
      {"edited without its checksum", variant([](json& f) { f["values"]["currency"]["int"] = 5; }, false),
       "checksum does not match"},
      {"no checksum", variant([](json& f) { f.erase("checksum"); }, false), "checksum does not match"},
      {"a value of no kind we keep",
       variant(
           [](json& f) {
             f["values"]["x"] = {{"bool", true}};
           },
           true),
       "\"x\" is not a number or a text"},
      {"an int out of range",
       variant(
           [](json& f) {
             // 2 to the power 40 is 1099511627776, far above the largest int, 2147483647.
             f["values"]["x"] = {{"int", 1LL << 40}};
           },
           true),
       "\"x\" is not"},
      {"two kinds at once",
       variant(
           [](json& f) {
             f["values"]["x"] = {{"int", 1}, {"string", "a"}};
           },
           true),
       "\"x\" is not"},
      {"a key with a control character",
       variant(
           [](json& f) {
             f["values"]["a\x01"] = {{"int", 1}};
           },
           true),
       "not a plain name"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Read is given each bad text under the same file name, so every case replaces the one before
    // it.
    const auto contents = SaveFile::Read(Write("bad.json", c.text), error);
    EXPECT_FALSE(contents) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
  std::string error;
  EXPECT_FALSE(SaveFile::Read(folder.File("missing.json"), error));
  EXPECT_NE(error.find("Could not read"), std::string::npos) << error;
  // One byte over the limit. The spaces are not valid JSON either, so the message must show that
  // the size was the reason.
  EXPECT_FALSE(SaveFile::Read(Write("huge.json", std::string(SaveFile::MAX_BYTES + 1, ' ')), error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SaveFileTest, AFailedExportSaysSoAndLeavesTheOlderSaveWhole) {
  FillLikeAPlayer();
  const std::string file = folder.File("mine.json");
  ASSERT_TRUE(SaveFile::Export(file).ok);
  std::stringstream older;
  older << std::ifstream(file).rdbuf();
  // Something in the way of the file being written (a folder where its temporary copy goes).
  std::filesystem::create_directories(file + ".partial/in-the-way");
  // A changed balance makes the second export differ from the first, so an overwritten file would
  // show up in the comparison below.
  Prefs::SetInt("currency", 7);
  const SaveFile::Result again = SaveFile::Export(file);
  EXPECT_FALSE(again.ok);
  EXPECT_NE(again.message.find("Could not write"), std::string::npos) << again.message;
  std::stringstream now;
  now << std::ifstream(file).rdbuf();
  EXPECT_EQ(now.str(), older.str());
  // A path under a file cannot be a save either.
  Write("plain", "x");
  // "plain" is an ordinary file, so no folder of that name can be made to hold the save.
  EXPECT_FALSE(SaveFile::Export(folder.File("plain/mine.json")).ok);
}

}  // namespace
}  // namespace fl
