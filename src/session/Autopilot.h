#pragma once
// A driver that plays a run the way a player would: it looks at the screen (where the gates on it are and
// what colour they are, where the skier is, which way its skis point and which way it has been sliding,
// and the trees, deer and cliff bands in view) and answers through the same input the player uses, flicks
// in swipe mode and a sliding thumb in touch-and-hold mode. It never moves the skier itself, and it knows
// nothing of the course beyond the edges of the screen.
//
// Its line runs beside each gate on the gate's correct side (left of a red flag, right of a blue one) and
// through the finish. It chases a point a little way along that line, so it starts each turn just before
// the gate, and the heading it asks for leads the skier's slide so that it arrives beside the gate rather
// than slides past it.
//
// Then it looks before it leaps: as a player knows how the skis carry on, it follows the skier's slide a
// second ahead for that heading and for headings to either side, and takes the one nearest its line that
// misses every tree and deer it can see (a deer near the skier bolts the way it faces) and still passes
// the next gate on its side. Cliff bands are jumps, not walls: the skier sails over the top edge, so only
// the band's face, met from beside or below, is something to miss.
//
// Call BeforeFrame once before every engine frame; its events reach the game in that frame. Everything it
// decides comes from the game's state after the previous frame, so a run with the autopilot is as
// reproducible as any other.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace fl {

class Camera;
class Engine;

class Autopilot {
 public:
  // How far beside a gate's flag the autopilot aims, world units.
  static constexpr float SIDE_MARGIN = 1.25f;
  // How much of the difference between where it wants to go and where it is sliding it adds to the
  // heading, so the skier's drift is taken out of the turn.
  static constexpr float LEAD = 0.8f;
  // How far along its line it chases: this many seconds of its speed, within these bounds (units).
  static constexpr float LOOK_AHEAD_SECONDS = 0.25f;
  static constexpr float MIN_LOOK_AHEAD = 2.0f;
  static constexpr float MAX_LOOK_AHEAD = 5.0f;
  static constexpr float MAX_LEAD = 25.0f;
  // It swipes again when the heading it wants differs this much (degrees) from the one it asked for.
  static constexpr float RESTEER_DEGREES = 2.0f;
  // Length of a swipe, inches (the skier takes a swipe of more than 0.2 inch as a new heading).
  static constexpr float SWIPE_INCHES = 0.3f;
  // How far ahead it follows the skier's slide for a heading, seconds, and how much room it leaves
  // between the skis and anything solid, units.
  static constexpr float FORESIGHT_SECONDS = 2.2f;
  // Within this much of the foresight something in the way rules a heading out; later it only counts
  // against it, as there is time to turn.
  static constexpr float FIRM_SECONDS = 1.0f;
  // What a heading costs: per unit on the wrong side of the gate after, for meeting something late in
  // the foresight, and per degree off the line.
  static constexpr float AFTER_WEIGHT = 3.0f;
  static constexpr float GUESSED_AFTER_WEIGHT = 2.0f;
  static constexpr float GUESSED_AFTER_SLACK = 0.5f;
  static constexpr float LATER_HIT_COST = 2.0f;
  static constexpr float OFF_LINE_COST = 0.02f;
  static constexpr float CLEARANCE = 0.55f;
  // The headings it tries beside the one its line asks for, degrees apart.
  static constexpr float CANDIDATE_STEP = 4.0f;

  explicit Autopilot(bool swipeMode);

  // Decides this frame's input and pushes it into fl::Input.
  void BeforeFrame(Engine& engine);

  bool swipeMode() const { return swipeMode_; }
  // The heading (degrees, 180 straight down) the autopilot wants now.
  float wantedHeading() const { return wanted_; }
  int gestures() const { return gestures_; }

  // The heading of a direction on the slope, degrees: 180 straight down, 90 to the left, 270 to the right.
  static float HeadingOf(glm::vec2 direction);

 private:
  // Something solid in view: a box of half-size `half` about `centre`; a deer may bolt along x.
  struct Hazard {
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.0f};
    bool deer = false;
    float fleeDir = 0.0f;  // which way a deer faces, and so runs: +1 right, -1 left
    bool fleeing = false;  // it is already running
  };
  // A cliff band in view, tile by tile from left to right: where each tile's lip is (the edge the skier
  // drops off), how tall its face is, and the box of its face below the lip.
  struct Band {
    std::vector<glm::vec2> lips;
    std::vector<float> drops;  // how far the skier falls off the lip there
    std::vector<glm::vec2> faceCentres;
    std::vector<glm::vec2> faceHalves;
  };

  struct Seen {
    bool skierFound = false;
    glm::vec2 skier{0.0f};   // where the skier's shadow is on the snow
    glm::vec2 motion{0.0f};  // which way it has been sliding
    bool gateFound = false;
    glm::vec2 gate{0.0f};  // the gate to pass next
    int gateColour = 0;    // 0 red, 1 blue, 2 finish
    bool afterFound = false;
    glm::vec2 after{0.0f};  // the gate after it
    int afterColour = 0;
    bool afterGuessed = false;  // not in sight: where the gate after is likely to be
    float skiHeading = 180.0f;  // which way the skis point
    std::vector<Hazard> hazards;
    std::vector<Band> bands;
  };

  // Where the skier's slide takes it in the next seconds if it keeps asking for `heading`.
  struct Foresight {
    bool hits = false;        // something solid is in the way
    bool missesGate = false;  // it would pass the next gate on the wrong side
    bool hitsLater = false;   // something is in the way late in the foresight
    float afterError = 0.0f;  // how far it would be on the wrong side of the gate after
    float hitTime = 0.0f;     // seconds until it meets what is in the way
  };

  Seen Look(const Camera& camera);
  float HeadingFor(const Seen& seen) const;
  // The heading nearest `line` whose slide misses what is in view and keeps the next gate's side.
  float SafeHeading(const Seen& seen, float line);
  Foresight Foresee(const Seen& seen, float heading) const;
  void Swipe(int64_t frame, float heading, bool started);
  void Hold(int64_t frame, float heading, bool started);

  bool swipeMode_;
  float wanted_ = 180.0f;
  int gestures_ = 0;

  // The skier's last few positions, a frame apart, for the way it slides.
  static constexpr int TRACK = 8;
  glm::vec2 track_[TRACK] = {};
  int tracked_ = 0;

  // Swipe mode: the gesture under way (pressed at `gestureStart`), what the skier was last asked for.
  bool gestureOn_ = false;
  int64_t gestureStart_ = 0;
  glm::vec2 gestureFrom_{0.0f};
  glm::vec2 gestureTo_{0.0f};
  float gestureHeading_ = 180.0f;
  int64_t nextGestureFrame_ = 0;
  float askedHeading_ = 180.0f;
  bool askedOnce_ = false;

  // Touch-and-hold mode: the thumb stays down from the start; its sideways travel is the heading.
  bool thumbDown_ = false;
  glm::vec2 thumb_{0.0f};
  float thumbOriginX_ = 0.0f;
  int64_t thumbDownFrame_ = 0;
  bool ended_ = false;
};

}  // namespace fl
