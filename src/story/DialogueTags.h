#pragma once
// The tags at the start of a dialogue line: five-character codes in square brackets that pick a branch,
// change the speaker, start an action or ask a question after the text. They are tested in one fixed
// order, each at most once, and each one found is taken off the front before the next test, so several
// can be chained in that order ("[Rat][Alt]..."); a tag out of that order stays in the text.
//
// Reading the tags is pure: the dialogue box performs the effects in the order they were found, and the
// story checker uses the same reading to find tags that would be left in the text.

#include <string>
#include <string_view>
#include <vector>

namespace fl {

enum class DialogueTag {
  Branch,  // "[BR1]" .. "[BR4]" (any line starting with "[BR")
  Rat,     // the rating question after the text
  Ads,     // an interstitial advert first
  Gmc,     // the whole line replaced by the leaderboard boast
  Adc,     // as Ads
  Slb,     // the skip-level button pops in
  Pho,     // the phone call plays first
  Gea,     // the scripted skier dressed as the second speaker
  End,     // the endless question after the text
  Rip,     // spoken by the gravestone
  Alt,     // spoken by the second speaker
  AltAlt,  // spoken by the second speaker with the rate-me phone's portrait
  Hel,     // the helicopter drops the second speaker, who then speaks
};

struct DialogueLine {
  std::vector<DialogueTag> tags;  // in the order found, which is the order their effects happen
  std::string branch;             // the branch tag's five characters, when the line has one
  std::string text;               // what is typed

  bool Has(DialogueTag tag) const;
};

class DialogueTags {
 public:
  // The line "[Gmc]" puts in place of its own.
  static constexpr const char* GMC_LINE =
      "I\xE2\x80\x99ve already collected 25 red skulls and hold all the times on the Google Play "
      "leaderboards.";

  static DialogueLine Parse(std::string_view line);
  // Whether the line starts with the five characters `tag`.
  static bool StartsWith(std::string_view line, std::string_view tag);
  // Whether a text (what Parse left) still starts with something shaped like a tag: "[" + three
  // characters + "]".
  static bool LooksLikeTag(std::string_view text);
};

}  // namespace fl
