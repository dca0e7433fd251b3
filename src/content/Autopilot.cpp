#include "content/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "race/FlagColour.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "skier/Player.h"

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

  // The gates it can see, the nearest below the skier first.
  const Scene* scene = Scene::Current();
  if (scene == nullptr) return seen;
  float bestY = -1.0e9f, secondY = -1.0e9f;
  for (Pole* pole : scene->FindAll<Pole>()) {
    glm::vec2 p(pole->transform().position());
    if (!OnScreen(camera, p) || p.y >= seen.skier.y) continue;
    const int colour = static_cast<int>(pole->colour);
    if (p.y > bestY) {
      secondY = bestY;
      seen.after = seen.gate;
      seen.afterColour = seen.gateColour;
      seen.afterFound = seen.gateFound;
      bestY = p.y;
      seen.gate = p;
      seen.gateColour = colour;
      seen.gateFound = true;
    } else if (p.y > secondY) {
      secondY = p.y;
      seen.after = p;
      seen.afterColour = colour;
      seen.afterFound = true;
    }
  }
  return seen;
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
  if (toFirst < lookAhead && seen.afterFound) {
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
  wanted_ = HeadingFor(seen);
  if (swipeMode_) {
    Swipe(frame, wanted_, gm->raceStarted);
  } else {
    // Before the start the thumb's travel means nothing: it rests until the run takes it.
    Hold(frame, gm->raceStarted ? wanted_ : 180.0f, gm->raceStarted);
  }
}

}  // namespace fl
