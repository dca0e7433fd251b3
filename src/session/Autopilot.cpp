#include "session/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/TimeManager.h"
#include "race/FlagColour.h"
#include "race/GM.h"
#include "skier/Heading.h"
#include "skier/Player.h"
#include "story/CharacterEventManager.h"

namespace fl {

namespace {

constexpr float MIN_HEADING = 96.0f;
constexpr float MAX_HEADING = 264.0f;
constexpr float RAD_TO_DEG = 57.29577951308232f;
// The finger that steers.
constexpr int FINGER = 0;
// Where a swipe starts, as a fraction of the screen: clear of the clock, the pause button and the run's
// card at the bottom.
constexpr glm::vec2 SWIPE_ORIGIN{0.5f, 0.62f};
// Where the thumb rests in touch-and-hold mode: low on the screen, where the run accepts a start.
constexpr glm::vec2 THUMB_REST{0.5f, 0.3f};
// Frames a finger stays put before it moves and before it lifts: the skier steers in physics steps,
// which some frames do not have, and each stage must be seen by one.
constexpr int HOLD_FRAMES = 2;
// Where it taps the story's dialogue box (a share of the screen from the bottom left), and how often: a
// reader's pace, slower than the typing so most lines are read out before the tap goes on.
constexpr glm::vec2 STORY_TAP{0.5f, 0.55f};
constexpr int STORY_TAP_FRAMES = 20;
// A deer stares, then bolts when the skier is this close above it, and runs this fast.
constexpr float DEER_BOLT_DISTANCE = 9.5f;
constexpr float DEER_SPEED = 8.0f;
// A gate seen again this much elsewhere is news for the plan.
constexpr float GATE_MOVED = 0.5f;
// The skier's slide runs down the slope; a hazard this far above it is behind it for good.
constexpr float BEHIND = 1.0f;

float Clamp(float h) {
  return std::clamp(h, MIN_HEADING, MAX_HEADING);
}

glm::vec2 AimFor(glm::vec2 gate, int colour) {
  // Left of a red flag, right of a blue one; a finish line straight through.
  if (colour == static_cast<int>(FlagColour::red)) return gate + glm::vec2(-Autopilot::SIDE_MARGIN, 0.0f);
  if (colour == static_cast<int>(FlagColour::blue)) return gate + glm::vec2(Autopilot::SIDE_MARGIN, 0.0f);
  return gate + glm::vec2(0.0f, -6.0f);
}

// The smallest signed difference a - b between two headings, degrees.
float Difference(float a, float b) {
  float d = a - b;
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}

// A box about `centre` reached by the skis, with room to spare.
[[gnu::always_inline]] inline bool Touches(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
  const glm::vec2 d = glm::abs(p - centre) - half;
  return d.x < Autopilot::CLEARANCE && d.y < Autopilot::CLEARANCE;
}

// Where a deer is at time t of a foresight, given when it bolted (negative: it still stands).
[[gnu::always_inline]] inline glm::vec2 DeerAt(glm::vec2 centre, float fleeDir, float bolted, float t) {
  if (bolted >= 0.0f) centre.x += fleeDir * DEER_SPEED * (t - bolted);
  return centre;
}

// Where a hazard is at time t of a foresight: a deer from when it bolts, a charging chaser at its speed.
[[gnu::always_inline]] inline glm::vec2 HazardAt(const AutopilotSight::Hazard& h, float bolted, float t) {
  if (h.deer) return DeerAt(h.centre, h.fleeDir, bolted, t);
  if (h.mover) return h.centre + glm::vec2(h.moverSpeed * t, 0.0f);
  return h.centre;
}

}  // namespace

Autopilot::Autopilot(bool swipeMode) : swipeMode_(swipeMode) {
  trial_.reserve(FORESIGHT_STEPS + 1);
  best_.reserve(FORESIGHT_STEPS + 1);
  fallbackPath_.reserve(FORESIGHT_STEPS + 1);
  plan_.path.reserve(FORESIGHT_STEPS + 1);
}

float Autopilot::HeadingOf(glm::vec2 d) {
  float h = std::atan2(-d.x, d.y) * RAD_TO_DEG;
  if (h < 0.0f) h += 360.0f;
  return h;
}

float Autopilot::DownhillHeadingOf(glm::vec2 d) {
  // Down the slope the heading is 180 degrees and the angle whose tangent is across / down. The angle
  // comes from a short series: brought within 0..1 (the tangent or its inverse) and then within
  // 0..tan(15 degrees) (less 30 degrees), where six terms of the arc tangent's series leave an error far
  // below a float's rounding.
  constexpr float TAN_15 = 0.26794919f;
  constexpr float ROOT_3 = 1.7320508f;
  constexpr float DEG_30 = 30.0f, DEG_90 = 90.0f;
  const float r = d.x / -d.y;
  float a = std::fabs(r);
  const bool inverted = a > 1.0f;
  if (inverted) a = 1.0f / a;
  float base = 0.0f;
  if (a > TAN_15) {
    a = (a * ROOT_3 - 1.0f) / (a + ROOT_3);
    base = DEG_30;
  }
  const float z = a * a;
  constexpr float C3 = -1.0f / 3.0f, C5 = 1.0f / 5.0f, C7 = -1.0f / 7.0f, C9 = 1.0f / 9.0f,
                  C11 = -1.0f / 11.0f;
  const float series = a * (1.0f + z * (C3 + z * (C5 + z * (C7 + z * (C9 + z * C11)))));
  float angle = base + series * RAD_TO_DEG;
  if (inverted) angle = DEG_90 - angle;
  return r < 0.0f ? 180.0f - angle : 180.0f + angle;
}

// --- The slide --------------------------------------------------------------------------------------

void Autopilot::Slide::From(const Player& player) {
  state_ = {player.velocity, SkierMotion::Degrees::Of(Heading::AngleOf(player.angle)), player.boost};
  snow_ = player.snowType();
  acceleration_ = player.acceleration;
  fallAcceleration_ = player.fallAcceleration;
  maxFallSpeed_ = player.maxFallSpeed;
  falling_ = player.falling;
  fallSpeed_ = player.fallSpeed;
  fallHeight_ = player.fallHeight;
  shadowY_ = player.shadow != nullptr ? player.shadow->localPosition().y : 0.0f;
  position = player.shadow != nullptr ? glm::vec2(player.shadow->position())
                                      : glm::vec2(player.transform().position());
  time = 0.0f;
  const TimeManager* times = TimeManager::Instance();
  baseDt_ = times != nullptr ? times->baseFixedTime : Time::kDefaultFixedDeltaTime;
  dt_ = Time::fixedDeltaTime() > 0.0f ? Time::fixedDeltaTime() : baseDt_;
}

void Autopilot::Slide::Step(const SkierMotion::Degrees::Angle& target) {
  const float dt = dt_;
  const SkierMotion::DegreesStep step =
      SkierMotion::Advance(state_, {target, snow_, falling_, acceleration_, dt});
  state_ = step.state;
  position += SkierMotion::Displacement(state_, dt);
  time += dt;
  if (!falling_) {
    dt_ = baseDt_ * SkierMotion::TurnTimeScale(step.g);
    return;
  }
  // The skis fall toward the shadow; while they still rise after the lip the shadow rises with them.
  fallSpeed_ = SkierMotion::FallSpeed(fallSpeed_, fallAcceleration_, maxFallSpeed_, dt);
  if (fallSpeed_ > 0.0f) {
    shadowY_ += fallSpeed_ * dt;
  } else {
    position.y -= fallSpeed_ * dt;
  }
  if (shadowY_ > 0.0f) {
    state_.velocity *= SkierMotion::LandingKeep(fallHeight_);
    position.y -= shadowY_;
    shadowY_ = 0.0f;
    falling_ = false;
    dt_ = baseDt_ * SkierMotion::TurnTimeScale(step.g);
  } else {
    dt_ = baseDt_ * SkierMotion::DropTimeScale(shadowY_);
  }
}

void Autopilot::Slide::Drop(float height) {
  position.y -= height;
  if (falling_) {
    fallHeight_ += height;
    shadowY_ -= height;
    return;
  }
  falling_ = true;
  snow_ = SnowType::soft;  // the snow patches let go of the skis in the air
  fallSpeed_ = SkierMotion::TAKE_OFF_SPEED;
  fallHeight_ = height;
  shadowY_ = -height;
}

// --- What it foresees -------------------------------------------------------------------------------

void Autopilot::LookOver(const Seen& seen) {
  // What every heading's foresight starts from: the gates it plays for, the deer and the tallest hazard.
  Ahead& a = ahead_;
  a.gate = seen.gateFound && seen.gateColour != static_cast<int>(FlagColour::finish);
  a.afterGate = seen.afterFound && a.gate;
  a.gateAim = AimFor(seen.gate, seen.gateColour);
  a.afterAim = AimFor(seen.after, seen.afterColour);
  // When each deer in view would bolt, seconds from now; -1 while it stands, 0 once it runs. Room for as
  // many as the course could show, so the buffers grow only when a new course is found.
  if (boltAtStart_.capacity() < seen.hazards.capacity()) {
    boltAtStart_.reserve(seen.hazards.capacity());
    bolt_.reserve(seen.hazards.capacity());
    deer_.reserve(seen.hazards.capacity());
    standing_.reserve(seen.hazards.capacity());
    edges_.reserve(seen.hazards.capacity());
  }
  boltAtStart_.assign(seen.hazards.size(), -1.0f);
  deer_.clear();
  a.maxHalf = 0.0f;
  for (std::size_t n = 0; n < seen.hazards.size(); ++n) {
    const Hazard& h = seen.hazards[n];
    a.maxHalf = std::max(a.maxHalf, h.half.y);
    if (!h.deer) continue;
    // A running deer keeps running; only the standing ones wait for the skier.
    if (h.fleeing) {
      boltAtStart_[n] = 0.0f;
    } else {
      deer_.push_back(n);
    }
  }
  edges_.clear();
  for (const Hazard& h : seen.hazards)
    edges_.push_back(
        {h.centre.y - h.half.y - CLEARANCE, h.centre.y - h.half.y + 2.0f * a.maxHalf + CLEARANCE});
}

Autopilot::Foresight Autopilot::Foresee(const Seen& seen, float heading, Path& path) {
  Foresight f;
  path.clear();
  Slide slide = start_;
  path.push_back({slide.position, 0.0f, slide.airborne()});
  bool judged = false;
  // Past the next gate it heads for the one after, as it will when it gets there.
  float targetHeading = heading;
  SkierMotion::Degrees::Angle target = SkierMotion::Degrees::Of(heading);
  const bool gate = ahead_.gate;
  const bool afterGate = ahead_.afterGate;
  const glm::vec2 gateAim = ahead_.gateAim;
  const glm::vec2 afterAim = ahead_.afterAim;
  const Edges* edges = edges_.data();
  bolt_.assign(boltAtStart_.begin(), boltAtStart_.end());
  standing_.assign(deer_.begin(), deer_.end());
  // Where the foresight stops short of the gate it plays for (the gate after once the next is passed):
  // how far it still has to go sideways for the height left.
  auto stop = [&]() {
    const glm::vec2 p = slide.position;
    if (judged && afterGate) {
      f.afterError = std::max(0.0f, std::fabs(p.x - afterAim.x) - 0.6f * std::fabs(p.y - seen.after.y));
    } else if (gate) {
      f.stopsShort = true;
      f.gateError = std::max(0.0f, std::fabs(p.x - gateAim.x) - 0.6f * std::fabs(p.y - seen.gate.y));
    }
    return f;
  };
  std::size_t behind = 0;  // the hazards before this one are behind the skier for good
  for (int i = 0; i < FORESIGHT_STEPS; ++i) {
    if (judged && afterGate) {
      glm::vec2 to = afterAim - slide.position;
      if (to.y > -0.5f) to.y = -0.5f;
      // Held at the edge of the steerable range the heading repeats; its direction is the same. Within
      // the range the heading points along `to` itself.
      const float toward = DownhillHeadingOf(to);
      const float h = Clamp(toward);
      if (h != targetHeading) {
        targetHeading = h;
        target =
            h == toward ? SkierMotion::Degrees::Angle{h, glm::normalize(to)} : SkierMotion::Degrees::Of(h);
      }
    }
    const glm::vec2 from = slide.position;
    slide.Step(target);
    const glm::vec2 p = slide.position;
    const float t = slide.time;
    path.push_back({p, t, slide.airborne()});
    const bool firm = i < FIRM_STEPS;
    // A deer bolts the way it faces once the skier is close above it; a running one keeps running.
    for (std::size_t d = 0; d < standing_.size();) {
      const std::size_t n = standing_[d];
      if (from.y - seen.hazards[n].centre.y < DEER_BOLT_DISTANCE) {
        bolt_[n] = t;
        standing_[d] = standing_.back();
        standing_.pop_back();
      } else {
        ++d;
      }
    }

    // In the air the skis touch nothing.
    if (!slide.airborne()) {
      const std::size_t count = edges_.size();
      while (behind < count && edges[behind].behind > p.y + BEHIND) ++behind;
      for (std::size_t n = behind; n < count; ++n) {
        // The rest lie wholly below the skis.
        if (edges[n].below < p.y) break;
        const Hazard& h = seen.hazards[n];
        if (Touches(p, HazardAt(h, bolt_[n], t), h.half)) {
          (firm ? f.hits : f.hitsLater) = true;
          return stop();
        }
      }
      for (const Band& band : seen.bands) {
        const Tile* tiles = seen.tiles.data() + band.first;
        const int count = band.count;
        if (p.x < tiles[0].lip.x - 0.2f || p.x > tiles[count - 1].lip.x + 0.2f) continue;
        // The tile under the skis: the band's tiles run left to right.
        const Tile* it = std::lower_bound(tiles, tiles + count, p.x,
                                          [](const Tile& tile, float x) { return tile.lip.x < x; });
        int k = static_cast<int>(it - tiles);
        if (k == count) k = count - 1;
        if (k > 0 && std::fabs(tiles[k - 1].lip.x - p.x) < std::fabs(tiles[k].lip.x - p.x)) --k;
        const float lip = tiles[k].lip.y;
        if (from.y >= lip && p.y < lip) {
          // Over the edge: the skier lands lower, sailing on without steering until it lands.
          slide.Drop(tiles[k].drop);
          path.back() = {slide.position, t, true};
          break;
        }
        // The face itself, met from beside or below its lip, is a wall.
        if (seen.skier.y < lip + 0.7f && Touches(p, tiles[k].faceCentre, tiles[k].faceHalf)) {
          (firm ? f.hits : f.hitsLater) = true;
          return stop();
        }
      }
    }
    if (!judged && gate && p.y < seen.gate.y) {
      judged = true;
      const float margin = 0.35f;
      if (seen.gateColour == static_cast<int>(FlagColour::red) && p.x > seen.gate.x - margin)
        f.missesGate = true;
      if (seen.gateColour == static_cast<int>(FlagColour::blue) && p.x < seen.gate.x + margin)
        f.missesGate = true;
      if (f.missesGate) return f;
    }
    if (judged && afterGate && p.y < seen.after.y) {
      // How far it would be on the wrong side of the gate after.
      if (seen.afterColour == static_cast<int>(FlagColour::red))
        f.afterError = std::max(0.0f, p.x - (seen.after.x - 0.5f));
      if (seen.afterColour == static_cast<int>(FlagColour::blue))
        f.afterError = std::max(0.0f, seen.after.x + 0.5f - p.x);
      return f;
    }
  }
  return stop();
}

bool Autopilot::MeetsOnPath(const Hazard& h) const {
  // The rest of the foreseen slide, timed from now.
  const Path& path = plan_.path;
  const float now = path[plan_.along].time;
  float bolted = h.fleeing ? 0.0f : -1.0f;
  for (std::size_t i = plan_.along + 1; i < path.size(); ++i) {
    const SlidePoint& s = path[i];
    const float t = s.time - now;
    if (h.deer && bolted < 0.0f && path[i - 1].at.y - h.centre.y < DEER_BOLT_DISTANCE) bolted = t;
    if (!s.airborne && Touches(s.at, HazardAt(h, bolted, t), h.half)) return true;
  }
  return false;
}

bool Autopilot::MeetsOnPath(const Tile& t) const {
  const Path& path = plan_.path;
  for (std::size_t i = plan_.along + 1; i < path.size(); ++i) {
    const SlidePoint& s = path[i];
    if (s.airborne) continue;
    const bool under = std::fabs(s.at.x - t.lip.x) < t.faceHalf.x + 0.2f;
    if (under && path[i - 1].at.y >= t.lip.y && s.at.y < t.lip.y) return true;
    if (Touches(s.at, t.faceCentre, t.faceHalf)) return true;
  }
  return false;
}

// --- What it decides --------------------------------------------------------------------------------

bool Autopilot::PlanHolds(int64_t frame, const Player& player, bool started) {
  const Plan& plan = plan_;
  const Seen& seen = sight_.seen();
  if (!plan.made || frame - plan.frame >= REPLAN_FRAMES || seen.deerStarted) return false;
  // Waiting for the start, the skier stands: the plan is for when it goes.
  if (!started) return true;
  if (player.snowType() != plan.snow) return false;
  // The gates it plays for.
  if (seen.gateFound != plan.gateFound || seen.afterFound != plan.afterFound ||
      seen.afterGuessed != plan.afterGuessed)
    return false;
  if (seen.gateFound &&
      (seen.gateColour != plan.gateColour || glm::distance(seen.gate, plan.gate) > GATE_MOVED))
    return false;
  if (seen.afterFound &&
      (seen.afterColour != plan.afterColour || glm::distance(seen.after, plan.after) > GATE_MOVED))
    return false;
  // The skier is where the foresight said it would be.
  const Path& path = plan.path;
  std::size_t along = plan.along;
  float nearest = glm::distance(path[along].at, seen.skier);
  for (std::size_t i = along + 1; i < path.size() && i <= plan.along + 3; ++i) {
    const float d = glm::distance(path[i].at, seen.skier);
    if (d < nearest) nearest = d, along = i;
  }
  if (nearest > STRAY || along + 1 >= path.size()) return false;
  plan_.along = along;
  // What has come into view since: only what crosses the foreseen slide is news.
  for (const Hazard& h : seen.hazards) {
    if (*h.known == plan.id) continue;
    if (MeetsOnPath(h)) return false;
    *h.known = plan.id;
    if (h.planFleeing != nullptr) *h.planFleeing = h.fleeing;
  }
  for (const Tile& t : seen.tiles) {
    if (*t.known == plan.id) continue;
    if (MeetsOnPath(t)) return false;
    *t.known = plan.id;
  }
  return true;
}

float Autopilot::MakePlan(int64_t frame, const Player& player, float line) {
  // Of the line's heading and those to either side of it, the one whose slide misses everything in view
  // and keeps the next gate's side, and then best sets up the gate after; nearer the line is better. A
  // slide that gets to the next gate beats one that is still short of it when the foresight ends.
  // Every COARSE_EVERY-th heading first, then the ones beside the best of them.
  const Seen& seen = sight_.seen();
  start_.From(player);
  LookOver(seen);
  constexpr int SIDE = static_cast<int>(180.0f / CANDIDATE_STEP);
  bool tried[2 * SIDE + 1] = {};
  bool anyClear = false;
  int bestK = 0, fallbackK = 0;
  bool bestShort = true;
  float bestScore = 1.0e9f, fallbackOff = 1.0e9f;
  auto tryHeading = [&](int k) {
    if (k < -SIDE || k > SIDE || tried[k + SIDE]) return;
    tried[k + SIDE] = true;
    const float h = line + static_cast<float>(k) * CANDIDATE_STEP;
    if (h < MIN_HEADING || h > MAX_HEADING) return;
    const float off = std::fabs(static_cast<float>(k)) * CANDIDATE_STEP;
    // A score only adds to the cost of leaving the line, so once a clear heading that gets to the gate
    // scores below that cost this one cannot win, and its slide need not be foreseen.
    if (anyClear && !bestShort && off * OFF_LINE_COST > bestScore) return;
    const Foresight f = Foresee(seen, h, trial_);
    if (f.hits) return;
    if (f.missesGate) {
      if (off < fallbackOff || (off == fallbackOff && k < fallbackK)) {
        fallbackK = k, fallbackOff = off;
        std::swap(trial_, fallbackPath_);
      }
      return;
    }
    anyClear = true;
    // A gate only guessed at counts when the slide would leave it far out of reach.
    const float after = seen.afterGuessed
                            ? GUESSED_AFTER_WEIGHT * std::max(0.0f, f.afterError - GUESSED_AFTER_SLACK)
                            : AFTER_WEIGHT * f.afterError;
    // Short of the next gate, what counts is how far it still has to go sideways to get there.
    const float score = (f.stopsShort ? AFTER_WEIGHT * f.gateError : after) +
                        (f.hitsLater ? LATER_HIT_COST : 0.0f) + off * OFF_LINE_COST;
    const bool better =
        f.stopsShort != bestShort ? !f.stopsShort : score < bestScore || (score == bestScore && k < bestK);
    if (better) {
      bestK = k, bestScore = score, bestShort = f.stopsShort;
      std::swap(trial_, best_);
    }
  };
  // From the line outwards, so the best is found early and the far headings are mostly cut short; the
  // choice is the same in any order (ties go to the lower k).
  tryHeading(0);
  for (int k = COARSE_EVERY; k <= SIDE; k += COARSE_EVERY) {
    tryHeading(-k);
    tryHeading(k);
  }
  if (anyClear) {
    // Halve the gap about the best until it is one heading wide.
    for (int gap = COARSE_EVERY / 2; gap >= 1; gap /= 2) {
      const int around = bestK;
      tryHeading(around - gap);
      tryHeading(around + gap);
    }
  } else {
    // Nothing clear among the coarse headings: a narrow way through may lie between them.
    tryHeading(0);
    for (int k = 1; k <= SIDE; ++k) {
      tryHeading(-k);
      tryHeading(k);
    }
  }

  ++plans_;
  Plan& plan = plan_;
  plan.made = true;
  plan.id = plans_;
  plan.frame = frame;
  plan.snow = player.snowType();
  plan.gateFound = seen.gateFound, plan.gate = seen.gate, plan.gateColour = seen.gateColour;
  plan.afterFound = seen.afterFound, plan.after = seen.after, plan.afterColour = seen.afterColour;
  plan.afterGuessed = seen.afterGuessed;
  plan.along = 0;
  if (anyClear) {
    plan.heading = line + static_cast<float>(bestK) * CANDIDATE_STEP;
    std::swap(plan.path, best_);
  } else if (fallbackOff < 1.0e9f) {
    plan.heading = line + static_cast<float>(fallbackK) * CANDIDATE_STEP;
    std::swap(plan.path, fallbackPath_);
  } else {
    // Every heading meets something: the line, and look again next frame.
    plan.heading = line;
    plan.made = false;
  }
  for (const Hazard& h : seen.hazards) {
    *h.known = plan.id;
    if (h.planFleeing != nullptr) *h.planFleeing = h.fleeing;
  }
  for (const Tile& t : seen.tiles) *t.known = plan.id;
  return plan.heading;
}

float Autopilot::HeadingFor(const Seen& seen) const {
  if (!seen.gateFound) return 180.0f;
  // The line: beside the next gate, then beside the one after. The skier chases a point a little way
  // along it, so it starts the next turn just before it reaches a gate instead of after.
  const glm::vec2 first = AimFor(seen.gate, seen.gateColour);
  const float speed = glm::length(seen.motion) / (static_cast<float>(AutopilotSight::TRACK - 1) / 60.0f);
  const float lookAhead = std::clamp(speed * LOOK_AHEAD_SECONDS, MIN_LOOK_AHEAD, MAX_LOOK_AHEAD);
  glm::vec2 chase = first;
  const float toFirst = glm::length(first - seen.skier);
  if (toFirst < lookAhead && seen.afterFound && !seen.afterGuessed) {
    const glm::vec2 second = AimFor(seen.after, seen.afterColour);
    const glm::vec2 leg = second - first;
    const float legLength = glm::length(leg);
    if (legLength > 1.0e-3f) chase = first + leg * (std::min(lookAhead - toFirst, legLength) / legLength);
  } else if (toFirst > 1.0e-3f) {
    chase = seen.skier + (first - seen.skier) * (std::min(lookAhead, toFirst) / toFirst);
  }
  glm::vec2 to = chase - seen.skier;
  if (to.y > -0.5f) to.y = -0.5f;
  float wanted = HeadingOf(to);
  // Lead the turn by how far the slide is off the line to the chased point.
  if (glm::length(seen.motion) > 1.0e-3f) {
    float off = Difference(wanted, HeadingOf(seen.motion));
    wanted += std::clamp(off * LEAD, -MAX_LEAD, MAX_LEAD);
  }
  return Clamp(wanted);
}

// --- What it does -----------------------------------------------------------------------------------

void Autopilot::Swipe(int64_t frame, float heading, bool started) {
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (gestureOn_) {
    const int64_t age = frame - gestureStart_;
    if (age == HOLD_FRAMES) {
      Input::Push(InputEvent::Move(FINGER, gestureTo_));
    } else if (age >= 2 * HOLD_FRAMES) {
      Input::Push(InputEvent::Up(FINGER, gestureTo_));
      gestureOn_ = false;
      askedHeading_ = gestureHeading_;
      askedOnce_ = true;
      // The finger stays off long enough for a step to see it gone, so the next swipe is a new touch.
      nextGestureFrame_ = frame + HOLD_FRAMES + 1;
    }
    return;
  }
  if (frame < nextGestureFrame_) return;
  // Until the run has taken a swipe as its start, keep flicking.
  if (started && askedOnce_ && std::fabs(Difference(heading, askedHeading_)) < RESTEER_DEGREES) return;
  const float rad = heading / RAD_TO_DEG;
  const glm::vec2 direction(-std::sin(rad), std::cos(rad));
  gestureFrom_ = SWIPE_ORIGIN * screen;
  gestureTo_ = gestureFrom_ + direction * (SWIPE_INCHES * Screen::dpi());
  gestureHeading_ = heading;
  gestureStart_ = frame;
  gestureOn_ = true;
  ++gestures_;
  Input::Push(InputEvent::Down(FINGER, gestureFrom_));
}

void Autopilot::Hold(int64_t frame, float heading, bool started) {
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (!thumbDown_) {
    if (frame < nextGestureFrame_) return;
    thumb_ = THUMB_REST * screen;
    thumbOriginX_ = thumb_.x;
    thumbDown_ = true;
    thumbDownFrame_ = frame;
    ++gestures_;
    Input::Push(InputEvent::Down(FINGER, thumb_));
    return;
  }
  if (!started) {
    // The run did not take the touch (too early after the set-up): lift and try again.
    if (frame - thumbDownFrame_ > 20) {
      Input::Push(InputEvent::Up(FINGER, thumb_));
      thumbDown_ = false;
      nextGestureFrame_ = frame + HOLD_FRAMES + 1;
    }
    return;
  }
  // The skier's heading follows the thumb's travel from where it rested, 175 degrees to the inch.
  const float x = thumbOriginX_ + (heading - 180.0f) / 175.0f * Screen::dpi();
  if (std::fabs(x - thumb_.x) > 0.25f) {
    thumb_.x = x;
    Input::Push(InputEvent::Move(FINGER, thumb_));
  }
}

bool Autopilot::TapThroughStory(int64_t frame) {
  CharacterEventManager* events = CharacterEventManager::Instance();
  if (tapDown_) {
    Input::Push(InputEvent::Up(FINGER, tapAt_));
    tapDown_ = false;
    return true;
  }
  if (events == nullptr || !events->eventPlaying()) return false;
  // The steering finger comes off while the story talks.
  if (thumbDown_ || gestureOn_) {
    Input::Push(InputEvent::Up(FINGER, swipeMode_ ? gestureTo_ : thumb_));
    thumbDown_ = gestureOn_ = false;
    nextGestureFrame_ = frame + HOLD_FRAMES + 1;
    return true;
  }
  if (!events->chatWindowOpen() || frame < nextTapFrame_) return true;
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  tapAt_ = STORY_TAP * screen;
  SceneObject* question = events->ratingShown()    ? events->rateButtons
                          : events->endlessShown() ? events->endlessButtons
                                                   : nullptr;
  if (question != nullptr) {
    // The first answer: the question's first button, where it is on the screen.
    const std::vector<Button*> answers = question->GetComponentsInChildren<Button>();
    if (answers.empty()) return true;
    if (const RectTransform* r = answers.front()->gameObject().GetComponent<RectTransform>()) {
      const Rect rect = r->WorldRect();
      tapAt_ = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    }
  }
  Input::Push(InputEvent::Down(FINGER, tapAt_));
  tapDown_ = true;
  nextTapFrame_ = frame + STORY_TAP_FRAMES;
  return true;
}

void Autopilot::BeforeFrame(Engine& engine) {
  const int64_t frame = engine.frameCount();
  // The story can go on after the try (the endings talk at the grave): it is read through as before one.
  if (ended_) {
    TapThroughStory(frame);
    return;
  }
  // The race camera stays the same through a run; it is looked up again only once it is gone.
  Camera* camera = camera_.Get();
  if (camera == nullptr || !camera->enabled() || !camera->gameObject().activeInHierarchy()) {
    camera = Camera::main();
    camera_ = camera;
  }
  GM* gm = GM::Instance();
  const Player* player = Player::Instance();
  if (camera == nullptr || gm == nullptr || player == nullptr || player->shadow == nullptr) return;
  sight_.Look(*camera, *player, plan_.id);

  // The try is over: let go.
  if (gm->raceComplete || player->hitObstacle) {
    if (thumbDown_ || gestureOn_) Input::Push(InputEvent::Up(FINGER, swipeMode_ ? gestureTo_ : thumb_));
    thumbDown_ = gestureOn_ = false;
    ended_ = true;
    return;
  }
  if (!gm->raceStarted && TapThroughStory(frame)) return;
  wanted_ = PlanHolds(frame, *player, gm->raceStarted) ? plan_.heading
                                                       : MakePlan(frame, *player, HeadingFor(sight_.seen()));
  if (swipeMode_) {
    Swipe(frame, wanted_, gm->raceStarted);
  } else {
    // Before the start the thumb's travel means nothing: it rests until the run takes it.
    Hold(frame, gm->raceStarted ? wanted_ : 180.0f, gm->raceStarted);
  }
}

}  // namespace fl
