#pragma once
// One story event, authored in the event lists (assets/story): who speaks, which seen-flag records it,
// its lines, how the scripted skier comes and goes, and its priority against another event of the run.

#include <string>
#include <vector>

#include "story/CharacterEnum.h"
#include "story/SkiMode.h"

namespace fl {

// An event whose scripted skier neither comes in nor leaves.
inline constexpr SkiMode SKI_MODE_STAY = static_cast<SkiMode>(-1);

struct CharacterEvent {
  CharacterEnum charEnum = CharacterEnum::PathMaker;  // main speaker; decides the kind of sequence
  CharacterEnum altEnum = CharacterEnum::PathMaker;   // second speaker ("[Alt]", "[Hel]", "[Gea]")
  int eventNumber = 0;  // index into the seen-flag array of its character; a yeti event's action
  std::vector<std::string> chatList;  // the lines, each possibly starting with tags
  // How the scripted skier comes and goes; a value outside the named ones means it does neither.
  SkiMode startType = SKI_MODE_STAY;
  SkiMode endType = SKI_MODE_STAY;
  int priority = 0;  // the lower number wins when two events belong to one run

  // Where the event was read from: its list's field name and its index there (the EVENT lines).
  std::string listName;
  int listIndex = -1;
};

}  // namespace fl
