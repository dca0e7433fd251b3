#pragma once
// The story's characters (and the few things that speak in dialogue boxes), by the numbers the event lists
// and the saved seen-flags use.

namespace fl {

enum class CharacterEnum {
  PathMaker = 0,
  GaryPine = 1,
  Chuck = 2,
  AngelaWolfe = 3,
  Serenity = 4,
  Barbara = 5,
  God = 6,
  Letter = 7,
  Orrin = 8,
  Vek = 9,
  Jory = 10,
  Phone = 11,
  PhoneRateMe = 12,
  MaskedChuck = 13,
  Captive = 14,
  Yeti = 15,
  Radio = 16,
  Larry = 17,
  Billboard = 18,
  Gravestone = 19,
  BrianChan = 20,
  UNAgent = 21,
  PhoneWithAd = 22,
};

}  // namespace fl
