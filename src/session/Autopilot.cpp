#include "session/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "hazards/Deer.h"
#include "race/FlagColour.h"
#include "race/FlagIndicator.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "skier/Heading.h"
#include "skier/Player.h"
#include "skier/SkierMotion.h"
#include "world/CliffController.h"
#include "world/CliffTile.h"
#include "world/Obstacle.h"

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
// A deer stares, then bolts when the skier is this close above it, and runs this fast.
constexpr float DEER_BOLT_DISTANCE = 9.5f;
constexpr float DEER_SPEED = 8.0f;
// Where it expects a gate it cannot see yet, from the one before it.
constexpr float UNSEEN_GATE_ACROSS = 3.5f;
constexpr float UNSEEN_GATE_BELOW = 18.0f;

float Clamp(float h) {
  return std::clamp(h, MIN_HEADING, MAX_HEADING);
}

// A visible gate: on the screen or just beyond its edges.
bool OnScreen(const Camera& camera, glm::vec2 p) {
  glm::vec3 v = camera.WorldToViewportPoint(glm::vec3(p, 0.0f));
  return v.x > -0.1f && v.x < 1.1f && v.y > -0.08f && v.y < 1.08f;
}

glm::vec2 AimFor(glm::vec2 gate, int colour) {
  // Left of a red flag, right of a blue one; a finish line straight through.
  if (colour == static_cast<int>(FlagColour::red)) return gate + glm::vec2(-Autopilot::SIDE_MARGIN, 0.0f);
  if (colour == static_cast<int>(FlagColour::blue)) return gate + glm::vec2(Autopilot::SIDE_MARGIN, 0.0f);
  return gate + glm::vec2(0.0f, -6.0f);
}

// The smallest signed difference a - b between two headings, degrees.
float Difference(float a, float b) {
  float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
  return d;
}

}  // namespace

Autopilot::Autopilot(bool swipeMode) : swipeMode_(swipeMode) {}

float Autopilot::HeadingOf(glm::vec2 d) {
  float h = std::atan2(-d.x, d.y) * RAD_TO_DEG;
  if (h < 0.0f) h += 360.0f;
  return h;
}

