#include "engine/render/ArtLibrary.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ProceduralTexture.h"

namespace fl {
namespace {

TEST(ArtLibraryTest, EverySvgOfTheGameLoadsCleanly) {
  std::string dir = ArtLibrary::DefaultArtDirectory();
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  ArtLibrary art(dir);
  art.SetPixelsPerUnit(40.0f);
  int count = 0;
  LogCapture capture;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".svg") continue;
    art.AddSvg(entry.path().stem().string(), entry.path().filename().string(), 1.5f);
    ++count;
  }
  art.Build();
  ASSERT_GT(count, 0);
  for (const LogLine& l : capture.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  for (const auto& s : art.atlas().sprites()) {
    EXPECT_NEAR(s->size().y, 1.5f, 1e-4f) << s->name();
    // Something is drawn: not a blank rectangle.
    const Image& page = art.atlas().texture()->image(s->layer());
    int opaque = 0;
    for (int y = 0; y < s->rect().w; ++y)
      for (int x = 0; x < s->rect().z; ++x) opaque += page.At(s->rect().x + x, s->rect().y + y).w > 0 ? 1 : 0;
    EXPECT_GT(opaque, s->rect().z * s->rect().w / 20) << s->name();
  }
}

TEST(ArtLibraryTest, ArtIsSizedInWorldUnitsForTheScreen) {
  EXPECT_FLOAT_EQ(ArtLibrary::PixelsPerUnitFor(960, 14.0f), 960.0f / 28.0f);
  ArtLibrary art(ArtLibrary::DefaultArtDirectory());
  art.SetPixelsPerUnit(20.0f);
  art.AddImage("speckle", ProceduralTexture::Paint(10, 30, [](int, int) { return glm::vec4(1); }), 10.0f);
  art.AddSvg("missing", "no_such_file.svg", glm::vec2(2.0f, 3.0f));
  LogCapture capture;
  art.Build();
  EXPECT_EQ(art.Get("speckle")->size(), glm::vec2(1.0f, 3.0f));
  // A missing file still stands in at the size the art would have had.
  EXPECT_NEAR(art.Get("missing")->size().y, 3.0f, 1e-4f);
}

TEST(ArtLibraryTest, AnUnknownNameLogsAndGivesAPlaceholder) {
  ArtLibrary art(ArtLibrary::DefaultArtDirectory());
  art.Build();
  LogCapture capture;
  SpriteRef s = art.Get("yeti_on_a_unicycle");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "yeti_on_a_unicycle"));
  EXPECT_EQ(s->texture()->image().At(0, s->texture()->height() / 2), glm::u8vec4(255, 0, 255, 255));
}

}  // namespace
}  // namespace fl
