#pragma once
// One story event, authored in the event lists: who speaks, which seen-flag records it, and its lines.

#include <string>
#include <vector>

#include "story/CharacterEnum.h"

namespace fl {

struct CharacterEvent {
  CharacterEnum charEnum = CharacterEnum::PathMaker;  // main speaker; decides the kind of sequence
  CharacterEnum altEnum = CharacterEnum::PathMaker;   // second speaker
  int eventNumber = 0;                                // index into the seen-flag array of its character
  std::vector<std::string> chatList;
};

}  // namespace fl
