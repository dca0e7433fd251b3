#pragma once
// The review flow on this machine: a "rate this game" card of our own. The player gives one to five
// stars or says "NOT NOW"; the card remembers the answer ("ratingOpen" false once rated, true after "NOT
// NOW", and the stars under "ratingStars") and then calls back the one who asked, exactly once.

#include <functional>

#include "engine/core/Component.h"

namespace fl {

class SceneObject;

class RatingCard : public Component {
 public:
  SceneObject* root = nullptr;

  void Open(std::function<void()> done);
  // A star button (1 to 5).
  void Rate(int stars);
  void NotNow();

  bool open() const;

  void RemapReferences(const CloneMap& map) override;

 private:
  void Finish();
  std::function<void()> done_;
  bool open_ = false;
};

}  // namespace fl