Autopilot::Seen Autopilot::Look(const Camera& camera) {
  Seen seen;
  Player* player = Player::Instance();
  if (player == nullptr || player->shadow == nullptr) return seen;
  seen.skierFound = true;
  seen.skier = glm::vec2(player->shadow->position());

  // Which way the skier has been sliding over the last few frames.
  for (int i = TRACK - 1; i > 0; --i) track_[i] = track_[i - 1];
  track_[0] = seen.skier;
  tracked_ = std::min(tracked_ + 1, TRACK);
  seen.motion = tracked_ > 1 ? track_[0] - track_[tracked_ - 1] : glm::vec2(0.0f, -1.0f);
  // Its slide, as fast as it goes (a drop off a cliff moves the shadow at once, not the slide).
  if (tracked_ > 1) seen.motion = player->velocity * player->boost * (static_cast<float>(TRACK - 1) / 60.0f);

  seen.skiHeading = Heading::AngleOf(player->currentAngle());

  // The gates it can see, the nearest below the skier first.
  const Scene* scene = Scene::Current();
  if (scene == nullptr) return seen;
  struct Flag {
    glm::vec2 at;
    int colour;
  };
  std::vector<Flag> flags;
  for (Pole* pole : scene->FindAll<Pole>()) {
    glm::vec2 p(pole->transform().position());
    if (!OnScreen(camera, p) || p.y >= seen.skier.y) continue;
    flags.push_back({p, static_cast<int>(pole->colour)});
  }
  // A gate off the screen shows as the arrow at the screen's edge: it points at the gate, in the gate's
  // colour, and the smaller it is the further away the gate lies.
  const GM* gm = GM::Instance();
  const FlagIndicator* arrow = gm != nullptr ? gm->flagIndicator : nullptr;
  if (arrow != nullptr && arrow->gameObject().activeInHierarchy() && arrow->spriteRenderer != nullptr &&
      arrow->transform().position() != FlagIndicator::PARKED) {
    const glm::vec2 a(arrow->transform().position());
    const glm::vec2 toArrow = a - seen.skier;
    const float scale = arrow->transform().localScale().x;
    if (glm::length(toArrow) > 1.0e-3f && scale > 0.0f) {
      const float beyond = std::max(16.0f / scale - 16.0f, 0.0f);
      const glm::vec2 gate = a + glm::normalize(toArrow) * beyond;
      const glm::vec4 tint = arrow->spriteRenderer->color;
      const int colour =
          glm::distance(tint, arrow->blueFlagColour) < glm::distance(tint, arrow->redFlagColour)
              ? static_cast<int>(FlagColour::blue)
              : static_cast<int>(FlagColour::red);
      bool known = false;
      for (const Flag& f : flags) known = known || glm::distance(f.at, gate) < 3.0f;
      if (!known && gate.y < seen.skier.y) flags.push_back({gate, colour});
    }
  }
  // The nearest below the skier first.
  std::sort(flags.begin(), flags.end(), [](const Flag& x, const Flag& y) { return x.at.y > y.at.y; });
  if (!flags.empty()) {
    seen.gateFound = true;
    seen.gate = flags[0].at;
    seen.gateColour = flags[0].colour;
  }
  if (flags.size() > 1) {
    seen.afterFound = true;
    seen.after = flags[1].at;
    seen.afterColour = flags[1].colour;
  } else if (seen.gateFound && seen.gateColour != static_cast<int>(FlagColour::finish)) {
    // The gate after is not in sight yet, but the flags take turns: after a red one comes a blue one
    // somewhere to its right, after a blue one a red one to its left. Passing a gate already sliding that
    // way leaves room for it.
    const bool red = seen.gateColour == static_cast<int>(FlagColour::red);
    seen.afterFound = true;
    seen.after = seen.gate + glm::vec2(red ? UNSEEN_GATE_ACROSS : -UNSEEN_GATE_ACROSS, -UNSEEN_GATE_BELOW);
    seen.afterColour = static_cast<int>(red ? FlagColour::blue : FlagColour::red);
    seen.afterGuessed = true;
  }

  // Everything solid in view: trees and deer by their trunks and bodies.
  for (Obstacle* o : scene->FindAll<Obstacle>()) {
    if (!o->isSolid || o->isCliff || !o->enabled()) continue;
    const glm::vec2 p(o->transform().position());
    if (!OnScreen(camera, p)) continue;
    Hazard h;
    h.centre = p;
    h.half = glm::vec2(0.25f);
    if (const BoxCollider2D* box = o->gameObject().GetComponent<BoxCollider2D>()) {
      const glm::vec3 scale = o->transform().lossyScale();
      const glm::vec2 s(std::fabs(scale.x), std::fabs(scale.y));
      h.centre = p + box->offset * s;
      h.half = box->size * s * 0.5f;
    }
    if (const Deer* deer = o->gameObject().GetComponent<Deer>()) {
      h.deer = true;
      // A deer faces the way it will run.
      h.fleeDir = o->transform().localScale().x < 0.0f ? 1.0f : -1.0f;
      h.fleeing = deer->currentState == Deer::FLEEING;
    }
    seen.hazards.push_back(h);
  }
  // The cliff bands in view, each tile's lip and face.
  for (CliffController* cliff : scene->FindAll<CliffController>()) {
    Band band;
    const float g = cliff->gridSize;
    std::vector<const CliffTile*> tiles;
    for (const CliffTile* tile : cliff->cliffList)
      if (tile != nullptr && OnScreen(camera, glm::vec2(tile->transform().position()))) tiles.push_back(tile);
    if (tiles.empty()) continue;
    // Left to right on the screen.
    if (cliff->dir < 0) std::reverse(tiles.begin(), tiles.end());
    for (const CliffTile* tile : tiles) {
      const glm::vec2 p(tile->transform().position());
      const float x = p.x + 0.5f * g;
      const float rank = static_cast<float>(tile->size);
      band.lips.emplace_back(x, p.y + 4.0f * g);
      band.drops.push_back(g * (rank < 2.0f ? 1.0f : rank));
      const float top = p.y + 2.0f * g;
      const float bottom = p.y + (4.0f - rank) * g;
      band.faceCentres.emplace_back(x, 0.5f * (top + bottom));
      band.faceHalves.emplace_back(0.5f * g, 0.5f * std::fabs(top - bottom));
    }
    seen.bands.push_back(std::move(band));
  }
  return seen;
}

