// The save from the command line: a player's progress after real runs goes out with --export and comes
// back into a fresh data folder with --import; the question on the terminal guards the replacement, and
// a refused file exits with 2 and changes nothing.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "TestFolder.h"

namespace fl {
namespace {

using test::RunGame;

nlohmann::json Values(const std::string& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false).value("values", nlohmann::json::object());
}

TEST(SaveCommandsTest, ProgressGoesOutAndComesBackIntoAnotherFolder) {
  test::TestFolder folder;
  const std::string mine = folder.File("mine");
  const std::string theirs = folder.File("theirs");
  for (int run : {0, 1}) {
    const test::GameRun played =
        RunGame("--headless --run " + std::to_string(run) + " --autopilot --data-dir " + mine);
    ASSERT_EQ(played.status, 0) << played.output;
  }
  const std::string save = folder.File("save.json");
  const test::GameRun exported = RunGame("--data-dir " + mine + " --export " + save);
  ASSERT_EQ(exported.status, 0) << exported.output;
  const nlohmann::json values = Values(save);
  ASSERT_TRUE(values.contains("currentHighestLevel")) << values.dump();
  EXPECT_EQ(values["currentHighestLevel"]["int"], 2) << "two runs done";

  // Declined on the terminal: nothing changes.
  ASSERT_EQ(RunGame("--data-dir " + theirs + " --export " + folder.File("before.json")).status, 0);
  test::GameRun declined = RunGame("--data-dir " + theirs + " --import " + save + " < /dev/null");
  EXPECT_EQ(declined.status, 1) << declined.output;
  EXPECT_NE(declined.output.find("Nothing changed."), std::string::npos) << declined.output;

  // A damaged copy is refused with its reason.
  std::stringstream text;
  text << std::ifstream(save).rdbuf();
  std::string damaged = text.str();
  damaged.replace(damaged.find("\"currentHighestLevel\""), 21, "\"currentHighestLevels\"");
  std::ofstream(folder.File("damaged.json")) << damaged;
  const test::GameRun refused =
      RunGame("--data-dir " + theirs + " --import " + folder.File("damaged.json") + " --yes");
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("checksum does not match"), std::string::npos) << refused.output;
  ASSERT_EQ(RunGame("--data-dir " + theirs + " --export " + folder.File("after.json")).status, 0);
  EXPECT_EQ(Values(folder.File("after.json")), Values(folder.File("before.json")));

  // Confirmed: the other folder now holds exactly the save.
  std::ofstream(folder.File("yes.txt")) << "y\n";
  const test::GameRun imported =
      RunGame("--data-dir " + theirs + " --import " + save + " < " + folder.File("yes.txt"));
  ASSERT_EQ(imported.status, 0) << imported.output;
  ASSERT_EQ(RunGame("--data-dir " + theirs + " --export " + folder.File("again.json")).status, 0);
  EXPECT_EQ(Values(folder.File("again.json")), values);
}

}  // namespace
}  // namespace fl
