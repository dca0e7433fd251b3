/*
 * Checks how arrays and flags are laid out in the preference store and what reading them gives
 * back. Each array is written as one base64 string whose leading tag tells bools from floats. A
 * reader passes a default value and a size, which shape the result only when the key is absent or
 * its block is refused. The tests share one process-wide store, emptied around each of them.
 */
#include "progress/PrefsX.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace fl {
namespace {

class PrefsXTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }
};

// The expected strings were computed apart from the game, with Python's base64 and struct modules.
TEST_F(PrefsXTest, BoolArraysAreStoredAsTaggedCountedLeastSignificantBitFirstBlocks) {
  struct Case {
    std::vector<bool> values;
    const char* stored;
  };
  // 100 flags fill 13 bytes, of which only the lowest bit of the first is set.
  std::vector<bool> firstOwned(100, false);
  firstOwned[0] = true;
  std::vector<bool> ninth(9, false);
  ninth[0] = true;
  // Nine flags need a second byte: flag 8 becomes its lowest bit, just as flag 0 is the lowest bit
  // of the first.
  ninth[8] = true;
  const Case cases[] = {
      {{}, "AgAAAAA="},
      {{true, false, true}, "AgMAAAAF"},
      {ninth, "AgkAAAABAQ=="},
      {firstOwned, "AmQAAAABAAAAAAAAAAAAAAAA"},
  };
  for (const Case& c : cases) {
    PrefsX::SetBoolArray("arr", c.values);
    EXPECT_EQ(Prefs::GetString("arr"), c.stored);
    // A stored array comes back with its own length, whatever size the reader asks for.
    EXPECT_EQ(PrefsX::GetBoolArray("arr", true, 4000), c.values) << c.stored;
  }
}

TEST_F(PrefsXTest, FloatArraysAreStoredAsATagAndLittleEndianSingles) {
  struct Case {
    std::vector<float> values;
    const char* stored;
  };
  const Case cases[] = {
      {{}, "AA=="},
      {{-1.0f, 1.5f}, "AAAAgL8AAMA/"},
      {{-1.0f, -1.0f, -1.0f}, "AAAAgL8AAIC/AACAvw=="},
      {{0.1f, 123.25f}, "AM3MzD0AgPZC"},
  };
  for (const Case& c : cases) {
    PrefsX::SetFloatArray("times", c.values);
    EXPECT_EQ(Prefs::GetString("times"), c.stored);
    // Exact equality holds even for 0.1f, because the bits of the single are stored and not a
    // rounded decimal text.
    EXPECT_EQ(PrefsX::GetFloatArray("times", 7.0f, 50), c.values) << c.stored;
  }
}

TEST_F(PrefsXTest, AnAbsentArrayIsAFreshOneOfTheAskedSizeAndIsNotWritten) {
  EXPECT_EQ(PrefsX::GetBoolArray("none", true, 10), std::vector<bool>(10, true));
  EXPECT_EQ(PrefsX::GetFloatArray("none", -1.0f, 50), std::vector<float>(50, -1.0f));
  // A read that stored its default would fix that size and value for later readers.
  EXPECT_FALSE(Prefs::HasKey("none"));
}

TEST_F(PrefsXTest, ADamagedOrForeignBlockLogsItsLineAndReadsAsTheFreshArray) {
  struct Case {
    const char* stored;
    bool boolArray;
    const char* line;
  };
  // An empty bool array has four bytes after its tag, the length of one float, so only the tag can
  // refuse it as floats.
  const Case cases[] = {
      {"AgAA", true, "Corrupt preference file for key"},      // 3 bytes, shorter than the header
      {"AAMAAAA=", true, "key is not a boolean array"},       // float tag
      {"AgkAAAAB", true, "Corrupt preference file for key"},  // 9 elements in one byte of bits
      {"not base64!", true, "Corrupt preference file for key"},
      {"AAECAw==", false, "Corrupt preference file for key"},  // 3 bytes after the tag
      {"AgAAAAA=", false, "key is not a Float array"},         // an empty bool array
      {"", false, "Corrupt preference file for key"},
  };
  for (const Case& c : cases) {
    Prefs::SetString("key", c.stored);
    LogCapture capture;
    if (c.boolArray) {
      EXPECT_EQ(PrefsX::GetBoolArray("key", false, 20), std::vector<bool>(20, false)) << c.stored;
    } else {
      // The whole fresh array is expected, with no elements kept from the damaged block.
      EXPECT_EQ(PrefsX::GetFloatArray("key", -1.0f, 50), std::vector<float>(50, -1.0f)) << c.stored;
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.line)) << c.stored;
  }
}

TEST_F(PrefsXTest, OnlyAStoredOneReadsAsTrue) {
  struct Case {
    bool stored;
    int value;
    bool defaultValue;
    bool expected;
  };
  // Once the key exists the default no longer counts: 2 and -1 are not zero, yet read as false
  // even with a default of true.
  const Case cases[] = {{false, 0, true, true}, {false, 0, false, false}, {true, 1, false, true},
                        {true, 0, true, false}, {true, 2, true, false},   {true, -1, true, false}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    if (c.stored) Prefs::SetInt("flag", c.value);
    EXPECT_EQ(PrefsX::GetBool("flag", c.defaultValue), c.expected) << c.value;
  }
  PrefsX::SetBool("flag", true);
  // The fallback -5 is neither 0 nor 1, so a flag that was not written would show.
  EXPECT_EQ(Prefs::GetInt("flag", -5), 1);
  PrefsX::SetBool("flag", false);
  EXPECT_EQ(Prefs::GetInt("flag", -5), 0);
}

}  // namespace
}  // namespace fl
