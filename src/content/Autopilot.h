#pragma once
// A driver that plays the test course the way a player would: it looks at the screen (where the gates are
// and what colour they are, where the skier is and which way its skis point) and answers through the same
// input the player uses, swipes in swipe mode and a sliding thumb in touch-and-hold mode. It never moves
// the skier itself.
//
// Its line: beside each gate on the gate's correct side (left of a red flag, right of a blue one), a
// little further out when the next gate lies far across, and through the finish. The heading it asks for
// leads the skier's drift so that it arrives beside the gate rather than slides past it.
//
// Call BeforeFrame once before every engine frame; its events reach the game in that frame. Everything it
// decides comes from the game's state after the previous frame, so a run with the autopilot is as
// reproducible as any other.

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

namespace fl {

class Camera;
class Engine;

class Autopilot {
 public:
  // How far beside a gate's flag the autopilot aims, world units.
  static constexpr float SIDE_MARGIN = 1.1f;
  // How far the thumb travels for the whole steering range in touch-and-hold mode, inches.
  static constexpr float HOLD_RANGE_INCHES = 85.0f / 175.0f;

  explicit Autopilot(bool swipeMode);

  void BeforeFrame(Engine& engine);

  // The heading (degrees, 180 straight down) the autopilot wants now, for tests and tuning.
  float wantedHeading() const { return wanted_; }
  int swipes() const { return swipes_; }

 private:
  struct Seen {
    bool skierFound = false;
    glm::vec2 skier{0.0f};  // world position of the skier's shadow
    glm::vec2 skierVelocity{0.0f};
    bool gateFound = false;
    glm::vec2 gate{0.0f};  // the gate to pass next
    int gateColour = 0;    // 0 red, 1 blue, 2 finish
    bool afterFound = false;
    glm::vec2 after{0.0f};  // the gate after it
    int afterColour = 0;
    bool raceStarted = false;
    bool raceOver = false;
  };

  Seen Look(const Camera& camera);
  float HeadingFor(const Seen& seen) const;
  void StartRun(int64_t frame);
  void SteerSwipe(int64_t frame, float heading);
  void SteerHold(int64_t frame, float heading);

  bool swipeMode_;
  float wanted_ = 180.0f;
  int swipes_ = 0;
  glm::vec2 lastSkier_{0.0f};
  bool haveLastSkier_ = false;
  float passedGateY_ = 1.0e9f;  // y of the last gate the skier went by

  // A gesture under way: which frame it started and what it does at each frame after.
  struct Gesture {
    int64_t start = 0;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    float heading = 180.0f;
  };
  std::optional<Gesture> gesture_;
  int64_t lastGestureEnd_ = -100;
  float askedHeading_ = 180.0f;  // what the skier has been asked to steer to

  // Touch-and-hold: the thumb stays down for the whole run.
  bool thumbDown_ = false;
  glm::vec2 thumb_{0.0f};
  float thumbOriginX_ = 0.0f;
  int64_t startTries_ = 0;
  int64_t nextStartFrame_ = 0;
};

}  // namespace fl
