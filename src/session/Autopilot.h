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
// Then it looks before it leaps: as a player knows how the skis carry on, it follows the skier's slide two
// seconds ahead for that heading and for headings to either side, with the skier's own motion step
// (SkierMotion), and takes the one nearest its line that misses every tree and deer it can see (a deer
// near the skier bolts the way it faces) and still passes the next gate on its side. Cliff bands are
// jumps, not walls: the skier sails over the top edge, so only the band's face, met from beside or below,
// is something to miss. Headings are tried coarsely first and then finely about the best.
//
// A plan holds: the skier does exactly what the foresight said as long as the heading stays, so the
// autopilot keeps its heading and looks again only a few times a second, or at once when a gate, a tree
// or a cliff comes into view across the foreseen slide, a deer starts to run, the snow changes or the
// skier leaves the foreseen slide.
//
// Call BeforeFrame once before every engine frame; its events reach the game in that frame. Everything it
// decides comes from the game's state after the previous frame, so a run with the autopilot is as
// reproducible as any other. It allocates nothing once its buffers have grown to the course.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "session/AutopilotSight.h"
#include "skier/SkierMotion.h"

namespace fl {

class Camera;
class Engine;
class Player;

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
  // How far ahead it follows the skier's slide for a heading, in physics steps of the skier (2.2 s at
  // full speed), and how much room it leaves between the skis and anything solid, units.
  static constexpr int FORESIGHT_STEPS = 110;
  // Within this many steps something in the way rules a heading out; later it only counts against it,
  // as there is time to turn.
  static constexpr int FIRM_STEPS = 50;
  // What a heading costs: per unit on the wrong side of the gate after, for meeting something late in
  // the foresight, and per degree off the line.
  static constexpr float AFTER_WEIGHT = 3.0f;
  static constexpr float GUESSED_AFTER_WEIGHT = 2.0f;
  static constexpr float GUESSED_AFTER_SLACK = 0.5f;
  static constexpr float LATER_HIT_COST = 2.0f;
  static constexpr float OFF_LINE_COST = 0.02f;
  static constexpr float CLEARANCE = 0.55f;
  // The headings it tries beside the one its line asks for, degrees apart, and every how many of them it
  // tries first.
  static constexpr float CANDIDATE_STEP = 4.0f;
  static constexpr int COARSE_EVERY = 6;
  // Frames a plan holds at most, and how far (units) the skier may stray from its foreseen slide.
  static constexpr int REPLAN_FRAMES = 8;
  static constexpr float STRAY = 0.3f;

  explicit Autopilot(bool swipeMode);

  // Decides this frame's input and pushes it into fl::Input.
  void BeforeFrame(Engine& engine);

  bool swipeMode() const { return swipeMode_; }
  // The heading (degrees, 180 straight down) the autopilot wants now.
  float wantedHeading() const { return wanted_; }
  int gestures() const { return gestures_; }
  // How many times it has made a plan (tried its headings), for benchmarks.
  int plans() const { return plans_; }

  // The heading of a direction on the slope, degrees: 180 straight down, 90 to the left, 270 to the right.
  static float HeadingOf(glm::vec2 direction);
  // The same for a direction down the slope (direction.y < 0), without a call to atan2: the foresight
  // takes one every step past the next gate. It agrees with HeadingOf to within rounding.
  static float DownhillHeadingOf(glm::vec2 direction);

  // The skier's slide as the autopilot foresees it: the skier's own motion step, one physics step at a
  // time, from the state the skier is in now, with the step shrinking as the skier's slow-motion vote
  // asks. Over a lip the skier drops, sails on without steering and lands as the skier does. It turns
  // its heading in degrees, which the step takes as readily as the skier's rotation and far more
  // cheaply; the two differ by rounding alone.
  class Slide {
   public:
    // The skier as it is now: its slide, heading, boost, the snow under it, a fall under way, and the
    // duration of the next physics step.
    void From(const Player& player);
    // One physics step asking for the heading `target` (SkierMotion::Degrees::Of an angle within 0..360).
    void Step(const SkierMotion::Degrees::Angle& target);
    // Over a lip of this height.
    void Drop(float height);

    glm::vec2 position{0.0f};  // where the skier's shadow is on the snow
    float time = 0.0f;         // game seconds since From
    bool airborne() const { return falling_; }
    const SkierMotion::DegreesState& state() const { return state_; }

