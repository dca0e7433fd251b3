#pragma once
// The house advert card: a full-screen card about this game, the local advert layer's only advert. It
// counts WATCH_SECONDS down in whole seconds (real time, so a paused race does not hold it), then offers
// its close button. A rewarded card also offers "SKIP" from the start, which closes it with no reward.
// Opening it prints "SCREEN advert".

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fl {

class SceneObject;
class Text;

class HouseAdvert : public Component {
 public:
  static constexpr float WATCH_SECONDS = 5.0f;

  // --- Authored ------------------------------------------------------------------------------------
  SceneObject* root = nullptr;
  Text* headline = nullptr;
  Text* line = nullptr;
  Text* countdown = nullptr;
  SceneObject* closeButton = nullptr;
  SceneObject* skipButton = nullptr;
  // The adverts the card takes turns with: a headline and its line each.
  std::vector<std::pair<std::string, std::string>> adverts;

  // Called once when the card closes: whether it was watched to the end.
  using Closed = std::function<void(bool watched)>;
  void Show(int advert, bool rewarded, Closed closed);
  // The close button (shown once the countdown is over) and the skip button of a rewarded card.
  void Close();
  void Skip();

  bool showing() const { return showing_; }
  // Seconds left on the countdown (0 once it can be closed).
  float remaining() const { return remaining_; }
  int advertCount() const { return static_cast<int>(adverts.size()); }

  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Finish(bool watched);
  void ShowCountdown();

  bool showing_ = false;
  bool rewarded_ = false;
  float remaining_ = 0.0f;
  int shownSecond_ = -1;
  Closed closed_;
};

}  // namespace fl
