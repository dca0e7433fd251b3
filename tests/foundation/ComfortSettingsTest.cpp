#include "foundation/ComfortSettings.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/core/Prefs.h"

namespace fl {
namespace {

// The gate-shape switch is kept between reads; every way the stored value can move must reach the next
// read at once, or flags go on showing (or hiding) their shapes after the player turned them off.
TEST(ComfortSettingsTest, GateShapesFollowsEveryChangeToTheStore) {
  test::TestFolder folder;
  const auto otherStore = folder / "other";
  // A second data folder whose stored switch is on.
  ASSERT_TRUE(Prefs::Open(otherStore));
  Prefs::SetInt(ComfortSettings::GATE_SHAPES, 1);
  Prefs::Close();

  struct Case {
    std::string what;
    std::function<void()> change;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"a write turns it on", [] { Prefs::SetInt(ComfortSettings::GATE_SHAPES, 1); }, true},
      {"another key's write leaves it", [] { Prefs::SetInt("currency", 7); }, true},
      {"a value other than 1 turns it off", [] { Prefs::SetInt(ComfortSettings::GATE_SHAPES, 2); }, false},
      {"written on again", [] { Prefs::SetInt(ComfortSettings::GATE_SHAPES, 1); }, true},
      {"the key deleted", [] { Prefs::DeleteKey(ComfortSettings::GATE_SHAPES); }, false},
      {"an abandoned transaction's write is undone",
       [] {
         Prefs::Transaction t;
         Prefs::SetInt(ComfortSettings::GATE_SHAPES, 1);
         EXPECT_TRUE(ComfortSettings::GateShapes());
       },
       false},
      {"a committed transaction's write stays",
       [] {
         Prefs::Transaction t;
         Prefs::SetInt(ComfortSettings::GATE_SHAPES, 1);
         t.Commit();
       },
       true},
      {"every key deleted", [] { Prefs::DeleteAll(); }, false},
      {"another data folder opened", [&] { ASSERT_TRUE(Prefs::Open(otherStore)); }, true},
      {"the store closed", [] { Prefs::Close(); }, false},
  };
  Prefs::Close();
  ASSERT_FALSE(ComfortSettings::GateShapes());
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(ComfortSettings::GateShapes(), c.expected) << c.what;
    // Read again with nothing changed: the same answer.
    EXPECT_EQ(ComfortSettings::GateShapes(), c.expected) << c.what << ", read twice";
  }
  Prefs::Close();
}

}  // namespace
}  // namespace fl
