/*
 * Turns the counts held by ProgressManager into label text. Nothing is cached, so the labels keep
 * their old text until SetupProgress runs again, and a label left unset is skipped.
 */
#include "progress/ProgressScreen.h"

#include <string>

#include "engine/ui/Text.h"
#include "progress/ProgressManager.h"

namespace fl {

namespace {

void SetText(Text* t, const std::string& s) {
  if (t != nullptr) t->text = s;
}

}  // namespace

void ProgressScreen::SetupProgress() {
  const ProgressManager* p = ProgressManager::Instance();
  if (p == nullptr) return;
  const int e = p->endingCompleted ? 1 : 0;
  SetText(rank, "LEVEL " + std::to_string(p->GetRank()));
  SetText(blueNormal, std::to_string(p->currentHighestLevel + e));
  // With 12 gold times, 3 diamond ones and a completed ending this shows 16.
  SetText(goldNormal, std::to_string(p->aPlusCount + p->aPlusDiamondCount + e));
  SetText(goldChallenge, std::to_string(p->challengeEasyCount) + "/40");
  SetText(redChallenge, std::to_string(p->challengeGoldCount) + "/40");
  SetText(gear, std::to_string(p->GearNumUnlocked()) + "/" + std::to_string(p->GearNumTotal()));
  // A currentHighestLevel of 143 still shows LOCKED; 144 shows the distance.
  SetText(endless, p->currentHighestLevel < ENDLESS_RUN ? std::string("LOCKED")
                                                        : std::to_string(p->endlessBestDistance) + "m");
  SetText(hardcore,
          p->endingCompleted ? std::to_string(p->endlessHardBestDistance) + "m" : std::string("LOCKED"));
}

void ProgressScreen::RemapReferences(const CloneMap& map) {
  // The list holds the members' addresses, so Remap changes the members and not copies of them.
  for (Text** t :
       {&rank, &blueNormal, &goldNormal, &goldChallenge, &redChallenge, &gear, &endless, &hardcore})
    map.Remap(*t);
}

}  // namespace fl
