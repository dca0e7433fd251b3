// Golden values of the course generator: the exact course dump (the text `fallline --dump-course` prints)
// of a handful of story and challenge runs, pinned as a hash of its bytes. A change anywhere in laying a
// run (the generator, the level tables, the random numbers, the templates' sizes, the rounding of the
// dump) changes a hash and fails here loudly, where it would otherwise pass every looser test.
//
// An intended change to the courses updates these values in the same commit, and the commit's message
// says why the courses changed. The new value is printed by the failing test.
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "session/CourseDump.h"
#include "session/RaceSession.h"

namespace fl {
namespace {

// FNV-1a, 64 bits, over the bytes as they are.
std::uint64_t Fnv1a64(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

TEST(GoldenCourseTest, TheHashFunctionIsFnv1a64) {
  EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8ull);
}

// How many objects of each kind a dump holds, to say what changed when a hash does.
std::string Census(const std::string& dump) {
  std::map<std::string, int> kinds;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) ++kinds[line.substr(0, line.find(' '))];
  std::string census;
  for (const auto& [kind, count] : kinds) census += fmt::format("{} {}, ", kind, count);
  return census;
}

struct GoldenCourse {
  const char* mountain;
  int run;
  std::uint64_t hash;
  const char* what;
};

// The runs hold every kind of object the generator lays.
const GoldenCourse COURSES[] = {
    {"story", 2, 0x5a449781d604b1c4ull, "a tutorial run"},
    {"story", 57, 0x036c3ea37688fb99ull, "ice and deep snow"},
    {"story", 300, 0xe3e2a5b0a167ae5dull, "ice, deep snow, a cliff and a deer"},
    {"story", 420, 0x00374a6b452d225full, "six cliffs"},
    {"story", 715, 0x7e27437e7a9c9872ull, "the densest run"},
    {"story", 833, 0x7d321769d5cf0eceull, "a late run"},
    {"challenge", 0, 0x4bff4748e34a5fd2ull, "the first challenge"},
    {"challenge", 13, 0x639a3568490f7779ull, "an ice challenge"},
    {"challenge", 21, 0xb81b53da127f4306ull, "a cliff challenge"},
    {"challenge", 35, 0xe9b5ba7dbf547dd1ull, "deer herds"},
    {"challenge", 39, 0x88edc382739280c3ull, "the last challenge"},
};

TEST(GoldenCourseTest, TheDumpsOfTheseRunsAreExactlyThePinnedOnes) {
  for (const GoldenCourse& c : COURSES) {
    Log::SetConsole(false);
    Screen::Set(540, 960);
    Renderer renderer(Renderer::Mode::Headless);
    RaceSessionOptions options;
    options.mountain = c.mountain;
    options.run = std::to_string(c.run);
    RaceSession session(options, &renderer);
    Log::SetConsole(true);
    ASSERT_TRUE(session.ok()) << c.mountain << " " << c.run;
    const std::string dump = CourseDump::Write();
    EXPECT_EQ(fmt::format("{:#018x}", Fnv1a64(dump)), fmt::format("{:#018x}", c.hash))
        << c.mountain << " run " << c.run << " (" << c.what << "): " << dump.size() << " bytes, "
        << Census(dump);
  }
}

}  // namespace
}  // namespace fl
