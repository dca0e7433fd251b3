#pragma once
// The progress screen: the player's totals on each mountain. A completed story counts its ending as one
// more run done and one more gold time.

#include "engine/core/Component.h"

namespace fl {

class Text;

class ProgressScreen : public Component {
 public:
  // The story run that opens the endless mountain (run 145 on screen).
  static constexpr int ENDLESS_RUN = 144;

  // Authored.
  Text* rank = nullptr;
  Text* blueNormal = nullptr;
  Text* goldNormal = nullptr;
  Text* goldChallenge = nullptr;
  Text* redChallenge = nullptr;
  Text* gear = nullptr;
  Text* endless = nullptr;
  Text* hardcore = nullptr;

  // Fills the labels from the saved progress.
  void SetupProgress();

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
