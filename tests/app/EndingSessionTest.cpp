// The end of the story as a player reaches it, run as the executable: a data folder at the frontier of the
// final run, the map, a tap on its button, and the autopilot skiing it and reading the story through. The
// ending's hunter always takes the skier (the final run has no finish), then the grave's conversation
// plays, the screen fades and the map comes back on the endless mountain with the credits and Gary's
// word. A restart reads the completed story back: the final run plays only the grave and the end, and
// hard-core endless opens, its hunters taking turns.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "GameProcess.h"
#include "TestFolder.h"
#include "engine/core/Assets.h"
#include "story/StoryData.h"

namespace fl {
namespace {

// The final run's button on the map opened at it (run 841 on the screen), and the endless panel's
// hard-core button.
constexpr const char* FINAL_RUN_TAP = "tap 68 478";
constexpr const char* HARDCORE_TAP = "tap 270 675";

struct Launch {
  int status = -1;
  std::string out;  // stdout
  std::string log;  // stderr
};

// Runs the game headless to the end of its script; `timeout` stops one that never ends (status 124).
Launch Play(const test::TestFolder& folder, const std::string& args, const std::string& script) {
  const std::string file = (folder / "script.txt").string();
  { std::ofstream(file) << script; }
  const std::string log = (folder / "stderr.txt").string();
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 10 600 " +
                              test::GameExecutable() + " --headless --autopilot --script " + file +
                              " --data-dir " + (folder / "data").string() + " " + args + " 2>" + log;
  Launch run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[1024];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ostringstream text;
  text << std::ifstream(log).rdbuf();
  run.log = text.str();
  return run;
}

// The data folder's store, written before the game first opens it: the frontier at the final run.
void Seed(const test::TestFolder& folder, bool endingCompleted, int myEnding = 0) {
  std::filesystem::create_directories(folder / "data");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "data" / "prefs.sqlite").string().c_str(), &db), SQLITE_OK);
  std::string sql =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
      "INSERT INTO prefs VALUES('currentHighestLevel', 0, 840), ('SwipeMode', 0, 0), ('myEnding', 0, " +
      std::to_string(myEnding) + ");";
  if (endingCompleted) sql += "INSERT INTO prefs VALUES('endingCompleted', 0, 1);";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A stored integer, read through a connection of the test's own; -1 when there is none.
int Stored(const test::TestFolder& folder, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  const std::string file = (folder / "data" / "prefs.sqlite").string();
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

// The lines the game printed for scripts, in order: SCREEN, EVENT and LINE lines.
std::vector<std::string> StoryLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("SCREEN ", 0) == 0 || l.rfind("EVENT ", 0) == 0 || l.rfind("LINE ", 0) == 0)
      lines.push_back(l);
  }
  return lines;
}

// The authored conversation of a list, as the game reads it.
std::vector<std::string> Conversation(const std::string& file, const std::string& list, size_t index) {
  std::ifstream in(Assets::Path("story") / file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<CharacterEvent> events;
  std::vector<std::string> errors;
  StoryData::ReadEvents(text.str(), file, list, events, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return index < events.size() ? events[index].chatList : std::vector<std::string>{};
}

// Checks that `lines` from `at` hold the event's start, one LINE line for each of its lines (the last
// one ending in its text), and its end; moves `at` past them.
void ExpectConversation(const std::vector<std::string>& lines, size_t& at, const std::string& event,
                        const std::vector<std::string>& said) {
  ASSERT_LT(at, lines.size());
  EXPECT_EQ(lines[at++], "EVENT " + event + " start");
  ASSERT_FALSE(said.empty());
  size_t spoken = 0;
  std::string last;
  while (at < lines.size() && lines[at].rfind("LINE ", 0) == 0) {
    last = lines[at++];
    ++spoken;
  }
  EXPECT_EQ(spoken, said.size()) << event;
  const std::string& lastLine = said.back();
  EXPECT_EQ(last.substr(last.size() - std::min(last.size(), lastLine.size())), lastLine) << event;
  ASSERT_LT(at, lines.size());
  EXPECT_EQ(lines[at++], "EVENT " + event + " end");
}

struct EndingCase {
  const char* ending;
  int index;  // the ending's number: its grave conversation in endingEvents
};

std::ostream& operator<<(std::ostream& os, const EndingCase& c) {
  return os << c.ending;
}

class EndingSessionTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingSessionTest, TheFinalRunEndsInTheEndingAndARestartPlaysOnlyTheGrave) {
  const EndingCase& c = GetParam();
  const bool heli = std::string(c.ending) == "heli";
  test::TestFolder folder;
  // The stored ending is another one: the forced one plays, and is never saved.
  const int stored = (c.index + 1) % 3;
  Seed(folder, false, stored);
  const std::string script = std::string("wait 0.5\n") + FINAL_RUN_TAP + "\nwait 150\nquit\n";
  const std::string args = std::string("--map --ending ") + c.ending;

  const Launch first = Play(folder, args, script);
  ASSERT_EQ(first.status, 0) << first.log;
  const std::vector<std::string> lines = StoryLines(first.out);
  const std::vector<std::string> grave = Conversation("endingEvents.txt", "endingEvents", c.index);
  size_t at = 0;
  ASSERT_GE(lines.size(), 2u) << first.out;
  EXPECT_EQ(lines[at++], "SCREEN map story 840");
  EXPECT_EQ(lines[at++], "SCREEN race story 840");
  if (heli) ExpectConversation(lines, at, "heliEvent 0", Conversation("heliEvent.txt", "heliEvent", 0));
  ExpectConversation(lines, at, "endingEvents " + std::to_string(c.index), grave);
  // No results card: the run was never finished.
  EXPECT_EQ(
      std::vector<std::string>(lines.begin() + static_cast<long>(std::min(at, lines.size())), lines.end()),
      (std::vector<std::string>{"SCREEN map endless 0", "SCREEN settings", "SCREEN prompt"}))
      << first.out;
  EXPECT_NE(first.log.find("Hardcore Endless mode now"), std::string::npos) << "Gary's word, the first time";
  EXPECT_EQ(Stored(folder, "endingCompleted"), 1);
  EXPECT_EQ(Stored(folder, "endingGarySeen"), 1);
  EXPECT_EQ(Stored(folder, "myEnding"), stored) << "the forced ending is never saved";

  // The story is read back as completed: no hunter, only the grave and the end, and Gary has spoken.
  const Launch again = Play(folder, args, script);
  ASSERT_EQ(again.status, 0) << again.log;
  const std::vector<std::string> replay = StoryLines(again.out);
  at = 0;
  ASSERT_GE(replay.size(), 2u) << again.out;
  EXPECT_EQ(replay[at++], "SCREEN map story 840");
  EXPECT_EQ(replay[at++], "SCREEN race story 840");
  ExpectConversation(replay, at, "endingEvents " + std::to_string(c.index), grave);
  EXPECT_EQ(
      std::vector<std::string>(replay.begin() + static_cast<long>(std::min(at, replay.size())), replay.end()),
      (std::vector<std::string>{"SCREEN map endless 0", "SCREEN settings"}))
      << again.out;
  EXPECT_NE(again.log.find("The story is completed"), std::string::npos);
  EXPECT_EQ(again.log.find("The final run's hunter"), std::string::npos) << "no hunter the second time";
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingSessionTest,
                         ::testing::Values(EndingCase{"bear", 0}, EndingCase{"heli", 1},
                                           EndingCase{"yeti", 2}),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.ending; });