   private:
    SkierMotion::DegreesState state_;
    SnowType snow_ = SnowType::soft;
    float acceleration_ = 0.0f;
    float fallAcceleration_ = 0.0f;
    float maxFallSpeed_ = 0.0f;
    bool falling_ = false;
    float fallSpeed_ = 0.0f;
    float fallHeight_ = 0.0f;
    float shadowY_ = 0.0f;  // the shadow below the skis in the air (negative)
    float dt_ = 0.0f;       // the next step
    float baseDt_ = 0.0f;   // a step at full speed
  };

 private:
  using Hazard = AutopilotSight::Hazard;
  using Tile = AutopilotSight::Tile;
  using Band = AutopilotSight::Band;
  using Seen = AutopilotSight::Seen;

  // Where the skier's slide takes it in the next seconds if it keeps asking for `heading`.
  struct Foresight {
    bool hits = false;        // something solid is in the way
    bool missesGate = false;  // it would pass the next gate on the wrong side
    bool hitsLater = false;   // something is in the way late in the foresight
    float afterError = 0.0f;  // how far it would be on the wrong side of the gate after
    bool stopsShort = false;  // it ends before it gets to the next gate
    float gateError = 0.0f;   // and how far it would still have to go sideways to get there
  };
  // The foreseen slide, step by step.
  struct SlidePoint {
    glm::vec2 at{0.0f};
    float time = 0.0f;
    bool airborne = false;
  };
  using Path = std::vector<SlidePoint>;

  struct Plan {
    bool made = false;
    int id = 0;
    int64_t frame = 0;
    float heading = 180.0f;
    SnowType snow = SnowType::soft;
    bool gateFound = false, afterFound = false, afterGuessed = false;
    glm::vec2 gate{0.0f}, after{0.0f};
    int gateColour = 0, afterColour = 0;
    Path path;
    std::size_t along = 0;  // how far along its path the skier is
  };

  float HeadingFor(const Seen& seen) const;
  // Whether the plan made earlier still holds for what is seen now.
  bool PlanHolds(int64_t frame, const Player& player, bool started);
  // The heading nearest `line` whose slide misses what is in view and keeps the next gate's side.
  float MakePlan(int64_t frame, const Player& player, float line);
  // Readies what every heading's foresight of a plan shares.
  void LookOver(const Seen& seen);
  Foresight Foresee(const Seen& seen, float heading, Path& path);
  bool MeetsOnPath(const Hazard& h) const;
  bool MeetsOnPath(const Tile& t) const;
  void Swipe(int64_t frame, float heading, bool started);
  // While a story event holds the start: taps through its dialogue as a player does (a tap completes a
  // line, the next goes on) and answers a question with its first choice. True while it holds.
  bool TapThroughStory(int64_t frame);
  void Hold(int64_t frame, float heading, bool started);

  bool swipeMode_;
  float wanted_ = 180.0f;
  int gestures_ = 0;
  int plans_ = 0;

  Handle<Camera> camera_;
  AutopilotSight sight_;
  Plan plan_;
  Slide start_;                       // the skier's slide as the plan found it
  Path trial_, best_, fallbackPath_;  // scratch for the headings tried
  // Shared by the headings of a plan: the gates it plays for (and where beside them it aims), the tallest
  // hazard's half height.
  struct Ahead {
    bool gate = false, afterGate = false;
    glm::vec2 gateAim{0.0f}, afterAim{0.0f};
    float maxHalf = 0.0f;
  };
  Ahead ahead_;
  // Where each hazard in view stops mattering to a slide down the slope: above `behind` it is behind the
  // skis for good; below `below` it and every one after it lie wholly beneath them.
  struct Edges {
    float behind = 0.0f, below = 0.0f;
  };
  std::vector<Edges> edges_;
  std::vector<float> bolt_;            // when each deer in view would bolt, in a foresight
  std::vector<float> boltAtStart_;     // the same when the plan is made
  std::vector<std::size_t> deer_;      // which hazards in view are deer standing when the plan is made
  std::vector<std::size_t> standing_;  // those still standing, in a foresight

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

  // Tapping through the story's dialogue.
  bool tapDown_ = false;
  glm::vec2 tapAt_{0.0f};
  int64_t nextTapFrame_ = 0;
};

}  // namespace fl
