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
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "skier/SkierMotion.h"

namespace fl {

class BoxCollider2D;
class Camera;
class CliffController;
class Deer;
class Engine;
class Obstacle;
class Player;
class Pole;
class Scene;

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

  // The skier's slide as the autopilot foresees it: the skier's own motion step, one physics step at a
  // time, from the state the skier is in now, with the step shrinking as the skier's slow-motion vote
  // asks. Over a lip the skier drops, sails on without steering and lands as the skier does.
  class Slide {
   public:
    // The skier as it is now: its slide, heading, boost, the snow under it, a fall under way, and the
    // duration of the next physics step.
    void From(const Player& player);
    // One physics step asking for `target`.
    void Step(const glm::quat& target);
    // Over a lip of this height.
    void Drop(float height);

    glm::vec2 position{0.0f};  // where the skier's shadow is on the snow
    float time = 0.0f;         // game seconds since From
    bool airborne() const { return falling_; }
    const SkierMotion::State& state() const { return state_; }

   private:
    SkierMotion::State state_;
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
  // Something solid in view: a box of half-size `half` about `centre`; a deer may bolt along x.
  struct Hazard {
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.0f};
    bool deer = false;
    float fleeDir = 0.0f;         // which way a deer faces, and so runs: +1 right, -1 left
    bool fleeing = false;         // it is already running
    int* known = nullptr;         // the last plan that saw it (kept with the course)
    bool* planFleeing = nullptr;  // a deer: whether it ran when that plan saw it
  };
  // One tile of a cliff band in view: where its lip is (the edge the skier drops off), how far the skier
  // falls off it, and the box of its face below the lip.
  struct Tile {
    glm::vec2 lip{0.0f};
    float drop = 0.0f;
    glm::vec2 faceCentre{0.0f};
    glm::vec2 faceHalf{0.0f};
    int* known = nullptr;
  };
  // A band in view: its tiles in Seen::tiles, left to right.
  struct Band {
    int first = 0;
    int count = 0;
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
    bool afterGuessed = false;    // not in sight: where the gate after is likely to be
    float skiHeading = 180.0f;    // which way the skis point
    std::vector<Hazard> hazards;  // sorted by their lower edge, top first
    std::vector<Tile> tiles;
    std::vector<Band> bands;
    bool deerStarted = false;  // a deer in view has started to run since the plan was made
  };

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

  // The screen as a map from the slope: viewport = origin + axes × (world − anchor).
  struct View {
    glm::vec2 anchor{0.0f}, origin{0.0f}, ex{0.0f}, ey{0.0f};
    float minY = 0.0f, maxY = 0.0f, minX = 0.0f, maxX = 0.0f;  // the slope the screen shows, and a rim
    void Set(const Camera& camera);
    // On the screen or just beyond its edges.
    bool Shows(glm::vec2 p) const;
  };

  // The course's gates, solid things and cliff bands, found once per course and sorted by height, so
  // each frame looks only at the slice of them the screen can show.
  struct Solid {
    Handle<Obstacle> obstacle;
    glm::vec2 at{0.0f};  // where it stands
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.0f};
    int known = 0;  // the last plan that saw it
  };
  struct DeerOnCourse {
    Handle<Obstacle> obstacle;
    Handle<Deer> deer;
    Handle<BoxCollider2D> box;
    int known = 0;
    bool fleeing = false;  // as the last plan saw it
  };
  struct CliffTileOnCourse {
    glm::vec2 at{0.0f};
    Tile tile;
    int known = 0;
  };
  struct CliffOnCourse {
    Handle<CliffController> cliff;
    int first = 0, count = 0;  // its tiles in Course::tiles, left to right
    float minY = 0.0f, maxY = 0.0f;
    bool byX = true;  // its tiles run left to right, so the screen's slice is found by x
  };
  struct CourseKey {
    const Scene* scene = nullptr;
    int level = -1;
    int mountain = -1;
    std::size_t poles = 0;
    const Pole* firstPole = nullptr;
    bool raceStarted = false;
    bool operator==(const CourseKey&) const = default;
  };
  struct Course {
    CourseKey key;
    bool stale = true;
    std::vector<Handle<Pole>> poles;
    std::vector<Solid> solids;  // sorted by where they stand, lowest first
    std::vector<DeerOnCourse> deer;
    std::vector<CliffTileOnCourse> tiles;
    std::vector<CliffOnCourse> cliffs;
  };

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

  void FindCourse(const Scene& scene, const CourseKey& key);
  void Look(const Camera& camera, const Player& player);
  float HeadingFor(const Seen& seen) const;
  // Whether the plan made earlier still holds for what is seen now.
  bool PlanHolds(int64_t frame, const Player& player, bool started);
  // The heading nearest `line` whose slide misses what is in view and keeps the next gate's side.
  float MakePlan(int64_t frame, const Player& player, float line);
  Foresight Foresee(const Seen& seen, float heading, Path& path);
  bool MeetsOnPath(const Hazard& h) const;
  bool MeetsOnPath(const Tile& t) const;
  void Swipe(int64_t frame, float heading, bool started);
  void Hold(int64_t frame, float heading, bool started);

  bool swipeMode_;
  float wanted_ = 180.0f;
  int gestures_ = 0;
  int plans_ = 0;

  Handle<Camera> camera_;
  View view_;
  Course course_;
  Seen seen_;
  Plan plan_;
  Slide start_;                       // the skier's slide as the plan found it
  Path trial_, best_, fallbackPath_;  // scratch for the headings tried
  std::vector<float> bolt_;           // when each deer in view would bolt, in a foresight
  std::vector<std::size_t> deer_;     // which hazards in view are deer
  struct Flag {
    glm::vec2 at;
    int colour;
  };
  std::vector<Flag> flags_;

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
