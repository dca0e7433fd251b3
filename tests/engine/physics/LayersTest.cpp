/*
 * Checks the table that ties layer names to bit indices, in both directions, and the masks built
 * from it. Names are defined first and looked up after; lookups that fail answer with -1, an empty
 * name or an empty bit instead of stopping.
 */
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace fl {
namespace {

// The names a game gives its own layers, as the skiing game does.
class LayersTest : public ::testing::Test {
 protected:
  // Runs before each test. Giving a layer the name it already has is accepted, so the repeats do
  // no harm.
  LayersTest() {
    Layers::Define(8, "Player");
    Layers::Define(9, "Yeti");
    Layers::Define(10, "ScreenEdge");
  }
};

TEST_F(LayersTest, TheLayersHaveTheirNamesBothWays) {
  for (const char* name : {"Default", "Ignore Raycast", "UI", "Player", "Yeti", "ScreenEdge"}) {
    const int layer = Layers::NameToLayer(name);
    ASSERT_GE(layer, 0) << name;
    EXPECT_EQ(Layers::LayerToName(layer), name);
  }
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_NE(Layers::NameToLayer("Player"), Layers::NameToLayer("Yeti"));
  EXPECT_EQ(Layers::NameToLayer("player"), -1) << "names are matched exactly";
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  // An index in range without a name and an index out of range give the same empty answer.
  EXPECT_EQ(Layers::LayerToName(3), "");
  EXPECT_EQ(Layers::LayerToName(32), "");
  EXPECT_EQ(Layers::LayerToName(-1), "");
}

TEST_F(LayersTest, AMaskHasOneBitPerNamedLayerAndLeavesUnknownNamesOut) {
  EXPECT_EQ(Layers::GetMask("ScreenEdge"), Layers::Bit(Layers::NameToLayer("ScreenEdge")));
  EXPECT_EQ(Layers::GetMask("Player", "Yeti"),
            (1u << Layers::NameToLayer("Player")) | (1u << Layers::NameToLayer("Yeti")));
  LogCapture capture;
  EXPECT_EQ(Layers::GetMask("Player", "Snow"), Layers::GetMask("Player"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no layer named \"Snow\""));
  EXPECT_EQ(Layers::Bit(31), 0x80000000u);
  // An index past the last bit gives an empty mask, so it matches no layer.
  EXPECT_EQ(Layers::Bit(32), 0u);
}

TEST_F(LayersTest, DefiningALayerNamesItUnlessTheNameOrIndexIsWrong) {
  LogCapture capture;
  ASSERT_TRUE(Layers::Define(20, "Birds"));
  EXPECT_EQ(Layers::NameToLayer("Birds"), 20);
  EXPECT_TRUE(Layers::Define(20, "Birds")) << "naming it again is harmless";

  // A name belongs to one index: Player is already 8, so 21 is refused and stays unnamed, as the
  // last check confirms.
  EXPECT_FALSE(Layers::Define(21, "Player"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"Player\" already names layer"));
  EXPECT_FALSE(Layers::Define(32, "Far"));
  EXPECT_FALSE(Layers::Define(21, ""));
  EXPECT_EQ(Layers::NameToLayer("Far"), -1);
  EXPECT_EQ(Layers::LayerToName(21), "");
}

}  // namespace
}  // namespace fl