// However the autopilot skis it, in either steering, the final run's hunter takes the skier before the
// finish line: the run ends crashed, never finished.
TEST(EndingSessionTest, NoSkierOutrunsTheFinalRunsHunter) {
  for (const char* ending : {"bear", "heli", "yeti"}) {
    for (const char* controls : {"hold", "swipe"}) {
      SCOPED_TRACE(std::string(ending) + " " + controls);
      test::TestFolder folder;
      Seed(folder, false);
      const test::GameRun run =
          test::RunGame(std::string("--headless --autopilot --run 840 --max-seconds 120 --controls ") +
                        controls + " --ending " + ending + " --data-dir " + (folder / "data").string());
      EXPECT_EQ(run.status, 0);
      std::smatch m;
      static const std::regex result("RESULT mountain=story run=840 finished=(\\d) missed=\\d crashed=(\\d)");
      ASSERT_TRUE(std::regex_search(run.output, m, result)) << run.output;
      EXPECT_EQ(m[1].str(), "0");
      EXPECT_EQ(m[2].str(), "1");
    }
  }
}

// Hard-core endless is refused until the story is completed; after it, it opens and its hunters take
// turns, the yeti first and another one eight seconds later.
TEST(EndingSessionTest, HardcoreEndlessOpensOnceTheStoryIsCompleted) {
  const std::string script = std::string("wait 0.5\n") + HARDCORE_TAP + "\nwait 12\nquit\n";
  {
    test::TestFolder folder;
    Seed(folder, false);
    const Launch run = Play(folder, "--map --mountain endless", script);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(StoryLines(run.out), (std::vector<std::string>{"SCREEN map endless 0", "SCREEN prompt"}));
    EXPECT_NE(run.log.find("finish story mode to unlock Hardcore Endless"), std::string::npos);
  }
  // Each endless course is new (its batches are seeded from the clock), and the autopilot now and then
  // ends one early against a tree or the countdown, before the first change: then it skis another.
  bool changed = false;
  for (int attempt = 0; attempt < 4 && !changed; ++attempt) {
    test::TestFolder folder;
    Seed(folder, true);
    const Launch run = Play(folder, "--map --mountain endless", script);
    ASSERT_EQ(run.status, 0) << run.log;
    const std::vector<std::string> lines = StoryLines(run.out);
    ASSERT_GE(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0], "SCREEN map endless 0");
    EXPECT_EQ(lines[1], "SCREEN race endless 1");
    const size_t first = run.log.find("Hard-core endless: the yeti hunts first");
    ASSERT_NE(first, std::string::npos) << run.log;
    std::smatch m;
    static const std::regex change("Hard-core endless: the (bear|yeti|gunship) takes over");
    const std::string after = run.log.substr(first);
    const size_t over = after.find("SCREEN results");
    if (!std::regex_search(after, m, change)) {
      EXPECT_NE(over, std::string::npos) << "only a run that ended early has no change";
      continue;
    }
    EXPECT_NE(m[1].str(), "yeti") << "never the same hunter twice in a row";
    EXPECT_TRUE(over == std::string::npos || static_cast<size_t>(m.position(0)) < over);
    changed = true;
  }
  EXPECT_TRUE(changed) << "no run lasted the first eight seconds";
}

}  // namespace
}  // namespace fl
