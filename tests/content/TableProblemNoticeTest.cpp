// The notice the player gets instead of a broken run when the current mountain's level table could not be
// read: shown over the race with the loader's message, and only for the mountain whose table is missing.
#include "content/TableProblemNotice.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "session/RaceSession.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// Each test builds a fresh headless race session and borrows the single notice from the current
// scene. The tests then change the loader, the mountain or the level through their singletons,
// step some frames, and read the panel's visibility and the label's text. The frames in between
// matter, because the checks expect the notice to follow a change only after they have run.
class TableProblemNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(540, 960);
    session = std::make_unique<RaceSession>(RaceSessionOptions{}, &renderer);
    ASSERT_TRUE(session->ok());
    std::vector<TableProblemNotice*> notices = Scene::Current()->FindAll<TableProblemNotice>();
    // Exactly one notice must exist before front() is called, since front() on an empty vector is
    // undefined.
    ASSERT_EQ(notices.size(), 1u);
    notice = notices.front();
    ASSERT_NE(notice->panel, nullptr);
    ASSERT_NE(notice->label, nullptr);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(RaceSession::FRAME_SECONDS);
  }
  bool Shown() const { return notice->panel->activeInHierarchy(); }

  // Declared before the session, which is given its address, so it is destroyed after the session.
  Renderer renderer{Renderer::Mode::Headless};
  LogCapture capture;
  std::unique_ptr<RaceSession> session;
  TableProblemNotice* notice = nullptr;
};

TEST_F(TableProblemNoticeTest, HiddenWhileBothTablesWereRead) {
  Run(3);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(TableProblemNotice::CurrentMountainHasNoRuns());
}

TEST_F(TableProblemNoticeTest, AMissingTableShowsTheLoadersMessageOnlyOnItsMountain) {
  LevelLoader& loader = *LevelLoader::Instance();
  loader.levelFile = "/nonexistent/fallline/story.csv";
  loader.LoadTables();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "/nonexistent/fallline/story.csv is missing"));
  // Without this, the label comparison below could pass with two empty strings.
  ASSERT_FALSE(loader.tableProblem.empty());

  Run(2);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(notice->label->text, loader.tableProblem);

  // The challenge table was read: its runs are played as usual.
  MapSpawner::Instance()->currentMountain = Mountain::challenge;
  Run(2);
  EXPECT_FALSE(Shown());
  // No reload happens here, so the notice must come back from the problem the loader still holds.
  MapSpawner::Instance()->currentMountain = Mountain::story;
  Run(2);
  EXPECT_TRUE(Shown());
}

TEST_F(TableProblemNoticeTest, ARefusedRowShowsTheNoticeOnItsRunAlone) {
  // The process id keeps test processes running at the same time from sharing a file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / fmt::format("fl_notice_story_{}.csv", ::getpid());
  const std::string good = "77,5,10,20,12,25,9.5,14.5,30,45,1,2,3,4,1.2,1.5,0\n";
  // The middle row differs only in its sixth field, 1000000000 instead of 25. Counting from 0
  // after the header, it is run 1.
  std::ofstream(file, std::ios::binary)
      << "header\n"
      << good << "77,5,10,20,12,1000000000,9.5,14.5,30,45,1,2,3,4,1.2,1.5,0\n"
      << good;
  LevelLoader& loader = *LevelLoader::Instance();
  loader.levelFile = file;
  loader.LoadTables();
  std::filesystem::remove(file);
  // One refused row is not a table problem, so the notice below has to come from the run itself.
  ASSERT_TRUE(loader.tableProblem.empty());
  GM& gm = *GM::Instance();
  // Run 2 also shows that the refused row keeps its place: if it were dropped, the last good row
  // would move up to 1.
  for (int run : {0, 2}) {
    gm.currentLevel = run;
    Run(2);
    EXPECT_FALSE(Shown()) << run;
  }
  gm.currentLevel = 1;
  Run(2);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(notice->label->text, LevelLoader::TEXT_RUN_PROBLEM);
  // Run 1 of the challenge mountain is another run.
  MapSpawner::Instance()->currentMountain = Mountain::challenge;
  Run(2);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace fl
