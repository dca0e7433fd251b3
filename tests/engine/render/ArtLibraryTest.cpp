/*
 * Builds art libraries from SVG files and from drawn images, and checks the sprites, their atlas
 * pages and the cache file that spares later launches the rasterising. A library is configured
 * first, then given its art by name, and Build either reads the cache or draws everything and
 * stores it; only then do the tests ask for sprites. The cache tests treat each new library over
 * the same folder as another launch of the game, and tell from the captured log and a count of
 * drawings which way Build went. Others call ArtCache directly to store, load and map files, also
 * while two threads are rewriting them.
 */
#include "engine/render/ArtLibrary.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"
#include "engine/render/ProceduralTexture.h"

namespace fl {
namespace {

// Runs over the real art folder, so a new SVG is covered as soon as it is put there. The capture
// is in place before the art is added and built, so an error from either step is seen.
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
  // Without this an empty folder would pass, since the loops below would have nothing to check.
  ASSERT_GT(count, 0);
  for (const LogLine& l : capture.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  for (const auto& s : art.atlas().sprites()) {
    EXPECT_NEAR(s->size().y, 1.5f, 1e-4f) << s->name();
    // Something is drawn: not a blank rectangle.
    const Image& page = art.atlas().texture()->image(s->layer());
    // The rect holds x and y in its first two parts and width and height in z and w. Pixels with
    // an alpha above zero count, and they must exceed a twentieth of the area: a sprite of 60 by
    // 60 pixels needs more than 180.
    int opaque = 0;
    for (int y = 0; y < s->rect().w; ++y)
      for (int x = 0; x < s->rect().z; ++x) opaque += page.At(s->rect().x + x, s->rect().y + y).w > 0 ? 1 : 0;
    EXPECT_GT(opaque, s->rect().z * s->rect().w / 20) << s->name();
  }
}

TEST(ArtLibraryTest, ArtIsSizedInWorldUnitsForTheScreen) {
  // The second argument is half the height of the view, so 960 pixels spread over 28 units, about
  // 34.3 pixels to a unit.
  EXPECT_FLOAT_EQ(ArtLibrary::PixelsPerUnitFor(960, 14.0f), 960.0f / 28.0f);
  ArtLibrary art(ArtLibrary::DefaultArtDirectory());
  art.SetPixelsPerUnit(20.0f);
  // A ready image brings its own scale: 10 by 30 pixels at 10 to the unit gives 1 by 3 units,
  // whatever the library's 20 is.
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
  // An unknown name never yields null here, so a caller can go on using the sprite. Its magenta
  // makes the mistake visible on screen as well as in the log.
  SpriteRef s = art.Get("yeti_on_a_unicycle");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "yeti_on_a_unicycle"));
  EXPECT_EQ(s->texture()->image().At(0, s->texture()->height() / 2), glm::u8vec4(255, 0, 255, 255));
}

}  // namespace
}  // namespace fl

// ---- the art cache ----

namespace fl {
namespace {

// A folder of art of the test's own (two plain SVGs) and a cache folder beside it.
class ArtCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders. The folder is cleared first in case an earlier run ended before TearDown. The cache
    // folder is not made here, which lets a test check that nothing created it.
    root_ = std::filesystem::temp_directory_path() /
            ("fallline-artcache-" + std::to_string(getpid()) + "-" + test->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "art");
    WriteSvg("red.svg", "#ff0000", 10, 20);
    WriteSvg("blue.svg", "#0000ff", 30, 10);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The rectangle fills the whole picture, so the middle pixel of the sprite has exactly this
  // colour. The stream is a temporary and closes at the end of the statement, so the file is
  // complete when the method returns.
  void WriteSvg(const std::string& file, const std::string& colour, int w, int h) {
    std::ofstream(root_ / "art" / file)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\"><rect width=\"" << w << "\" height=\"" << h << "\" fill=\"" << colour << "\"/></svg>";
  }