Autopilot::Foresight Autopilot::Foresee(const Seen& seen, float heading) const {
  Foresight f;
  const Player* player = Player::Instance();
  if (player == nullptr) return f;
  // The skier's own handling, as a player comes to know it: the skis turn at a steady rate toward the
  // heading asked for, push along where they point, and the snow brakes the slide, more in a hard turn
  // and more across the slope.
  constexpr float DT = 0.02f;
  constexpr float TURN_RATE = 100.0f;
  const int steps = static_cast<int>(FORESIGHT_SECONDS / DT);
  const int firmSteps = static_cast<int>(FIRM_SECONDS / DT);
  const float speedNow = glm::length(seen.motion) / (static_cast<float>(TRACK - 1) / 60.0f);
  glm::vec2 v = glm::length(seen.motion) > 1.0e-4f ? glm::normalize(seen.motion) * speedNow : glm::vec2(0.0f);
  glm::vec2 p = seen.skier;
  float angle = seen.skiHeading;
  const float radius = CLEARANCE;
  bool judged = false;
  // Past the next gate it heads for the one after, as it will when it gets there.
  float target = heading;
  const bool afterGate = seen.afterFound && seen.gateColour != static_cast<int>(FlagColour::finish);
  const glm::vec2 afterAim = AimFor(seen.after, seen.afterColour);
  // When each deer in view would bolt, seconds from now; -1 while it stands.
  std::vector<float> bolt(seen.hazards.size(), -1.0f);
  int i = 0;
  for (; i < steps; ++i) {
    if (judged && afterGate) {
      glm::vec2 to = afterAim - p;
      if (to.y > -0.5f) to.y = -0.5f;
      target = Clamp(HeadingOf(to));
    }
    const float diff = Difference(target, angle);
    angle += std::clamp(diff, -TURN_RATE * DT, TURN_RATE * DT);
    const float rad = angle / RAD_TO_DEG;
    v += glm::vec2(-std::sin(rad), std::cos(rad)) * player->acceleration * DT;
    if (glm::length(v) < SkierMotion::PUSH_SPEED) {
      const float t = target / RAD_TO_DEG;
      v += glm::vec2(-std::sin(t), std::cos(t)) * 30.0f * DT;
    }
    const float g = std::min(std::fabs(Difference(angle, target)), 90.0f);
    v *= 0.98f + (0.92f - 0.98f) * g / 90.0f;
    float across = std::min(std::fabs(Difference(angle, 180.0f)) / 90.0f, 1.0f);
    across = across * across * across;
    v *= 1.0f - 0.08f * across;
    const glm::vec2 from = p;
    p += v * player->boost * DT;
    const float t = static_cast<float>(i + 1) * DT;

    for (std::size_t n = 0; n < seen.hazards.size(); ++n) {
      const Hazard& h = seen.hazards[n];
      glm::vec2 c = h.centre;
      const glm::vec2 half = h.half;
      if (h.deer) {
        // A deer bolts the way it faces once the skier is close above it; a running one keeps running.
        float& bolted = bolt[n];
        if (h.fleeing) {
          bolted = 0.0f;
        } else if (bolted < 0.0f && from.y - c.y < DEER_BOLT_DISTANCE) {
          bolted = t;
        }
        if (bolted >= 0.0f) c.x += h.fleeDir * DEER_SPEED * (t - bolted);
      }
      const glm::vec2 d = glm::abs(p - c) - half;
      if (d.x < radius && d.y < radius) {
        (i < firmSteps ? f.hits : f.hitsLater) = true;
        f.hitTime = t;
        return f;
      }
    }
    for (const Band& band : seen.bands) {
      if (p.x < band.lips.front().x - 0.2f || p.x > band.lips.back().x + 0.2f) continue;
      // The tile under the skis: the band's tiles run left to right.
      const auto it = std::lower_bound(band.lips.begin(), band.lips.end(), p.x,
                                       [](const glm::vec2& lip, float x) { return lip.x < x; });
      std::size_t k = static_cast<std::size_t>(it - band.lips.begin());
      if (k == band.lips.size()) k = band.lips.size() - 1;
      if (k > 0 && std::fabs(band.lips[k - 1].x - p.x) < std::fabs(band.lips[k].x - p.x)) --k;
      const float lip = band.lips[k].y;
      if (from.y >= lip && p.y < lip) {
        // Over the edge: the skier lands that much lower, sailing on without steering until it lands,
        // and the landing costs speed.
        const float drop = band.drops[k];
        p.y -= drop;
        const int air = static_cast<int>((0.07f + std::sqrt(drop / 15.0f)) / DT);
        for (int j = 0; j < air && i < steps; ++j, ++i) p += v * player->boost * DT;
        v *= 1.0f - 0.1f * std::min(drop, 4.0f);
        break;
      }
      // The face itself, met from beside or below its lip, is a wall.
      if (seen.skier.y < lip + 0.7f) {
        const glm::vec2 d = glm::abs(p - band.faceCentres[k]) - band.faceHalves[k];
        if (d.x < radius && d.y < radius) {
          (i < firmSteps ? f.hits : f.hitsLater) = true;
          f.hitTime = static_cast<float>(i + 1) * DT;
          return f;
        }
      }
    }
    if (!judged && seen.gateFound && seen.gateColour != static_cast<int>(FlagColour::finish) &&
        p.y < seen.gate.y) {
      judged = true;
      const float margin = 0.35f;
      if (seen.gateColour == static_cast<int>(FlagColour::red) && p.x > seen.gate.x - margin)
        f.missesGate = true;
      if (seen.gateColour == static_cast<int>(FlagColour::blue) && p.x < seen.gate.x + margin)
        f.missesGate = true;
      if (f.missesGate || !afterGate) return f;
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
  if (judged && afterGate) {
    // Not there yet: how far it still has to go sideways for the height left.
    f.afterError = std::max(0.0f, std::fabs(p.x - afterAim.x) - 0.6f * std::fabs(p.y - seen.after.y));
  }
  return f;
}

float Autopilot::SafeHeading(const Seen& seen, float line) {
  // Of the line's heading and those to either side of it, the one whose slide misses everything in view
  // and keeps the next gate's side, and then best sets up the gate after; nearer the line is better.
  float best = line;
  float bestScore = 1.0e9f;
  float fallback = line;
  float fallbackOff = 1.0e9f;
  for (int k = -static_cast<int>(180.0f / CANDIDATE_STEP); k <= static_cast<int>(180.0f / CANDIDATE_STEP);
       ++k) {
    const float h = line + static_cast<float>(k) * CANDIDATE_STEP;
    if (h < MIN_HEADING || h > MAX_HEADING) continue;
    const Foresight f = Foresee(seen, h);
    if (f.hits) continue;
    const float off = std::fabs(static_cast<float>(k)) * CANDIDATE_STEP;
    if (f.missesGate) {
      if (off < fallbackOff) fallback = h, fallbackOff = off;
      continue;
    }
    // A gate only guessed at counts when the slide would leave it far out of reach.
    const float after = seen.afterGuessed
                            ? GUESSED_AFTER_WEIGHT * std::max(0.0f, f.afterError - GUESSED_AFTER_SLACK)
                            : AFTER_WEIGHT * f.afterError;
    const float score = after + (f.hitsLater ? LATER_HIT_COST : 0.0f) + off * OFF_LINE_COST;
    if (score < bestScore) best = h, bestScore = score;
  }
  if (bestScore < 1.0e9f) return best;
  return fallbackOff < 1.0e9f ? fallback : line;
}

float Autopilot::HeadingFor(const Seen& seen) const {
  if (!seen.gateFound) return 180.0f;
  // The line: beside the next gate, then beside the one after. The skier chases a point a little way
  // along it, so it starts the next turn just before it reaches a gate instead of after.
  const glm::vec2 first = AimFor(seen.gate, seen.gateColour);
  const float speed = glm::length(seen.motion) / (static_cast<float>(TRACK - 1) / 60.0f);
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

void Autopilot::BeforeFrame(Engine& engine) {
  if (ended_) return;
  const int64_t frame = engine.frameCount();
  Camera* camera = Camera::main();
  GM* gm = GM::Instance();
  if (camera == nullptr || gm == nullptr) return;
  Seen seen = Look(*camera);
  if (!seen.skierFound) return;

  // The try is over: let go.
  if (gm->raceComplete || (Player::Instance() != nullptr && Player::Instance()->hitObstacle)) {
    if (thumbDown_ || gestureOn_) Input::Push(InputEvent::Up(FINGER, swipeMode_ ? gestureTo_ : thumb_));
    thumbDown_ = gestureOn_ = false;
    ended_ = true;
    return;
  }
  wanted_ = SafeHeading(seen, HeadingFor(seen));
  if (swipeMode_) {
    Swipe(frame, wanted_, gm->raceStarted);
  } else {
    // Before the start the thumb's travel means nothing: it rests until the run takes it.
    Hold(frame, gm->raceStarted ? wanted_ : 180.0f, gm->raceStarted);
  }
}

}  // namespace fl
