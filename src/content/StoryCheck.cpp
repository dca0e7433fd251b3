/*
 * Runs the story files through the game's own loader and turns what it finds into readable lines
 * of a report. Check starts from the loader's errors, then walks list by list, event by event and
 * line by line, and ends with the billboard adverts and the speakers. It does not stop at the
 * first problem, so one run shows them together. LinesInBox lays text out with the dialogue box's
 * own size and font size, which ties the check to StoryScene's constants.
 */
#include "content/StoryCheck.h"

#include <fmt/format.h>

#include "content/StoryScene.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "story/DialogueTags.h"
#include "story/StoryData.h"

namespace fl {

namespace {

// Counts UTF-8 characters instead of bytes by skipping continuation bytes, whose top two bits are
// 10. An "é" is stored as C3 A9: C3 counts, while A9 masked with C0 gives 80 and does not, so the
// result is 1.
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  for (const char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

int StoryCheck::LinesInBox(const std::string& text) {
  if (text.empty()) return 0;
  TextStyle style;
  style.size = StoryScene::TEXT_FONT_SIZE;
  // These settings must mirror the "Line" label made in StoryScene::Build, or the count would
  // differ from what the player sees.
  LayoutSettings settings;
  settings.size = StoryScene::TEXT_SIZE;
  settings.baseSize = StoryScene::TEXT_FONT_SIZE;
  settings.wrap = true;
  const TextLayoutResult laid = TextLayout::Layout(RichText::Parse(text, style, false),
                                                   FontLibrary::Instance().Get(FontStyle::Normal), settings);
  return static_cast<int>(laid.lines.size());
}

StoryCheck::Report StoryCheck::Check(const std::filesystem::path& folder, bool measureLines) {
  Report report;
  StoryData story = StoryData::Load(folder);
  report.problems = story.errors;
  auto problem = [&](const std::string& list, int index, const std::string& what) {
    report.problems.push_back(fmt::format("{}.txt: event {}: {}", list, index, what));
  };

  for (size_t l = 0; l < StoryData::LIST_COUNT; ++l) {
    const std::string name = StoryData::LIST_NAMES[l];
    const std::vector<CharacterEvent>& list = story.lists[l];
    report.events += static_cast<int>(list.size());
    // REQUIRED_SIZES is read by the same index as the list, so the two orders must agree.
    if (static_cast<int>(list.size()) < REQUIRED_SIZES[l]) {
      report.problems.push_back(fmt::format("{}.txt: holds {} events; its trigger table needs {}", name,
                                            list.size(), REQUIRED_SIZES[l]));
    }
    for (const CharacterEvent& e : list) {
      const int i = e.listIndex;
      // The lists whose events are filed under a seen flag: their speaker and flag are the table's.
      if (name == "pathMakerEvents") {
        // Events 1 and 2 share number 1 and event 3 has number 3; events from index 4 on are free
        // to carry another number.
        static constexpr int FLAGS[] = {0, 1, 1, 3};
        if (e.charEnum != CharacterEnum::PathMaker) problem(name, i, "must be spoken by PathMaker");
        if (i < 4 && e.eventNumber != FLAGS[i]) problem(name, i, fmt::format("must be number {}", FLAGS[i]));
      } else if (name == "DeveloperEvents") {
        if (e.charEnum != CharacterEnum::Orrin) problem(name, i, "must be filed under Orrin");
        if (e.eventNumber != i) problem(name, i, fmt::format("must be number {}", i));
      } else if (name == "YetiEvents") {
        if (e.charEnum != CharacterEnum::Yeti) problem(name, i, "must be a Yeti event");
        if (e.eventNumber != i) problem(name, i, fmt::format("must be number {}", i));
      }
      // These events end here with continue, so their lines are neither counted nor measured.
      if (e.charEnum == CharacterEnum::Yeti || e.charEnum == CharacterEnum::Billboard) {
        if (!e.chatList.empty()) problem(name, i, "a yeti or billboard event shows no lines");
        continue;
      }
      for (size_t n = 0; n < e.chatList.size(); ++n) {
        ++report.lines;
        // A copy, because the rating tag may be swapped below; both tags are five characters long,
        // hence substr(5).
        std::string line = e.chatList[n];
        // The rating line is asked as a "[Rat]" line while the rating is open.
        if (DialogueTags::StartsWith(line, "[Ror]")) line = "[Rat]" + line.substr(5);
        const DialogueLine parsed = DialogueTags::Parse(line);
        const std::string where = fmt::format("line {}", n + 1);
        if (parsed.Has(DialogueTag::Branch) && parsed.branch != "[BR1]" && parsed.branch != "[BR2]" &&
            parsed.branch != "[BR3]" && parsed.branch != "[BR4]") {
          problem(name, i, fmt::format("{}: there is no branch {}", where, parsed.branch));
        }
        // Parsing takes the tags it knows off the front, so a tag still standing at the start of
        // the text was not consumed.
        if (DialogueTags::LooksLikeTag(parsed.text)) {
          problem(name, i,
                  fmt::format("{}: the tag {} is unknown or out of order", where, parsed.text.substr(0, 5)));
        }
        if (parsed.text.find_first_of("<>") != std::string::npos) {
          problem(name, i, fmt::format("{}: \"<\" and \">\" would be read as the box's colour tags", where));
        }
        // Measured after parsing, so tags do not use up the 90 characters.
        const size_t characters = CharacterCount(parsed.text);
        // The boast of "[Gmc]" is the game's own line, quoted as it is.
        if (characters > static_cast<size_t>(MAX_LINE_CHARACTERS) && !parsed.Has(DialogueTag::Gmc)) {
          problem(name, i,
                  fmt::format("{}: {} characters, more than {}", where, characters, MAX_LINE_CHARACTERS));
        }
        if (measureLines) {
          const int lines = LinesInBox(parsed.text);
          if (lines > StoryScene::MAX_BOX_LINES) {
            problem(name, i,
                    fmt::format("{}: takes {} lines in the box, more than {}", where, lines,
                                StoryScene::MAX_BOX_LINES));
          }
        }
      }
    }
  }
  // The size test guards the two index reads; a shorter list was reported above against its
  // required size of 2.
  const std::vector<CharacterEvent>& ads = story.lists[static_cast<size_t>(StoryData::ListIndex("AdEvents"))];
  if (ads.size() >= 2 && ads[0].charEnum != CharacterEnum::Billboard &&
      ads[1].charEnum != CharacterEnum::Billboard) {
    report.problems.push_back("AdEvents.txt: neither event 0 nor event 1 is a Billboard event");
  }
  for (size_t c = 0; c < StoryData::CHARACTER_COUNT; ++c) {
    const CharacterEntry& entry = story.characters[c];
    const char* who = StoryData::NameOf(static_cast<CharacterEnum>(c));
    // An entry that was not read gets this one message and not a second one about its empty
    // fields.
    if (!entry.read) {
      report.problems.push_back(fmt::format("characters.txt: {} is not described", who));
    } else if (entry.name.empty() || entry.portrait.empty()) {
      report.problems.push_back(fmt::format("characters.txt: {} needs a name and a portrait", who));
    }
  }
  return report;
}

}  // namespace fl