  // The library a game would build: both SVGs and a drawn image, cached.
  std::unique_ptr<ArtLibrary> Library(float pixelsPerUnit = 20.0f, bool pictures = true) {
    // The settings and the art must be in place before Build. At the default 20 pixels per unit,
    // red is 10 by 20 pixels (one unit high) and blue fills its box of 3 by 1 units with 60 by 20.
    auto art = std::make_unique<ArtLibrary>((root_ / "art").string());
    art->SetPixelsPerUnit(pixelsPerUnit);
    art->SetCache(root_ / "cache", "test-art");
    art->SetPicturesWanted(pictures);
    art->AddSvg("red", "red.svg", 1.0f);
    art->AddSvg("blue", "blue.svg", glm::vec2(3.0f, 1.0f), {0.5f, 0.0f});
    art->AddDrawn(
        "dots",
        [this] {
          // Counts real drawings, so a test can tell a picture that was drawn from one that was
          // read back.
          ++drawn_;
          return ProceduralTexture::Paint(4, 4, [](int, int) { return glm::vec4(0, 1, 0, 1); });
        },
        4.0f);
    art->Build();
    return art;
  }

  // The colour at the middle of a sprite, read from its atlas page.
  static glm::u8vec4 Middle(const ArtLibrary& art, const char* name) {
    // The rect gives a place within one atlas page, so the sprite's layer must choose the page
    // first.
    SpriteRef s = art.Get(name);
    const glm::ivec4 r = s->rect();
    return s->texture()->image(s->layer()).At(r.x + r.z / 2, r.y + r.w / 2);
  }

