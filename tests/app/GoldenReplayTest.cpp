// The golden replay: a committed input tape (tests/golden/story300_swipe.tape, recorded with
// `fallline --run 300 --mountain story --headless --autopilot --controls swipe --record FILE`) replayed
// by the executable must end in exactly the pinned RESULT line, in the sanitizer build as in the optimised
// one. Story run 300 has ice, deep snow, a cliff and a deer, so the skier's steering, sliding, slowing,
// jumping and the race's gates all play their part: a change to any of them, or to how a course is laid,
// changes the line and fails here loudly.
//
// An intended change to the courses or the simulation updates the pinned line in the same commit (record
// the tape again with the command above if the old one no longer finishes), and the commit's message
// says why the run changed.
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "GameProcess.h"

namespace fl {
namespace {

using test::GameRun;
using test::RunGame;

// In the source tree: ctest names it in FL_SOURCE_DIR; a test program started by hand finds it above its
// build folder.
std::string GoldenTape() {
  const char* source = std::getenv("FL_SOURCE_DIR");
  const std::filesystem::path root =
      source != nullptr && *source != '\0'
          ? std::filesystem::path(source)
          : std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / ".." / "..";
  return (root / "tests" / "golden" / "story300_swipe.tape").string();
}

const char* const GOLDEN_RESULT =
    "RESULT mountain=story run=300 finished=1 missed=0 crashed=0 time=23.19 goal=28.46";

std::string ResultLine(const std::string& output) {
  std::smatch m;
  static const std::regex line("RESULT [^\n]*");
  return std::regex_search(output, m, line) ? m.str() : std::string();
}

TEST(GoldenReplayTest, TheCommittedTapeEndsInThePinnedResult) {
  const std::string tape = GoldenTape();
  ASSERT_TRUE(std::filesystem::is_regular_file(tape)) << tape;
  GameRun run = RunGame("--headless --mountain story --run 300 --replay " + tape);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ResultLine(run.output), GOLDEN_RESULT) << run.output;
}

}  // namespace
}  // namespace fl
