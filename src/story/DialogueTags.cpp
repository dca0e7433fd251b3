#include "story/DialogueTags.h"

#include <algorithm>

namespace fl {

bool DialogueLine::Has(DialogueTag tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool DialogueTags::StartsWith(std::string_view line, std::string_view tag) {
  return line.size() >= tag.size() && line.substr(0, tag.size()) == tag;
}

bool DialogueTags::LooksLikeTag(std::string_view text) {
  return text.size() >= 5 && text[0] == '[' && text[4] == ']';
}

DialogueLine DialogueTags::Parse(std::string_view line) {
  DialogueLine out;
  std::string s(line);
  auto take = [&](std::string_view tag, DialogueTag kind) {
    if (!StartsWith(s, tag)) return false;
    s.erase(0, tag.size());
    out.tags.push_back(kind);
    return true;
  };
  // A branch line is known by its first three characters; all five come off.
  if (StartsWith(s, "[BR")) {
    out.branch = s.substr(0, std::min<size_t>(5, s.size()));
    s.erase(0, std::min<size_t>(5, s.size()));
    out.tags.push_back(DialogueTag::Branch);
  }
  take("[Rat]", DialogueTag::Rat);
  take("[Ads]", DialogueTag::Ads);
  if (StartsWith(s, "[Gmc]")) {
    out.tags.push_back(DialogueTag::Gmc);
    s = GMC_LINE;
  }
  take("[Adc]", DialogueTag::Adc);
  take("[Slb]", DialogueTag::Slb);
  take("[Pho]", DialogueTag::Pho);
  take("[Gea]", DialogueTag::Gea);
  take("[End]", DialogueTag::End);
  // One speaker tag at most: the gravestone, the second speaker (twice: with the phone's portrait), or
  // the helicopter's drop.
  if (!take("[Rip]", DialogueTag::Rip)) {
    if (take("[Alt]", DialogueTag::Alt)) {
      if (StartsWith(s, "[Alt]")) {
        s.erase(0, 5);
        out.tags.back() = DialogueTag::AltAlt;
      }
    } else {
      take("[Hel]", DialogueTag::Hel);
    }
  }
  out.text = std::move(s);
  return out;
}

}  // namespace fl