  // A file that can't be opened gives an empty vector, which then fails the comparison in the
  // test.
  static std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path root_;
  // Adds up over every library that one test builds, because the fixture outlives them.
  int drawn_ = 0;
};

TEST_F(ArtCacheTest, ASecondLaunchReadsTheSamePicturesBackInsteadOfRasterising) {
  LogCapture cold;
  auto first = Library();
  ASSERT_FALSE(first->CacheFile().empty());
  EXPECT_TRUE(std::filesystem::exists(first->CacheFile()));
  EXPECT_TRUE(cold.Contains("drawn and cached"));

  LogCapture warm;
  auto second = Library();
  EXPECT_FALSE(warm.Contains("rasterised")) << "the pictures come from the cache";
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(warm.lines().empty()) << warm.lines().front().text;
  for (const char* name : {"red", "blue", "dots"}) {
    EXPECT_EQ(second->Get(name)->rect(), first->Get(name)->rect()) << name;
    EXPECT_EQ(second->Get(name)->size(), first->Get(name)->size()) << name;
    EXPECT_EQ(Middle(*second, name), Middle(*first, name)) << name;
  }
  EXPECT_EQ(Middle(*second, "red"), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(Middle(*second, "blue"), glm::u8vec4(0, 0, 255, 255));
  EXPECT_NEAR(second->Get("red")->size().y, 1.0f, 1e-4f);
  EXPECT_NEAR(second->Get("red")->size().x, 0.5f, 1e-4f) << "drawn to a height, the file's proportions";
  EXPECT_EQ(second->Get("blue")->pivot(), glm::vec2(0.5f, 0.0f));
  // Two libraries were built but the drawing function ran once.
  EXPECT_EQ(drawn_, 1) << "what code draws is cached too, for this build of the program";
}

TEST_F(ArtCacheTest, AChangedSvgOrScaleRastersAgain) {
  auto first = Library();
  const std::filesystem::path file = first->CacheFile();

  // The new colour has as many characters as the old, so the file keeps its length and size alone
  // can't reveal the change.
  WriteSvg("red.svg", "#00ff00", 10, 20);
  LogCapture changed;
  auto recoloured = Library();
  EXPECT_TRUE(changed.Contains("has changed"));
  EXPECT_EQ(Middle(*recoloured, "red"), glm::u8vec4(0, 255, 0, 255))
      << "the new file, not the cached picture";

  // Another scale is another file; both stay valid.
  LogCapture rescaled;
  auto bigger = Library(40.0f);
  EXPECT_NE(bigger->CacheFile(), file);
  EXPECT_TRUE(rescaled.Contains("drawn and cached"));
  // Red is one unit high, so its height in pixels equals the scale: 40 here and 20 below.
  EXPECT_EQ(bigger->Get("red")->rect().w, 40);
  // The recoloured launch above already rewrote the cache for this scale, so this launch reads it
  // without a word in the log.
  LogCapture back;
  auto again = Library(20.0f);
  EXPECT_TRUE(back.lines().empty()) << "the first scale's cache is still good";
  EXPECT_EQ(again->Get("red")->rect().w, 20);
}

TEST_F(ArtCacheTest, ADamagedCacheIsIgnoredLoggedAndWrittenAgain) {
  // Only the path is kept; the library itself is gone at the end of the statement, before the file
  // is damaged.
  const std::filesystem::path file = Library()->CacheFile();
  const std::vector<char> good = Bytes(file);
  // The edits below reach up to byte 51 and take bytes off the end, so the file must be long
  // enough for them.
  ASSERT_GT(good.size(), 64u);

  struct Damage {
    const char* what;
    // Takes its own copy of the bytes, so each damage starts from the good file and not from the
    // one before.
    std::function<std::vector<char>(std::vector<char>)> apply;
  };
  const std::vector<Damage> damages = {
      {"cut short",
       [](std::vector<char> b) {
         b.resize(b.size() - 7);
         return b;
       }},
      {"one pixel changed",
       [](std::vector<char> b) {
         // Flipping bits always changes the byte, whatever it held, which a fixed value would not
         // guarantee.
         b[b.size() - 3] ^= 0x5a;
         return b;
       }},
      {"not a cache at all",
       [](std::vector<char> b) {
         std::fill(b.begin(), b.begin() + 16, 'x');
         return b;
       }},
      {"empty", [](std::vector<char>) { return std::vector<char>(); }},
      {"longer",
       [](std::vector<char> b) {
         b.push_back(0);
         return b;
       }},
      {"sizes wrong",
       [](std::vector<char> b) {
         b[48] = 0x7f;
         b[51] = 0x7f;
         return b;
       }},
  };
  for (const Damage& d : damages) {
    WriteBytes(file, d.apply(good));
    LogCapture log;
    auto art = Library();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is damaged")) << d.what;
    EXPECT_EQ(Middle(*art, "red"), glm::u8vec4(255, 0, 0, 255)) << d.what;
    // Equal bytes also require that writing is repeatable: the same art must give the same file,
    // so nothing that differs between launches, such as a time, may go into it.
    EXPECT_EQ(Bytes(file), good) << d.what << ": written again whole";
  }
}

TEST(ArtCacheMapTest, AMappedCacheHoldsWhatLoadReadsAndRefusesTheSameDamage) {
  // Pictures of odd sizes (three by three is 36 bytes, not a whole number of the checksum's 8-byte
  // steps), so the mapped reader must sum picture by picture as the writer did.
  test::TestFolder folder;
  const std::filesystem::path file = folder / "mapped.cache";
  constexpr uint64_t KEY = 0x5eed;
  std::vector<Image> images;
  for (int n : {3, 1, 5, 2}) {
    Image& image = images.emplace_back(n, n + 1);
    // Each picture starts at its own value and climbs by 7, wrapping at 256: the first begins 3,
    // 10, 17. A picture read from the wrong offset or in the wrong order would therefore not
    // match.
    for (size_t b = 0; b < image.pixels().size(); ++b) image.data()[b] = static_cast<uint8_t>(b * 7 + n);
  }
  // The addresses are taken only once all the images exist, since a growing vector moves its
  // elements.
  std::vector<const Image*> pointers;
  for (const Image& image : images) pointers.push_back(&image);
  const std::vector<int32_t> table = {4, -1, 99, 12345};
  ASSERT_TRUE(ArtCache::Store(file, KEY, pointers, table));

  std::optional<ArtCache::Mapped> mapped = ArtCache::Map(file, KEY);
  ASSERT_TRUE(mapped.has_value());
  EXPECT_EQ(mapped->table, table);
  ASSERT_EQ(mapped->images.size(), images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const ArtCache::MappedImage& m = mapped->images[i];
    ASSERT_EQ(m.width, images[i].width());
    ASSERT_EQ(m.height, images[i].height());
    EXPECT_EQ(std::vector<uint8_t>(m.pixels, m.pixels + images[i].pixels().size()), images[i].pixels()) << i;
  }
  // The mapping outlives a file replaced meanwhile, as a cache is replaced by another launch.
  const std::vector<uint8_t> first(mapped->images[0].pixels,
                                   mapped->images[0].pixels + images[0].pixels().size());
  // One flipped byte makes the replacement differ from the mapped file, so the check below can
  // tell old pixels from new. The copy in first was taken beforehand, for the mapping itself can't
  // serve as its own reference.
  images[0].data()[0] ^= 0xff;
  ASSERT_TRUE(ArtCache::Store(file, KEY, pointers, table));
  EXPECT_EQ(std::vector<uint8_t>(mapped->images[0].pixels, mapped->images[0].pixels + first.size()), first);
  // Flipping the same bits again restores the picture, and storing it puts the original contents
  // back for the damage cases.
  images[0].data()[0] ^= 0xff;
  ASSERT_TRUE(ArtCache::Store(file, KEY, pointers, table));

  std::ifstream in(file, std::ios::binary);
  const std::vector<char> good{std::istreambuf_iterator<char>(in), {}};
  struct Damage {
    const char* what;
    std::function<void(std::vector<char>&)> apply;
    // The key the reader asks with. The last case leaves the bytes alone and asks with a different
    // key, so a whole file is refused too.
    uint64_t key;
  };
  const Damage damages[] = {
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() - 5); }, KEY},
      {"one pixel changed", [](std::vector<char>& b) { b[b.size() - 2] ^= 0x11; }, KEY},
      {"longer", [](std::vector<char>& b) { b.push_back(0); }, KEY},
      {"shorter than its header", [](std::vector<char>& b) { b.resize(10); }, KEY},
      {"another key", [](std::vector<char>&) {}, KEY + 1},
  };
  for (const Damage& d : damages) {
    std::vector<char> bytes = good;
    d.apply(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    LogCapture log;
    EXPECT_FALSE(ArtCache::Map(file, d.key).has_value()) << d.what;
    EXPECT_EQ(ArtCache::Load(file, d.key).has_value(), false) << d.what;
    // A damaged file must be reported, but a mere mismatch of keys passes with or without a
    // warning.
    EXPECT_TRUE(d.key != KEY || log.Contains(LogLevel::Warning, "is damaged")) << d.what;
  }
}

