// The story's files: the reader's errors for a bad file, the checker's rules, and the shipped story
// passing them.

#include "story/StoryData.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "content/StoryCheck.h"
#include "engine/core/Assets.h"

namespace fl {
namespace {

// One broken event file and the start of the message it must give, file name and line number
// included.
struct BadFile {
  std::string text;
  std::string error;  // what the error says, after "file:line: "
};

TEST(StoryFilesTest, ABadEventFileIsRefusedWithItsLineAndItsListLeftEmpty) {
  const BadFile cases[] = {
      {"event 0\nchar Gary\n", "ChuckEvents.txt:2: there is no speaker \"Gary\""},
      {"event 0\nchar Chuck\nevent 2\n", "ChuckEvents.txt:3: events are numbered 0, 1, 2, ... in order"},
      {"> A line with no event.\n", "ChuckEvents.txt:1: a line of dialogue before the first \"event\""},
      {"event 0\npriority high\n", "ChuckEvents.txt:2: \"priority\" takes a whole number, not \"high\""},
      {"# fine\n\nevent 0\nstart flying\n", "ChuckEvents.txt:4: there is no way of skiing \"flying\""},
      {"event 0\ncolour red\n", "ChuckEvents.txt:2: unknown field \"colour\""},
  };
  for (const BadFile& c : cases) {
    std::vector<CharacterEvent> list;
    std::vector<std::string> errors;
    EXPECT_FALSE(StoryData::ReadEvents(c.text, "ChuckEvents.txt", "ChuckEvents", list, errors)) << c.text;
    // The second text has a good event 0 before its fault, and even that one must not be handed
    // out.
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(errors.size(), 1u) << c.text;
    // rfind with position 0 can match only at the start, so this is a prefix test and the message
    // may go on after it.
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
  }
}

TEST(StoryFilesTest, AGoodEventFileReadsEveryFieldAndKeepsItsLinesAsWritten) {
  std::vector<CharacterEvent> list;
  std::vector<std::string> errors;
  // Event 1 sets only its speaker, to show the defaults. Event 0's line of dialogue has two spaces
  // after ">" and ends in a carriage return and newline: the first space belongs to the marker,
  // the second is kept, and the carriage return is dropped.
  const std::string text =
      "event 0\nchar Chuck\nalt MaskedChuck\nnumber 4\nstart skiToPlayer\nend eatenByYeti\npriority 7\n"
      ">  [Gea][Alt]Two spaces kept after the marker's own.\r\n\nevent 1\nchar Yeti\n";
  ASSERT_TRUE(StoryData::ReadEvents(text, "f", "ChuckEvents", list, errors)) << errors.front();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].charEnum, CharacterEnum::Chuck);
  EXPECT_EQ(list[0].altEnum, CharacterEnum::MaskedChuck);
  EXPECT_EQ(list[0].eventNumber, 4);
  EXPECT_EQ(list[0].startType, SkiMode::skiToPlayer);
  EXPECT_EQ(list[0].endType, SkiMode::eatenByYeti);
  EXPECT_EQ(list[0].priority, 7);
  EXPECT_EQ(list[0].chatList,
            (std::vector<std::string>{" [Gea][Alt]Two spaces kept after the marker's own."}));
  EXPECT_EQ(list[1].altEnum, CharacterEnum::Yeti);  // no second speaker: the speaker
  EXPECT_EQ(list[1].startType, SKI_MODE_STAY);
  EXPECT_EQ(list[1].listName, "ChuckEvents");
  EXPECT_EQ(list[1].listIndex, 1);
}

// A copy of the shipped story in the test's folder, with one file replaced.
std::string StoryWith(const test::TestFolder& folder, const std::string& file, const std::string& text) {
  const std::filesystem::path dir = folder.File("story");
  // Makes the target folder and copies the files directly in the source, not those in subfolders.
  // A file already there would make it throw, so each call needs a test folder of its own.
  std::filesystem::copy(Assets::Path("story"), dir);
  // The unnamed stream is closed at the end of this statement, so the text is written out before
  // the path is returned.
  std::ofstream(dir / file, std::ios::trunc) << text;
  return dir.string();
}

TEST(StoryFilesTest, TheCheckerFindsWhatTheGameCannotPlay) {
  struct Case {
    std::string file, text, problem;
  };
  const std::string longLine(91, 'a');
  // The BrianChan texts about branches, tags and length still write out all five events, 0 to 4,
  // so the table's count is met and only the line is at fault.
  const Case cases[] = {
      {"BrianChanEvents.txt", "event 0\nchar BrianChan\n> Hi.\n",
       "BrianChanEvents.txt: holds 1 events; its trigger table needs 5"},
      {"YetiEvents.txt", "event 0\nchar Chuck\n", "YetiEvents.txt: event 0: must be a Yeti event"},
      {"BrianChanEvents.txt",
       "event 0\nchar BrianChan\n> [BR5]No such branch.\nevent 1\nchar BrianChan\nevent 2\nchar BrianChan\n"
       "event 3\nchar BrianChan\nevent 4\nchar BrianChan\n",
       "BrianChanEvents.txt: event 0: line 1: there is no branch [BR5]"},
      {"BrianChanEvents.txt",
       "event 0\nchar BrianChan\n> [Alt][Slb]Out of order.\nevent 1\nchar BrianChan\nevent 2\nchar "
       "BrianChan\n"
       "event 3\nchar BrianChan\nevent 4\nchar BrianChan\n",
       "BrianChanEvents.txt: event 0: line 1: the tag [Slb] is unknown or out of order"},
      {"BrianChanEvents.txt",
       "event 0\nchar BrianChan\n> " + longLine +
           "\nevent 1\nchar BrianChan\nevent 2\nchar BrianChan\n"
           "event 3\nchar BrianChan\nevent 4\nchar BrianChan\n",
       "BrianChanEvents.txt: event 0: line 1: 91 characters, more than 90"},
      {"characters.txt", "character Chuck\nname CHUCK\nportrait person 1 1 1\n",
       "characters.txt: PathMaker is not described"},
      {"clues.txt", "clue twelve 1 2 a3\n", "clues.txt:1: a clue is \"clue RUN DX DY PICTURE\""},
  };
  for (const Case& c : cases) {
    const test::TestFolder folder;
    const StoryCheck::Report report = StoryCheck::Check(StoryWith(folder, c.file, c.text), false);
    bool found = false;
    // The wanted text may stand anywhere in a problem, and other problems may be reported beside
    // it.
    for (const std::string& p : report.problems) found = found || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << c.problem
                       << "\nfound: " << (report.problems.empty() ? "" : report.problems.front());
  }
}

TEST(StoryFilesTest, TheShippedStoryPassesEveryCheckWithItsLinesMeasuredInTheBox) {
  const StoryCheck::Report report = StoryCheck::Check(Assets::Path("story"), true);
  // One failure for each problem, so a single run lists them all.
  for (const std::string& p : report.problems) ADD_FAILURE() << p;
  // A lower bound, so events can be added to the story without touching this test.
  EXPECT_GE(report.events, 82);
  // A line laid out in the box's font: one short line, and the longest fit within three.
  EXPECT_EQ(StoryCheck::LinesInBox("Short."), 1);
  std::string longLine;
  for (int i = 0; i < 40; ++i) longLine += "wwww ";
  EXPECT_GT(StoryCheck::LinesInBox(longLine), 3) << "words wrap onto lines of their own";
}

}  // namespace
}  // namespace fl
