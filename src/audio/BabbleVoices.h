#pragma once
// The chattering voices under the dialogue boxes: seven looping babbles of made-up syllables, each with a
// timbre of its own (pitch, pace, vowel colour, breath, a radio's narrow band), so a player knows who talks
// before reading the name. Each loop starts and ends in a pause between syllables, so it loops without a
// seam and a pause mid-line never cuts a syllable with a click.

#include "engine/audio/Synth.h"

namespace fl {

class BabbleVoices {
 public:
  static Samples Guide();         // a calm, warm middle voice
  static Samples Gary();          // low and gruff
  static Samples Angela();        // high and bright
  static Samples ChitChat();      // quick, chirpy chatter
  static Samples Chuck();         // a lively, buzzy voice
  static Samples Snob();          // a slow, nasal drawl
  static Samples WalkieTalkie();  // a voice through a handset's crackle
};

}  // namespace fl