TEST_F(ArtCacheTest, ArtThatFailedToLoadIsNotCached) {
  std::filesystem::remove(root_ / "art" / "blue.svg");
  // Had the first launch stored an incomplete set, the second could read it and stay silent about
  // the missing file. CacheFile still names a path, though nothing may exist there.
  for (int launch = 0; launch < 2; ++launch) {
    LogCapture log;
    auto art = Library();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "blue.svg")) << "every launch names the missing file";
    EXPECT_FALSE(std::filesystem::exists(art->CacheFile()));
    EXPECT_EQ(Middle(*art, "red"), glm::u8vec4(255, 0, 0, 255));
  }
}

TEST_F(ArtCacheTest, WithoutPicturesNothingIsDrawnReadOrWritten) {
  // With the file gone, any attempt to load it would log an error, so the empty log below shows
  // that it was never tried.
  std::filesystem::remove(root_ / "art" / "blue.svg");
  LogCapture log;
  auto art = Library(20.0f, false);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  EXPECT_EQ(drawn_, 0);
  EXPECT_FALSE(std::filesystem::exists(root_ / "cache"));
  // Every name is there at its size, so the scene builds as it would with pictures.
  EXPECT_NEAR(art->Get("red")->size().y, 1.0f, 1e-4f);
  EXPECT_NEAR(art->Get("blue")->size().x, 3.0f, 1e-4f);
  EXPECT_EQ(art->Get("blue")->pivot(), glm::vec2(0.5f, 0.0f));
  EXPECT_TRUE(art->Has("dots"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ArtCacheTest, AReaderNeverSeesAFileHalfWritten) {
  const std::filesystem::path file = root_ / "cache" / "shared.cache";
  std::vector<Image> images;
  // Each picture holds 300 x 200 x 4 = 240,000 bytes, nearly a megabyte in all, so that a write
  // takes long enough for reads to fall in the middle of it.
  for (int i = 0; i < 4; ++i) images.emplace_back(300, 200, glm::vec4(0.2f * i, 0.5f, 1.0f, 1.0f));
  std::vector<const Image*> stored;
  for (const Image& image : images) stored.push_back(&image);
  const std::vector<int32_t> table = {1, 2, 3};
  // One file must be in place before the threads start, or the first read could find nothing and
  // count as a failure.
  ASSERT_TRUE(ArtCache::Store(file, 42, stored, table));

  // Two other games write the same cache over and over while this one reads it.
  std::atomic<bool> stop{false};
  std::atomic<int> writes{0};
  auto writer = [&] {
    while (!stop) {
      if (ArtCache::Store(file, 42, stored, table)) ++writes;
    }
  };
  std::thread a(writer), b(writer);
  int reads = 0, whole = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Goes on until there have been both 100 reads and 20 writes, so the two really overlap. The
  // deadline stops a stuck writer from hanging the test; the check on writes then fails instead.
  while ((reads < 100 || writes < 20) && std::chrono::steady_clock::now() < deadline) {
    auto loaded = ArtCache::Load(file, 42);
    ++reads;
    if (loaded && loaded->images.size() == images.size() &&
        loaded->images[3].pixels() == images[3].pixels() && loaded->table == table)
      ++whole;
  }
  // The writers hold references to the locals of this test, so both must be joined before it
  // returns and before the folder is listed, when a temporary file could still be in use.
  stop = true;
  a.join();
  b.join();
  EXPECT_GE(writes, 20);
  EXPECT_EQ(whole, reads) << "every read found a whole file";
  // No temporary files are left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST(ArtCacheFolderTest, TheCacheLivesInTheUsersCacheFolder) {
  const char* savedXdg = std::getenv("XDG_CACHE_HOME");
  // The values are copied because setenv may invalidate what getenv returned. After that the saved
  // HOME pointer serves only to tell whether the variable was set.
  const std::string xdg = savedXdg ? savedXdg : "";
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";
  setenv("XDG_CACHE_HOME", "/cache/xdg", 1);
  EXPECT_EQ(ArtCache::DefaultDirectory(), std::filesystem::path("/cache/xdg/fallline"));
  setenv("HOME", "/home/skier", 1);
  // A relative path is passed over as if the variable were not set, and the folder falls back to
  // .cache under HOME.
  setenv("XDG_CACHE_HOME", "relative/ignored", 1);
  EXPECT_EQ(ArtCache::DefaultDirectory(), std::filesystem::path("/home/skier/.cache/fallline"));
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(ArtCache::DefaultDirectory(), std::filesystem::path("/home/skier/.cache/fallline"));
  unsetenv("HOME");
  EXPECT_TRUE(ArtCache::DefaultDirectory().empty()) << "nowhere to cache: nothing is cached";
  if (savedHome) setenv("HOME", home.c_str(), 1);
  setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

TEST_F(ArtCacheTest, CachesForOtherScalesDoNotPileUp) {
  // Five scales played at one after the other, the oldest first, and a writer that died mid-file.
  std::vector<std::filesystem::path> files;
  // The files are dated back by 60 minus the scale: 50, 48, 46, 44 and 42 minutes. Without this,
  // files written moments apart would have no dependable order of use.
  for (float scale : {10.0f, 12.0f, 14.0f, 16.0f, 18.0f}) {
    files.push_back(Library(scale)->CacheFile());
    std::filesystem::last_write_time(files.back(), std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::minutes(60 - static_cast<int>(scale)));
  }
  // The name is that of a cache with a temporary ending, and the age of two hours marks it as
  // abandoned and not as a write in progress.
  const std::filesystem::path stale = files[0].string() + ".tmp-1-0";
  std::ofstream(stale) << "half";
  std::filesystem::last_write_time(stale,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  const std::filesystem::path other = root_ / "cache" / "someone-else.cache";
  std::ofstream(other) << "not ours";

  // Reading a cache marks it used; writing a new one puts the least used away.
  Library(12.0f);
  const std::filesystem::path newest = Library(20.0f)->CacheFile();
  EXPECT_TRUE(std::filesystem::exists(newest));
  EXPECT_TRUE(std::filesystem::exists(files[1])) << "used just now";
  EXPECT_TRUE(std::filesystem::exists(files[4]));
  EXPECT_TRUE(std::filesystem::exists(files[3]));
  // Four caches remain: 20 was just written, 12 was just read, and 18 and 16 are the most recent
  // of the rest. Scale 12 was older than 14 until it was read, so this shows that use counts and
  // not the order of writing.
  EXPECT_FALSE(std::filesystem::exists(files[2]));
  EXPECT_FALSE(std::filesystem::exists(files[0]));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(other)) << "only the library's own files are touched";
}

}  // namespace
}  // namespace fl
