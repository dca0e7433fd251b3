#pragma once
// What the autopilot sees of a run, as a player sees the screen: where the skier's shadow is, which way its
// skis point and how it has been sliding; the next gate and the one after (from the flags on the screen,
// or from the arrow at its edge for a gate beyond it, or guessed from the one before when out of sight);
// the trees and deer in view by their trunks and bodies; a chaser charging across the screen and the
// gunship's crosshair; and the cliff bands in view, tile by tile.
//
// The course's gates, solid things and cliff bands are found once per course and kept sorted by height,
// so each frame looks only at the slice of them that the screen can show; the screen itself is mapped
// from the slope with three points of the camera. Each thing in view carries the last plan of the
// autopilot that saw it, so a plan can tell what is new since it was made. Once its lists have grown to
// the course, a look allocates nothing.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace fl {

class BoxCollider2D;
class Camera;
class Chaser;
class CliffController;
class Deer;
class Obstacle;
class Player;
class Pole;
class Scene;
class Targeter;

class AutopilotSight {
 public:
  // The skier's last few positions are kept, a frame apart, for the way it slides.
  static constexpr int TRACK = 8;

  // Something solid in view: a box of half-size `half` about `centre`; a deer may bolt along x.
  struct Hazard {
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.0f};
    bool deer = false;
    float fleeDir = 0.0f;         // which way a deer faces, and so runs: +1 right, -1 left
    bool fleeing = false;         // it is already running
    int* known = nullptr;         // the last plan that saw it (kept with the course)
    bool* planFleeing = nullptr;  // a deer: whether it ran when that plan saw it
    bool mover = false;           // it runs across the slope at a steady speed (a charging chaser)
    float moverSpeed = 0.0f;      // its speed along x, units per second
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
    bool deerStarted = false;     // a deer in view has started to run since the autopilot's plan saw it
    bool crosshairFound = false;  // the gunship's crosshair is on the screen
    glm::vec2 crosshair{0.0f};
  };

  // Looks at the screen as the game left it after the previous frame. `plan` is the autopilot's plan now:
  // a deer that has started to run since that plan saw it is news for it.
  void Look(const Camera& camera, const Player& player, int plan);
  const Seen& seen() const { return seen_; }

 private:
  // The screen as a map from the slope: viewport = origin + axes × (world − anchor).
  struct View {
    glm::vec2 anchor{0.0f}, origin{0.0f}, ex{0.0f}, ey{0.0f};
    float minY = 0.0f, maxY = 0.0f, minX = 0.0f, maxX = 0.0f;  // the slope the screen shows, and a rim
    void Set(const Camera& camera);
    // On the screen or just beyond its edges.
    bool Shows(glm::vec2 p) const {
      const glm::vec2 d = p - anchor;
      const glm::vec2 v = origin + ex * d.x + ey * d.y;
      return v.x > -RIM_X && v.x < 1.0f + RIM_X && v.y > -RIM_Y && v.y < 1.0f + RIM_Y;
    }
    // What the screen shows, as a fraction of it: a little more than the screen itself.
    static constexpr float RIM_X = 0.1f;
    static constexpr float RIM_Y = 0.08f;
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
    float y = 0.0f;  // where it stands on the slope: a deer runs across it, never up or down
    Handle<Obstacle> obstacle;
    Handle<Deer> deer;
    Handle<BoxCollider2D> box;
    int known = 0;
    bool fleeing = false;  // as the last plan saw it
  };
  // The hunters of the final runs, which come and go with the run rather than with the course.
  struct ChaserOnSlope {
    Handle<Chaser> chaser;
    float radius = 0.5f;
    int known = 0;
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
  // A gate's flag, where it stood when the course was found.
  struct PoleOnCourse {
    Handle<Pole> pole;
    glm::vec2 at{0.0f};
    std::size_t order = 0;  // its place in the scene's list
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
    std::vector<PoleOnCourse> poles;  // sorted by where they stand, lowest first
    std::vector<Solid> solids;        // sorted by where they stand, lowest first
    std::vector<DeerOnCourse> deer;   // sorted by where they stand, lowest first
    std::vector<ChaserOnSlope> chasers;
    struct GunshipOnSlope {
      Handle<Targeter> gunship;
      int known = 0;
    };
    std::vector<GunshipOnSlope> gunships;
    std::vector<CliffTileOnCourse> tiles;
    std::vector<CliffOnCourse> cliffs;
  };

  void FindCourse(const Scene& scene, const CourseKey& key);
  void LookAtHunters(Seen& seen);

  View view_;
  Course course_;
  Seen seen_;
  struct Flag {
    glm::vec2 at;
    int colour;
  };
  std::vector<Flag> flags_;
  // What the scene's lists gave when the course was last found.
  std::vector<Pole*> foundPoles_;
  std::vector<Obstacle*> foundObstacles_;
  std::vector<Targeter*> foundGunships_;
  std::vector<CliffController*> foundCliffs_;
  glm::vec2 track_[TRACK] = {};
  int tracked_ = 0;
};

}  // namespace fl
